// orvel --level FILE: the designer's level played at once, F5 after an edit,
// errors in a message box, Escape back to the menu.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "app/screens.h"
#include "app/try_level.h"
#include "data/level_record.h"
#include "data/level_source.h"
#include "test_support.h"
#include "ui/keyboard.h"
#include "world/map.h"

namespace orvel {
namespace {

constexpr uint16_t kF5 = 116;

// A small level: the hero at (1, 1), the exit at (27, 1), `cell` at (3, 1).
std::string Source(const std::string& title, char cell = '.', const std::string& health = "250") {
    std::string text = "title \"" + title + "\"\ncode Q7XM\ntime 0\nhealth " + health +
                       "\nenergy 250\nzoom 6\npar 60\nmusic 8\ndone-music 9\nmap\n";
    text += "#############################\n";
    std::string row = "#@.........................>#";
    row[3] = cell;
    text += row + "\n";
    for (int y = 2; y < 29; ++y) text += "#############################\n";
    return text + "end\n";
}

struct Game {
    test::TempGameDir dir;
    HeadlessHost host;
    std::unique_ptr<TfrmMain> window = std::make_unique<TfrmMain>(host);
    GameState& s = window->State;

    Game() { window->FormCreate(); }
    void Key(uint16_t key) { window->FormKeyDown(key, 0); }
    std::vector<std::string> MessageBoxes() {
        std::vector<std::string> out;
        for (const std::string& e : host.TakeEvents())
            if (e.rfind("messagebox", 0) == 0) out.push_back(e);
        return out;
    }
};

TEST(TryLevel, PlaysASourceAtOnceAndReloadsItWithF5) {
    Game g;
    g.dir.Write("cellar.lvl", Source("CELLAR"));
    ASSERT_TRUE(StartTryLevel(g.s, "cellar.lvl"));
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
    EXPECT_EQ(g.s.UserLevelName, "cellar.lvl");
    EXPECT_EQ(g.s.LevelTitle, "CELLAR");
    EXPECT_EQ(g.s.PlayerX, 1);
    EXPECT_EQ(GetCell(g.s, 3, 1), Cell::Floor);
    // A step, then the file changes on disk: F5 brings the new level, from its start.
    uint16_t right = Vk::Right;
    g.window->FormKeyDown(right, 0);
    EXPECT_EQ(g.s.PlayerX, 2);
    g.dir.Write("cellar.lvl", Source("CELLAR TWO", '*'));
    g.Key(kF5);
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
    EXPECT_EQ(g.s.LevelTitle, "CELLAR TWO");
    EXPECT_EQ(GetCell(g.s, 3, 1), Cell::Bomb);
    EXPECT_EQ(g.s.PlayerX, 1);
    EXPECT_EQ(g.s.StepCount, 0);
    EXPECT_TRUE(g.MessageBoxes().empty());
}

TEST(TryLevel, EscapeLeavesForTheMenuAndF5ComesBack) {
    Game g;
    g.dir.Write("cellar.lvl", Source("CELLAR"));
    ASSERT_TRUE(StartTryLevel(g.s, "cellar.lvl"));
    g.Key(Vk::Escape);
    EXPECT_EQ(g.s.Screen, ScreenId::MainMenu);
    g.Key(kF5);
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
    // Paused, Escape only ends the pause, as in any level.
    g.Key(Vk::P);
    g.window->TimerTimer();
    g.Key(Vk::Escape);
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
}

TEST(TryLevel, ABrokenFileShowsItsErrorsAndDoesNotStart) {
    Game g;
    g.MessageBoxes();
    g.dir.Write("cellar.lvl", Source("CELLAR", '.', "lots"));
    EXPECT_FALSE(StartTryLevel(g.s, "cellar.lvl"));
    auto boxes = g.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("4:8: not a number: 'lots'"), std::string::npos) << boxes[0];
    EXPECT_EQ(g.s.Screen, ScreenId::Title);
    // Mended on disk: F5 starts it. Broken again while playing: the level goes on.
    g.dir.Write("cellar.lvl", Source("CELLAR"));
    g.Key(kF5);
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
    g.dir.Write("cellar.lvl", Source("CELLAR", '.', "0"));
    g.Key(kF5);
    boxes = g.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("health 0: the hero starts dead"), std::string::npos) << boxes[0];
    EXPECT_EQ(g.s.Screen, ScreenId::Play);
    EXPECT_EQ(g.s.Health, 250);
}

TEST(TryLevel, PlaysALevelRecordToo) {
    Game g;
    ParsedSource p = ParseLevelSource(Source("RECORD", '+'));
    ASSERT_TRUE(p.Errors.empty());
    std::vector<uint8_t> bytes = SerializeLevelRecord(p.Record);
    g.dir.Write("record.map", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(StartTryLevel(g.s, "record.map"));
    EXPECT_EQ(g.s.LevelTitle, "RECORD");
    EXPECT_EQ(GetCell(g.s, 3, 1), Cell::Medikit);
}

}  // namespace
}  // namespace orvel
