/*
 * Tests the end-of-level summary and the per-level high-score table. CountSummary and
 * DrawMenuScreen turn the level's counters into a score. RankForScore places that score among rows
 * stored as KEY_S<rank>=score and KEY_P<rank>=initials, and MakeScoreRoom shifts the lower rows.
 * CommitInitials and CommitSaying then write the entry and save the file. MenuWorld drives key
 * presses through SetScreen, so the flow from Summary to Initials, Saying and HighScores is
 * checked in order.
 */
#include <gtest/gtest.h>

#include "data/highscores.h"
#include "menu_fixture.h"
#include "ui/menu.h"
#include "ui/scores.h"
#include "ui/summary.h"

namespace orvel {
namespace {

using test::MenuWorld;
using test::World;

// One summary setup and the score expected from it. Level time is in milliseconds and par in
// seconds.
struct SummaryCase {
    int32_t slot0;  // count-up slot: 64 at the start, 0 when done
    int32_t levelTime;
    int16_t parTime;
    int32_t energy, health;
    int16_t steps, fights, items, teleports;
    uint8_t speed;
    int32_t score;
};

TEST(Summary, ScoreFromTheShownValues) {
    // Level time is cut to whole seconds: 83400 gives 83 and a bonus of 17 * 300 = 5100. At slot
    // 64 nothing has counted yet, so only the full par bonus 100 * 300 shows.
    for (SummaryCase c : {
             // Time bonus: 300 per second under par, nothing over par.
             SummaryCase{0, 83400, 100, 0, 0, 0, 0, 0, 0, 3, (100 - 83) * 300},
             SummaryCase{0, 120000, 100, 0, 0, 0, 0, 0, 0, 3, 0},
             // Every counter with its weight, at normal speed.
             SummaryCase{0, 0, 0, 10, 20, 30, 4, 5, 6, 3, 50 * 10 + 40 * 20 + 10 * 30 + 90 * 4 + 30 * 5 + 5 * 6},
             // Speed factors: 1000 becomes 875 at the slowest speed, 1250 at the fastest.
             SummaryCase{0, 0, 0, 20, 0, 0, 0, 0, 0, 4, 875},
             SummaryCase{0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 1250},
             // Half way through the count-up every value shows half.
             SummaryCase{32, 60000, 100, 40, 0, 0, 0, 0, 0, 3, (100 - 30) * 300 + 50 * 20},
             SummaryCase{64, 60000, 100, 40, 90, 5, 5, 5, 5, 3, 100 * 300},
         }) {
        MenuWorld w(ScreenId::Summary);
        w.s.CountdownTimers[Slot::EndOfLevel] = c.slot0;
        w.s.LevelTime = c.levelTime;
        w.s.ParTime = c.parTime;
        w.s.Energy = c.energy;
        w.s.Health = c.health;
        w.s.StepCount = c.steps;
        w.s.FightCount = c.fights;
        w.s.ItemCount = c.items;
        w.s.TeleportCount = c.teleports;
        w.s.SpeedIndex = c.speed;
        EXPECT_EQ(CountSummary(w.s).score, c.score) << c.levelTime << " " << c.energy << " " << int(c.speed);
        DrawMenuScreen(w.s);
        // Drawing the summary leaves the shown score in PageIndex, which CommitInitials later
        // stores as the row's score.
        EXPECT_EQ(w.s.PageIndex, c.score);
    }
}

TEST(Summary, RankMessages) {
    EXPECT_EQ(RankMessage(0), "1ST IN HIGH SCORES!");
    EXPECT_EQ(RankMessage(1), "2ND IN HIGH SCORES!");
    EXPECT_EQ(RankMessage(2), "3RD IN HIGH SCORES!");
    EXPECT_EQ(RankMessage(3), "4TH IN HIGH SCORES!");
    EXPECT_EQ(RankMessage(8), "9TH IN HIGH SCORES!");
    EXPECT_EQ(RankMessage(9), "");  // a tenth place earns a row but no message
    EXPECT_EQ(RankMessage(10), "");
}

TEST(Summary, FirstKeyFinishesTheCountThenInitialsOrTheMenu) {
    MenuWorld w(ScreenId::Play);
    w.s.LevelNumber = 3;
    w.s.Energy = 10;
    w.s.Health = 50;
    w.s.GameFlags = Flag::LevelDone;
    SetScreen(w.s, ScreenId::Summary);
    EXPECT_EQ(w.s.HighScoreRank, 0);  // an empty table takes any score
    // While the count-up runs, Enter only ends it. The next key, Space, moves on to initials
    // because rank 0 was earned.
    w.Key(Vk::Enter);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 0);
    EXPECT_EQ(w.s.Screen, ScreenId::Summary);
    w.Key(Vk::Space);
    EXPECT_EQ(w.s.Screen, ScreenId::Initials);

    // No place: the finished level is given up and the next one is chosen.
    MenuWorld low(ScreenId::Play);
    low.s.LevelNumber = 3;
    low.s.Health = 50;
    low.s.GameFlags = Flag::LevelDone;
    // Ten rows of 99999 fill the table, so this level's small score earns no place.
    for (int r = 0; r < 10; ++r) low.s.HighScoreList.push_back("level3_S" + std::to_string(r) + "=99999");
    SetScreen(low.s, ScreenId::Summary);
    low.s.CountdownTimers[Slot::EndOfLevel] = 0;
    low.Key(Vk::Enter);
    // With no place, the game returns to the main menu on level 4 with Health 0 and LevelDone
    // cleared, so the first entry offers a new start.
    EXPECT_EQ(low.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(low.s.LevelNumber, 4);
    EXPECT_EQ(low.s.Health, 0);
    EXPECT_EQ(low.s.GameFlags & Flag::LevelDone, 0u);
    EXPECT_EQ(MainMenuLabel(low.s, 0), "START GAME");
}

TEST(Ranking, PlacesAndTies) {
    MenuWorld w;
    w.s.LevelNumber = 2;
    // RankForScore also sets HighScoreKey: level<N> for pack levels and the user level name for
    // level 16.
    EXPECT_EQ(RankForScore(w.s, 0), 0);  // empty places read 0
    EXPECT_EQ(w.s.HighScoreKey, "level2");
    w.s.HighScoreList = {"level2_S0=500", "level2_S1=300", "level2_S2=300"};
    EXPECT_EQ(RankForScore(w.s, 500), 0);  // a tie goes above
    EXPECT_EQ(RankForScore(w.s, 499), 1);
    EXPECT_EQ(RankForScore(w.s, 300), 1);
    // The rank is the count of stored scores above the given one, so 299 falls below 500, 300 and
    // 300 and ranks 3. With all ten places at 100 or more, 99 ranks 10, which is no place.
    EXPECT_EQ(RankForScore(w.s, 299), 3);
    for (int r = 3; r < 10; ++r) w.s.HighScoreList.push_back("level2_S" + std::to_string(r) + "=100");
    EXPECT_EQ(RankForScore(w.s, 100), 3);
    EXPECT_EQ(RankForScore(w.s, 99), 10);

    w.s.LevelNumber = 16;
    w.s.UserLevelName = "mine.map";
    RankForScore(w.s, 1);
    EXPECT_EQ(w.s.HighScoreKey, "mine.map");
}

TEST(Ranking, MakingRoomMovesTheLowerPlacesDown) {
    MenuWorld w;
    w.s.HighScoreKey = "level1";
    for (int r = 0; r < 10; ++r) {
        SetHighScoreValue(w.s, "level1_S" + std::to_string(r), std::to_string(100 - r));
        SetHighScoreValue(w.s, "level1_P" + std::to_string(r), std::string(1, static_cast<char>('A' + r)));
    }
    SetHighScoreValue(w.s, "level1_SAYING", "HI");
    // Room at rank 7 moves rows 7 and 8 down to 8 and 9 and drops the old row 9. Row 7 keeps H
    // until it is written, and the scores shift alike, so old S8 = 92 lands in S9.
    MakeScoreRoom(w.s, 7);
    std::vector<std::string> initials;
    for (int r = 0; r < 10; ++r) initials.push_back(HighScoreValue(w.s, "level1_P" + std::to_string(r)));
    EXPECT_EQ(initials, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "H", "I"}));
    EXPECT_EQ(ReadScoreValue(w.s, "level1_S9"), 92);
    EXPECT_EQ(HighScoreValue(w.s, "level1_SAYING"), "HI");

    auto before = w.s.HighScoreList;
    MakeScoreRoom(w.s, 9);  // the last place is simply overwritten later
    EXPECT_EQ(w.s.HighScoreList, before);
}

TEST(Commit, InitialsThenSayingEnterTheTableAndTheFile) {
    MenuWorld w(ScreenId::Initials);
    w.s.LevelNumber = 5;
    w.s.HighScoreList = {"level5_S0=100", "level5_P0=OLD"};
    w.s.HighScoreKey = "level5";
    w.s.HighScoreRank = 0;
    w.s.PageIndex = 250;
    w.s.EntryText = "NEW";
    w.s.GameFlags = Flag::LevelDone;
    // Writes EntryText as P0 and PageIndex as S0 after the old row moves down, and saves at once.
    // At rank 0 it goes on to the saying entry.
    CommitInitials(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::Saying);
    EXPECT_EQ(HighScoreValue(w.s, "level5_P0"), "NEW");
    EXPECT_EQ(ReadScoreValue(w.s, "level5_S0"), 250);
    EXPECT_EQ(HighScoreValue(w.s, "level5_P1"), "OLD");
    // Saved at once: leaving the saying entry keeps the score.
    EXPECT_NE(w.dir.Read(kHighScoreFile).find("level5_P0=NEW"), std::string::npos);

    w.s.EntryText = "FIRST!";
    // Stores the text as level5_SAYING, saves, and shows the table with the new row's rank kept.
    CommitSaying(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::HighScores);
    EXPECT_EQ(w.s.HighScoreRank, 0);  // the new row blinks
    World reloaded;
    LoadHighScores(reloaded.s);
    EXPECT_EQ(HighScoreValue(reloaded.s, "level5_SAYING"), "FIRST!");
    EXPECT_TRUE(reloaded.host.events.empty());

    MenuWorld second(ScreenId::Initials);
    second.s.LevelNumber = 5;
    second.s.HighScoreKey = "level5";
    second.s.HighScoreRank = 4;
    second.s.PageIndex = 10;
    second.s.EntryText = "AB";
    // At rank 4 the initials lead straight to the table, with no saying.
    CommitInitials(second.s);
    EXPECT_EQ(second.s.Screen, ScreenId::HighScores);
    EXPECT_EQ(HighScoreValue(second.s, "level5_P4"), "AB");
}

}  // namespace
}  // namespace orvel
