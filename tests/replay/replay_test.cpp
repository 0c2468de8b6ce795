#include <gtest/gtest.h>

#include <map>

#include "app/files.h"
#include "data/highscores.h"
#include "replay/playback.h"
#include "replay/replay_folder.h"
#include "replay/session.h"
#include "replay/state_io.h"
#include "solution_driver.h"
#include "ui/keyboard.h"

namespace orvel::test {
namespace {

// Level 5 runs actors, countdowns and its script; level 1 is short.
constexpr const char* kBusyLevel = "level05";
constexpr const char* kShortLevel = "level01";

// Ticks until play has been left (the end timer of a finished level runs out).
void TickUntilPlayLeft(SolutionGame& game) {
    for (int i = 0; i < 400 && game.s.Screen == ScreenId::Play; ++i) game.Tick();
}

Replay RecordSolution(const char* level) {
    SolutionGame game;
    game.Run(SolutionLines(level));
    TickUntilPlayLeft(game);
    EXPECT_TRUE(game.window.Replay.lastAttempt.has_value());
    return *game.window.Replay.lastAttempt;
}

VerifyOutcome Verify(const Replay& replay) {
    HeadlessHost host;
    return VerifyReplay(host, replay, CurrentLevelHash(host, replay));
}

TEST(GameStateBytes, RoundTripPlaysOnTickForTick) {
    GameDirCopy dir;
    SolutionGame a, b;
    // 1. Half the solution: the hero is on his way, the level's machinery running.
    std::vector<std::string> lines = SolutionLines(kBusyLevel);
    lines.resize(lines.size() / 2);
    a.Run(lines);
    ASSERT_EQ(a.s.Screen, ScreenId::Play);
    int alive = 0;
    for (const ActorRecord& actor : a.s.Actor) alive += (actor.State & 0x800) ? 1 : 0;
    EXPECT_GT(alive, 0);
    EXPECT_NE(a.s.ScriptPC, 0);
    // 2. Into a second game; both then run alone for 500 ticks and stay equal.
    std::vector<uint8_t> saved = SaveState(a.s);
    ASSERT_EQ(LoadState(b.s, saved, LoadMode::Whole), "");
    b.host.clockMs = a.host.clockMs;
    b.host.interval = a.host.interval;
    b.host.timerEnabled = a.host.timerEnabled;
    EXPECT_EQ(SaveState(b.s), saved);
    for (int t = 0; t < 500; ++t) {
        if (t == 100) a.Key(Vk::Up), b.Key(Vk::Up);
        a.Tick();
        b.Tick();
        ASSERT_EQ(SaveState(a.s), SaveState(b.s)) << "tick " << t;
    }
}

TEST(GameStateBytes, DamageIsReportedAndLeavesTheStateAlone) {
    auto original = std::make_unique<GameState>();
    original->Health = 77;
    std::vector<uint8_t> good = SaveState(*original);
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> version = good;
    version[4] = 99;
    // Values the game never holds in fields it indexes by (a crafted start state).
    auto crafted = [&](auto change) {
        auto s = std::make_unique<GameState>(*original);
        change(*s);
        return SaveState(*s);
    };
    std::vector<uint8_t> trail = crafted([](GameState& s) { s.TrailHead = kTrailLength; });
    std::vector<uint8_t> hero = crafted([](GameState& s) { s.PlayerY = kGridSize; });
    std::vector<uint8_t> screen = crafted([](GameState& s) { s.Screen = 200; });
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"cut", cut}, {"longer", longer}, {"other version", version}, {"magic", {1, 2, 3, 4, 5, 6}},
                 {"trail head", trail}, {"hero outside", hero}, {"screen", screen}};
    for (const auto& c : cases) {
        auto target = std::make_unique<GameState>();
        target->Health = 5;
        EXPECT_NE(LoadState(*target, c.bytes, LoadMode::Whole), "") << c.name;
        EXPECT_EQ(target->Health, 5) << c.name;
    }
}

TEST(Replays, RecordedSolutionVerifiesAndIsKeptAsLast) {
    GameDirCopy dir;
    Replay replay = RecordSolution(kShortLevel);
    EXPECT_EQ(replay.result, RunResult::Done);
    EXPECT_GT(replay.score, 0);
    EXPECT_EQ(replay.levelNumber, 1);
    EXPECT_FALSE(replay.assisted);
    VerifyOutcome out = Verify(replay);
    EXPECT_EQ(out.status, 0) << out.message;
    EXPECT_EQ(out.score, replay.score);
    EXPECT_EQ(out.ticks, replay.Ticks());
    // The file on disk is the same attempt, and reads back whole.
    LoadedReplay last = LoadReplayFile(LastReplayPath(GameState{}));
    ASSERT_TRUE(last.replay) << last.error;
    EXPECT_EQ(EncodeReplay(*last.replay), EncodeReplay(replay));
}

TEST(Replays, TamperingIsFoundNeverCrashes) {
    GameDirCopy dir;
    const Replay replay = RecordSolution(kShortLevel);
    auto firstKey = [](const Replay& r) {
        for (size_t i = 0; i + 1 < r.events.size(); ++i)
            if (!r.events[i].isTick && r.events[i + 1].isTick) return i;
        return r.events.size();
    };
    size_t k = firstKey(replay);
    ASSERT_LT(k, replay.events.size());
    // Edited and written again with a right checksum: the re-play goes another way.
    Replay changedKey = replay;
    changedKey.events[k].key = changedKey.events[k].key == Vk::Left ? Vk::Right : Vk::Left;
    Replay changedTick = replay;
    std::swap(changedTick.events[k], changedTick.events[k + 1]);
    Replay otherLevel = replay;
    otherLevel.levelHash ^= 1;
    for (const Replay* r : {&changedKey, &changedTick, &otherLevel}) {
        VerifyOutcome out = Verify(*r);
        EXPECT_EQ(out.status, 1);
        EXPECT_FALSE(out.message.empty());
    }
    // Damaged bytes: the file cannot be read.
    std::vector<uint8_t> bytes = EncodeReplay(replay);
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    for (size_t keep : {size_t{0}, size_t{10}, size_t{19}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(DecodeReplay(std::span(bytes).first(keep)).replay) << "cut at " << keep;
    EXPECT_FALSE(DecodeReplay(flipped).replay);
    EXPECT_TRUE(DecodeReplay(bytes).replay);
}

TEST(Rewind, StepsBackASecondAtATimeWithinThirtySeconds) {
    GameDirCopy dir;
    SolutionGame game;
    game.Run(SolutionLines(kBusyLevel), [&] { return game.window.Replay.current.Ticks() < 700; });
    ASSERT_EQ(game.s.Screen, ScreenId::Play);
    uint32_t second = (1000 + game.host.interval / 2) / game.host.interval;
    uint32_t now = game.window.Replay.current.Ticks();
    // 1. One key-down, one second or a little more.
    game.Key(Vk::Backspace);
    uint32_t once = game.window.Replay.current.Ticks();
    EXPECT_LE(once + second, now);
    EXPECT_GT(once + 2 * second, now);
    EXPECT_TRUE(AttemptAssisted(game.s));
    EXPECT_GT(RewindBytes(game.s), 0u);
    // 2. Held down: never further than thirty seconds back.
    for (int i = 0; i < 60; ++i) game.Key(Vk::Backspace);
    uint32_t oldest = game.window.Replay.current.Ticks();
    EXPECT_GE(oldest + 30 * second + second, now);
    EXPECT_LE(oldest + 29 * second, now);
    // 3. The recording cut back to there is a true run.
    for (int i = 0; i < 50; ++i) game.Tick();
    std::optional<Replay> cut = CurrentOrLastReplay(game.s);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->assisted);
    VerifyOutcome out = Verify(*cut);
    EXPECT_EQ(out.status, 0) << out.message;
}

TEST(Rewind, AnAssistedFinishStaysOutOfTheTable) {
    GameDirCopy dir;
    SolutionGame game;
    // Midway, at a kept second: idle a second, rewind to it, and go on as before.
    bool rewound = false;
    game.Run(SolutionLines(kShortLevel), [&] {
        uint32_t ticks = game.window.Replay.current.Ticks();
        if (rewound || ticks < 200 || ticks % 16 != 0) return true;
        rewound = true;
        for (int i = 0; i < 16; ++i) game.Tick();
        game.Key(Vk::Backspace);
        EXPECT_EQ(game.window.Replay.current.Ticks(), ticks);
        return true;
    });
    ASSERT_TRUE(rewound);
    TickUntilPlayLeft(game);
    ASSERT_EQ(game.s.Screen, ScreenId::Summary);
    ASSERT_TRUE(game.window.Replay.lastAttempt);
    EXPECT_TRUE(game.window.Replay.lastAttempt->assisted);
    EXPECT_EQ(game.window.Replay.lastAttempt->result, RunResult::Done);
    VerifyOutcome out = Verify(*game.window.Replay.lastAttempt);
    EXPECT_EQ(out.status, 0) << out.message;
    // The summary offers no place; Enter twice goes on without the initials.
    std::vector<std::string> table = game.s.HighScoreList;
    game.Key(Vk::Enter);
    game.Key(Vk::Enter);
    EXPECT_EQ(game.s.HighScoreRank, 10);
    EXPECT_EQ(game.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(game.s.HighScoreList, table);
}

// Every file under `dir` with its size and time of change.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> Listing(const std::filesystem::path& dir) {
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
    return files;
}

TEST(Watching, SpacePausesRightHurriesEscapeGivesTheGameBack) {
    GameDirCopy dir;
    const Replay replay = RecordSolution(kShortLevel);
    SolutionGame game;  // the player's own game: the main menu, cursor moved
    game.Key(Vk::Down);
    const std::vector<uint8_t> own = SaveState(game.s);
    const uint32_t ownInterval = game.host.interval;
    const auto files = Listing(dir.path());
    ASSERT_EQ(StartWatching(game.s, replay, false), "");
    ASSERT_TRUE(IsWatching(game.s));
    const Playback& p = *game.window.Replay.playback;
    auto ticksPlayed = [&](int clockTicks) {
        uint32_t before = p.tick;
        for (int i = 0; i < clockTicks; ++i) game.Tick();
        return p.tick - before;
    };
    EXPECT_EQ(ticksPlayed(3), 3u);
    // 1. Space pauses and goes on; Right hurries four times while held.
    game.Key(Vk::Space);
    EXPECT_EQ(ticksPlayed(5), 0u);
    game.Key(Vk::Space);
    EXPECT_EQ(ticksPlayed(2), 2u);
    game.host.keysHeld.insert(Vk::Right);
    EXPECT_EQ(ticksPlayed(2), 8u);
    game.host.keysHeld.clear();
    EXPECT_EQ(ticksPlayed(1), 1u);
    // 2. Keys of play, of rewinding and of the menus reach neither game: the run
    //    goes on as recorded and nothing is recorded.
    for (uint16_t key : {Vk::Left, Vk::Up, Vk::Right, Vk::Enter, Vk::Backspace, Vk::P, Vk::R, Vk::F9}) {
        game.Key(key);
        game.Tick();
    }
    EXPECT_TRUE(p.divergence.empty()) << p.divergence;
    EXPECT_EQ(p.tick, 22u);
    EXPECT_FALSE(game.window.Replay.recording);
    EXPECT_FALSE(AttemptAssisted(game.s));
    // 3. Escape gives the player's game back as it was, its clock too; nothing was written.
    game.Key(Vk::Escape);
    EXPECT_FALSE(IsWatching(game.s));
    EXPECT_FALSE(game.window.Replay.playback);
    // (The menu is drawn again: the picture may differ, the game does not.)
    GameState ownState;
    ASSERT_EQ(LoadState(ownState, own, LoadMode::Whole), "");
    EXPECT_EQ(game.s.Screen, ownState.Screen);
    EXPECT_EQ(game.s.MenuCursor, ownState.MenuCursor);
    EXPECT_EQ(game.s.LevelNumber, ownState.LevelNumber);
    EXPECT_EQ(game.s.GameFlags, ownState.GameFlags);
    EXPECT_EQ(game.s.CellTypes, ownState.CellTypes);
    EXPECT_EQ(game.host.interval, ownInterval);
    EXPECT_FALSE(game.host.closeRequested);
    EXPECT_EQ(Listing(dir.path()), files);
}

TEST(Watching, AFileWatchedToItsEndWritesNothingAndClosesTheGame) {
    GameDirCopy dir;
    const Replay replay = RecordSolution(kShortLevel);
    ASSERT_TRUE(SaveReplayFile(replay, "run.orvrep"));
    SolutionGame game;
    const std::vector<std::string> table = game.s.HighScoreList;
    const auto files = Listing(dir.path());
    ASSERT_EQ(WatchReplayFile(game.s, "run.orvrep"), "");
    uint32_t ticks = 0;
    while (IsWatching(game.s) && ticks < 2 * replay.Ticks()) game.Tick(), ++ticks;
    EXPECT_FALSE(IsWatching(game.s));
    EXPECT_EQ(ticks, replay.Ticks());
    EXPECT_TRUE(game.host.closeRequested);
    EXPECT_EQ(game.s.HighScoreList, table);
    EXPECT_EQ(Listing(dir.path()), files);
    // A file that is no replay is refused with a reason, and nothing starts.
    std::ofstream("bad.orvrep") << "ORVELREP but not much more";
    EXPECT_NE(WatchReplayFile(game.s, "bad.orvrep"), "");
    EXPECT_FALSE(IsWatching(game.s));
}

TEST(KeptRuns, ANewHighScoreKeepsItsRunAtItsPlace) {
    GameDirCopy dir;
    SolutionGame game;
    // The level finished, the summary left, initials typed: the table's place 0.
    auto finishWithInitials = [&](const std::string& initials) {
        game.Run(SolutionLines(kShortLevel));
        TickUntilPlayLeft(game);
        for (int i = 0; i < 3 && game.s.Screen == ScreenId::Summary; ++i) game.Key(Vk::Enter);
        EXPECT_EQ(game.s.Screen, ScreenId::Initials);
        for (char c : initials) game.Key(static_cast<uint16_t>(c));
        game.Key(Vk::Enter);
        EXPECT_EQ(game.s.HighScoreRank, 0);
        EXPECT_EQ(HighScoreValue(game.s, "level1_P0"), initials);
        EXPECT_TRUE(game.window.Replay.lastAttempt);
        return EncodeReplay(*game.window.Replay.lastAttempt);
    };
    auto kept = [&](int32_t rank) {
        LoadedReplay l = LoadReplayFile(KeptReplayPath(game.s, "level1", rank));
        return l.replay ? EncodeReplay(*l.replay) : std::vector<uint8_t>();
    };
    std::vector<uint8_t> first = finishWithInitials("ABC");
    EXPECT_EQ(kept(0), first);
    EXPECT_TRUE(kept(1).empty());
    // An equal score enters above the older one, whose run moves down with it.
    game.Key(Vk::Enter);  // the saying left empty
    std::vector<uint8_t> second = finishWithInitials("XYZ");
    EXPECT_EQ(kept(0), second);
    EXPECT_EQ(kept(1), first);
    EXPECT_EQ(HighScoreValue(game.s, "level1_P1"), "ABC");
    LoadedReplay best = LoadReplayFile(KeptReplayPath(game.s, "level1", 0));
    ASSERT_TRUE(best.replay);
    EXPECT_EQ(Verify(*best.replay).status, 0);
}

TEST(KeptRuns, MoveWithTheirRanks) {
    GameDirCopy dir;
    GameState state;  // its files in the current directory
    auto run = [](int32_t score) {
        Replay r;
        r.intervalMs = 64;
        r.score = score;
        return r;
    };
    auto scoreAt = [&](int32_t rank) {
        LoadedReplay l = LoadReplayFile(KeptReplayPath(state, "level3", rank));
        return l.replay ? l.replay->score : -1;
    };
    // Each new run enters at the rank its score earns in a table of descending scores.
    KeepRunAtRank(state, "level3", 0, run(100));
    KeepRunAtRank(state, "level3", 0, run(300));
    KeepRunAtRank(state, "level3", 1, run(200));
    EXPECT_EQ(scoreAt(0), 300);
    EXPECT_EQ(scoreAt(1), 200);
    EXPECT_EQ(scoreAt(2), 100);
    EXPECT_EQ(scoreAt(3), -1);
    for (int i = 0; i < 7; ++i) KeepRunAtRank(state, "level3", 3, run(50 - i));
    EXPECT_EQ(scoreAt(9), 50);  // the first of the seven went down to the last place
    KeepRunAtRank(state, "level3", 3, run(60));
    EXPECT_EQ(scoreAt(3), 60);
    EXPECT_EQ(scoreAt(9), 49);  // the old last place fell off
    EXPECT_FALSE(std::filesystem::exists(KeptReplayPath(state, "level3", 10)));
    EXPECT_EQ(scoreAt(0), 300);
    // A table key never leads out of the folder.
    EXPECT_EQ(KeptReplayPath(state, "../x/y.map", 2).find(".."), std::string::npos);
}

}  // namespace
}  // namespace orvel::test
