/*
 * Tests LoadLevel and the pack commands against level bytes built by hand, with no use of the
 * game's own writer. Record appends the title, actors, script words, scrambled texts, par time and
 * music numbers to a FixedPart. Pack puts a table of 16 record sizes (64 bytes) in front of the
 * records, and the result is written as orvel.003. Each test runs in its own scratch directory, so
 * files are opened by bare name. Level number 16 together with UserLevelName selects a user file;
 * lower numbers select pack records.
 */
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/random.h"
#include "data/codes.h"
#include "data/level.h"
#include "data/level_record.h"
#include "host/headless_host.h"
#include "level_files.h"
#include "world/commands.h"
#include "world/map.h"

namespace orvel {
namespace {

using test::Bytes;
using test::FixedPart;

class LevelLoader : public ::testing::Test {
protected:
    LevelLoader() {
        state.host = &host;
        // At 40 per tick, a 90 s limit becomes 2250 ticks in the time limit test.
        host.interval = 40;
    }
    test::ScratchDir dir;
    HeadlessHost host;
    GameState state;
};

// A record with everything after the title: actors, script words, texts (stored
// scrambled), par time and the two music positions.
std::vector<uint8_t> Record(Bytes fixed, const std::string& title, const std::vector<std::vector<uint32_t>>& actors,
                            const std::vector<uint32_t>& script, const std::vector<std::string>& texts,
                            bool textEnd, int16_t par, uint8_t music, uint8_t doneMusic) {
    // Aliases the parameter, which was taken by value, so the fixed part is extended in place and
    // then returned.
    Bytes& b = fixed;
    b.Text(title).U8(static_cast<uint32_t>(actors.size()));
    // Each actor is {State, X, Y, Speed, Counter}: three 16-bit fields and then two bytes, as the
    // loaded slots confirm.
    for (const auto& a : actors) b.U16(a[0]).U16(a[1]).U16(a[2]).U8(a[3]).U8(a[4]);
    for (uint32_t w : script) b.U32(w);
    for (const std::string& t : texts) b.Text(ScrambleText(t));
    // A zero length byte ends the text list. With sixteen texts it is left out, because the reader
    // stops at sixteen.
    if (textEnd) b.U8(0);
    b.U16(static_cast<uint16_t>(par)).U8(music).U8(doneMusic);
    return b.data;
}

std::vector<uint8_t> Pack(const std::vector<std::vector<uint8_t>>& records) {
    Bytes b;
    // Slots past the given records get size 0, so the header is always 64 bytes.
    for (int k = 0; k < 16; ++k) b.U32(k < static_cast<int>(records.size()) ? static_cast<uint32_t>(records[k].size()) : 0);
    for (const auto& r : records) b.data.insert(b.data.end(), r.begin(), r.end());
    return b.data;
}

TEST_F(LevelLoader, ReadsEveryFieldOfAUserLevelFromItsOffsets) {
    std::vector<uint8_t> record =
        Record(FixedPart(0, 200, 180, 4, {{0, 0, 1}, {28, 0, 45}, {3, 17, 65}, {28, 28, 8}}, 123456), "MY LEVEL",
               {{0x0800 | 36 | 2, 5, 6, 0, 3}}, {0x02010005, 0, 0}, {"Hello", "World"}, true, 77, 9, 10);
    // The layout fixes these offsets whatever the contents.
    ASSERT_EQ(record[851], 8);
    // The grid starts at offset 7, so cell (x, y) sits at 7 + x + 29 * y.
    ASSERT_EQ(record[7 + 29 * 17 + 3], 65);
    test::WriteFile("mine.map", record);
    state.LevelNumber = 16;
    state.UserLevelName = "mine.map";
    // The load stores the host clock at that moment in LevelTime.
    host.clockMs = 4321;
    LoadLevel(state);
    EXPECT_EQ(state.Health, 200);
    EXPECT_EQ(state.Energy, 180);
    EXPECT_EQ(state.LevelZoom, 4);
    EXPECT_EQ(GetCell(state, 0, 0), 1);
    EXPECT_EQ(GetCell(state, 28, 0), 45);
    EXPECT_EQ(GetCell(state, 3, 17), 65);
    EXPECT_EQ(GetCell(state, 28, 28), 8);
    EXPECT_EQ(state.EntryText, CodeText(123456));
    EXPECT_EQ(state.LevelTitle, "MY LEVEL");
    // The first actor record fills the top slot, 255.
    EXPECT_EQ(state.Actor[255].State, 0x0800 | 36 | 2);
    EXPECT_EQ(state.Actor[255].X, 5);
    EXPECT_EQ(state.Actor[255].Counter, 3);
    // The script starts at index 1; index 0 stays 0.
    EXPECT_EQ(state.ScriptCode[1], 0x02010005u);
    EXPECT_EQ(state.LevelTexts[0], "Hello");
    EXPECT_EQ(state.LevelTexts[1], "World");
    EXPECT_EQ(state.ParTime, 77);
    EXPECT_EQ(state.MusicNo, 9);
    EXPECT_EQ(state.DoneMusicNo, 10);
    EXPECT_EQ(state.MessageNo, -1);
    // The load always leaves MessageNo at -1 and BombX at 255 in this suite, whatever the level.
    EXPECT_EQ(state.BombX, 255);
    EXPECT_EQ(state.LevelTime, 4321);
}

TEST_F(LevelLoader, FindsPackLevelsBehindTheHeaderAndTheRecordsBeforeThem) {
    std::vector<std::vector<uint8_t>> records;
    for (int k = 0; k < 4; ++k)
        records.push_back(Record(FixedPart(0, 10 + k, 1, 6, {}, 0), std::string(k * 3, 'T'), {}, {0}, {}, true, 0, 0, 0));
    test::WriteFile("orvel.003", Pack(records));
    ReadPackHeader(state);
    EXPECT_EQ(state.LevelSizes[1], static_cast<int32_t>(records[1].size()));
    state.LevelNumber = 0;
    EXPECT_EQ(LevelOffset(state), 64);
    state.LevelNumber = 3;
    // A pack level's offset is 64 plus the sizes of all records before it.
    EXPECT_EQ(LevelOffset(state), static_cast<int32_t>(64 + records[0].size() + records[1].size() + records[2].size()));
    LoadLevel(state);
    EXPECT_EQ(state.Health, 13);
    EXPECT_EQ(state.LevelTitle, "TTTTTTTTT");
    // Loading a pack level sets UserLevelName to "level<k>.map".
    EXPECT_EQ(state.UserLevelName, "level3.map");
    state.LevelNumber = 16;
    // A user level is read from the start of its own file.
    EXPECT_EQ(LevelOffset(state), 0);
}

TEST_F(LevelLoader, TurnsTheTimeLimitIntoTicksAndTheTimedFlag) {
    struct Case {
        int32_t seconds;
        uint8_t speed;
        int32_t ticks;
        uint32_t flags;
    };
    // At interval 40, seconds become ticks times 25 (90 s gives 2250, -5 s gives -125). Results
    // saturate at INT32_MAX and INT32_MIN, and only a positive limit sets TimeLimit.
    for (Case c : {Case{0, 0, 0, 0}, Case{90, 0, 2250, Flag::TimeLimit}, Case{1, 4, 6, Flag::TimeLimit},
                   Case{-5, 0, -125, 0}, Case{2000000000, 0, INT32_MAX, Flag::TimeLimit},
                   // Far below 32 bits in ticks: still no limit, not a wrapped-round one.
                   Case{-100000000, 0, INT32_MIN, 0}, Case{INT32_MIN, 4, INT32_MIN, 0}}) {
        test::WriteFile("t.map", FixedPart(c.seconds, 1, 1, 6, {}, 0).data);
        state.LevelNumber = 16;
        state.UserLevelName = "t.map";
        state.SpeedIndex = c.speed;
        // All flags are set first so the assertion shows the load replaces them. SadFace is masked
        // out because player placement sets it when there is no Start.
        state.GameFlags = 0xFFFFFFFF;
        LoadLevel(state);
        EXPECT_EQ(state.TickCounter, c.ticks) << c.seconds << " s";
        EXPECT_EQ(state.GameFlags & ~Flag::SadFace, c.flags) << c.seconds << " s";
    }
}

TEST_F(LevelLoader, FillsActorSlotsFromTheTopAndReusesTheSlotOfARecordWithoutAliveBit) {
    const uint32_t alive = 0x0800;
    std::vector<std::vector<uint32_t>> actors = {
        {alive | 0, 1, 1, 2, 0},    // hunter: slot 255, random offsets
        {8, 2, 2, 0, 0},            // roamer without Alive: slot 254, stays free
        {32, 3, 3, 0, 0},           // target without Alive: slot 254 again, no random offsets
        {alive | 36, 4, 4, 0, 5},   // sign: slot 254, no random offsets
        {alive | 12 | 1, 5, 5, 3, 9}};
    test::WriteFile("a.map", Record(FixedPart(0, 1, 1, 6, {}, 0), "", actors, {0}, {}, true, 0, 0, 0));
    state.LevelNumber = 16;
    state.UserLevelName = "a.map";
    state.Actor[7].State = 0x0800;  // cleared by the load like every other slot
    state.RandomSeed = 99;
    LoadLevel(state);
    EXPECT_EQ(state.Actor[255].State, alive | 0);
    EXPECT_EQ(state.Actor[254].State, alive | 36);
    EXPECT_EQ(state.Actor[254].X, 4);
    EXPECT_EQ(state.Actor[253].State, alive | 12 | 1);
    EXPECT_EQ(state.Actor[253].Speed, 3);
    EXPECT_EQ(state.Actor[7].State, 0);
    // Two draws for each record that is neither a target nor a sign, in file order;
    // the sign keeps the offsets the free roamer record left in its slot.
    GameState replay;
    // Replays the same seed to predict the offsets, each a draw of 0..2 minus one.
    replay.RandomSeed = 99;
    int32_t draws[6];
    for (int32_t& d : draws) d = static_cast<int32_t>(Random(replay, 3)) - 1;
    EXPECT_EQ(state.Actor[255].SubX, draws[0]);
    EXPECT_EQ(state.Actor[255].SubY, draws[1]);
    EXPECT_EQ(state.Actor[254].SubX, draws[2]);
    EXPECT_EQ(state.Actor[254].SubY, draws[3]);
    EXPECT_EQ(state.Actor[253].SubX, draws[4]);
    EXPECT_EQ(state.Actor[253].SubY, draws[5]);
    // Equal seeds afterwards show that the load made exactly six draws.
    EXPECT_EQ(state.RandomSeed, replay.RandomSeed);
}

TEST_F(LevelLoader, StopsTheScriptAtTwoZeroWordsOrAfter1023) {
    struct Case {
        std::vector<uint32_t> script;
        size_t loaded;
    };
    std::vector<uint32_t> full(1023, 0x02000001);
    // Five words 5, 0, 7, 0, 0 load in full, with the stop after the second zero of the pair. A
    // lone leading zero loads as one word. With 1023 words and no zero, reading stops at the
    // array's end.
    for (const Case& c : {Case{{5, 0, 7, 0, 0}, 5}, Case{{0}, 1}, Case{full, 1023}}) {
        test::WriteFile("s.map", Record(FixedPart(0, 1, 1, 6, {}, 0), "", {}, c.script, {"AFTER"}, true, 31, 0, 0));
        state.LevelNumber = 16;
        state.UserLevelName = "s.map";
        // The fill exposes any slot the load does not write. Index 0 and the slot after the last
        // word read must both come out 0.
        state.ScriptCode.fill(0xEEEEEEEE);
        LoadLevel(state);
        EXPECT_EQ(state.ScriptCode[0], 0u);
        for (size_t i = 0; i < c.loaded; ++i) EXPECT_EQ(state.ScriptCode[i + 1], c.script[i]);
        if (c.loaded < 1023) {
            EXPECT_EQ(state.ScriptCode[c.loaded + 1], 0u);
        }
        // The texts follow the last word read.
        EXPECT_EQ(state.LevelTexts[0], "AFTER") << c.loaded;
        EXPECT_EQ(state.ParTime, 31);
    }
}

TEST_F(LevelLoader, UnscramblesTextsUpToAZeroLengthOrSixteen) {
    std::vector<std::string> sixteen;
    for (int j = 0; j < 16; ++j) sixteen.push_back("text " + std::to_string(j));
    // Sixteen texts have no end byte: the par time follows at once.
    test::WriteFile("x.map", Record(FixedPart(0, 1, 1, 6, {}, 0), "", {}, {0}, sixteen, false, 12, 3, 4));
    state.LevelNumber = 16;
    state.UserLevelName = "x.map";
    LoadLevel(state);
    EXPECT_EQ(state.LevelTexts[15], "text 15");
    EXPECT_EQ(state.ParTime, 12);
    EXPECT_EQ(state.DoneMusicNo, 4);
    // Unscrambling is its own inverse.
    RestoreLevelTexts(state);
    EXPECT_EQ(state.LevelTexts[0], ScrambleText("text 0"));
    test::WriteFile("x.map", Record(FixedPart(0, 1, 1, 6, {}, 0), "", {}, {0}, {"a", "b", "c"}, true, 13, 0, 0));
    LoadLevel(state);
    EXPECT_EQ(state.LevelTexts[2], "c");
    // Texts after the zero length byte are empty strings.
    EXPECT_EQ(state.LevelTexts[3], "");
    EXPECT_EQ(state.ParTime, 13);
}

TEST_F(LevelLoader, MarksCellsBetweenTwoBeamPosts) {
    test::WriteFile("b.map", FixedPart(0, 1, 1, 6,
                                       {{5, 5, 2}, {7, 5, 2}, {6, 5, 1},   // across, over a wall
                                        {0, 10, 2}, {0, 12, 2},            // down, at the edge
                                        {27, 20, 2}, {28, 21, 2}},         // diagonal: no beam
                                       0).data);
    state.LevelNumber = 16;
    state.UserLevelName = "b.map";
    LoadLevel(state);
    EXPECT_EQ(GetCellFlags(state, 6, 5), 0x40);
    EXPECT_EQ(GetCellFlags(state, 0, 11), 0x40);
    EXPECT_EQ(GetCellFlags(state, 28, 20), 0);
    EXPECT_EQ(GetCellFlags(state, 27, 21), 0);
    int marked = 0;
    for (uint8_t f : state.CellFlags) marked += f != 0;
    EXPECT_EQ(marked, 2);
}

// Needs game command 22 (the player placed on the first Start cell in search order).
TEST_F(LevelLoader, PlacesThePlayerOnTheFirstStartInSearchOrder) {
    // Type 7 is Start. (3, 28) is chosen over (20, 2).
    test::WriteFile("p.map", FixedPart(0, 1, 1, 6, {{3, 28, 7}, {20, 2, 7}}, 0).data);
    state.LevelNumber = 16;
    state.UserLevelName = "p.map";
    LoadLevel(state);
    EXPECT_EQ(state.PlayerX, 3);
    EXPECT_EQ(state.PlayerY, 28);
    EXPECT_EQ(state.GameFlags & Flag::SadFace, 0u);
    test::WriteFile("p.map", FixedPart(0, 1, 1, 6, {}, 0).data);
    LoadLevel(state);
    // A level with no Start leaves the player where the last level put them and sets SadFace.
    EXPECT_EQ(state.PlayerX, 3);
    EXPECT_NE(state.GameFlags & Flag::SadFace, 0u);
}

TEST_F(LevelLoader, ClearsTheLevelAndReadsNothingWhenTheFileIsMissing) {
    state.LevelNumber = 16;
    state.UserLevelName = "nowhere.map";
    state.CellTypes.fill(1);
    state.CellFlags.fill(0x40);
    state.Actor[3].State = 0x0800;
    state.ScriptRegisters.fill(5);
    state.ScriptFlags = 0x00800000;
    state.ScriptCode[0] = 9;
    state.CountdownTimers.fill(3);
    state.LevelTexts[0] = "old";
    state.StepCount = 4;
    state.LevelZoom = 2;
    state.Health = 77;
    // Without a file the load still resets the level state: cells, flags, actors, R0..R14, script,
    // timers, texts and the step count are cleared, zoom becomes 6 and BombX 255. Fields that come
    // from the record, such as Health, keep their old values.
    LoadLevel(state);
    EXPECT_EQ(GetCell(state, 4, 4), 0);
    EXPECT_EQ(GetCellFlags(state, 4, 4), 0);
    EXPECT_EQ(state.Actor[3].State, 0);
    EXPECT_EQ(state.ScriptRegisters[14], 0);
    EXPECT_EQ(state.ScriptRegisters[15], 5);  // R15 and the flags carry over
    EXPECT_EQ(state.ScriptFlags, 0x00800000u);
    EXPECT_EQ(state.ScriptCode[0], 0u);
    EXPECT_EQ(state.CountdownTimers[14], 0);
    EXPECT_EQ(state.LevelTexts[0], "");
    EXPECT_EQ(state.StepCount, 0);
    EXPECT_EQ(state.LevelZoom, 6);
    EXPECT_EQ(state.BombX, 255);
    EXPECT_EQ(state.Health, 77);  // nothing read, nothing set
}

TEST_F(LevelLoader, ReadsZerosBeyondTheEndOfAShortFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Bytes manyActors = FixedPart(0, 9, 8, 6, {}, 0);
    // Only State, X and Y of the first actor are present, so its Speed and Counter read as 0 and
    // no later slot is filled.
    manyActors.Text("T").U8(200).U16(0x0800).U16(1).U16(2);  // 200 actors promised, half of one given
    std::vector<uint8_t> noScriptEnd = Record(FixedPart(0, 9, 8, 6, {}, 0), "T", {}, {}, {}, false, 0, 0, 0);
    noScriptEnd.resize(noScriptEnd.size() - 5);
    noScriptEnd.push_back(0x33);  // a script word cut short
    for (const Case& c : {Case{"empty", {}}, Case{"ten bytes", std::vector<uint8_t>(10, 7)},
                          Case{"actors", manyActors.data}, Case{"script", noScriptEnd}}) {
        test::WriteFile("short.map", c.bytes);
        state.LevelNumber = 16;
        state.UserLevelName = "short.map";
        state.Health = 1;
        LoadLevel(state);
        // Every cut-off file ends with a zero par time and music number, because bytes past the
        // end read as 0.
        EXPECT_EQ(state.ParTime, 0) << c.what;
        EXPECT_EQ(state.MusicNo, 0) << c.what;
    }
    // The half actor record was read with zeros for its missing fields.
    test::WriteFile("short.map", manyActors.data);
    LoadLevel(state);
    EXPECT_EQ(state.Health, 9);
    EXPECT_EQ(state.Actor[255].State, 0x0800);
    EXPECT_EQ(state.Actor[255].Y, 2);
    EXPECT_EQ(state.Actor[255].Speed, 0);
    EXPECT_EQ(state.Actor[254].State, 0);
    EXPECT_EQ(state.ScriptCode[1], 0u);
}

TEST_F(LevelLoader, SurvivesADamagedPackHeader) {
    Bytes header;
    // Sizes 0x7FFFFFFF, 0x7FFFFFFF and -1000 push the offsets of the later levels out of range.
    header.U32(0x7FFFFFFF).U32(0x7FFFFFFF).U32(static_cast<uint32_t>(-1000));
    for (int k = 3; k < 16; ++k) header.U32(0);
    test::WriteFile("orvel.003", header.data);
    ReadPackHeader(state);
    ReadLevelCodes(state);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(state.LevelCodes[k], 0) << k;
    // Level 1 lies before the start of the file: nothing is read.
    state.LevelNumber = 1;
    state.Health = 5;
    LoadLevel(state);
    EXPECT_EQ(state.Health, 5);
    // Level 2 wraps round to offset 62: two header bytes, then zeros.
    state.LevelNumber = 2;
    // 64 + 2 * 0x7FFFFFFF = 64 + 4294967294, which wraps to 62 in 32 bits. The health byte at
    // record offset 4 then lies past the 64-byte file and reads 0.
    EXPECT_EQ(LevelOffset(state), 62);
    LoadLevel(state);
    EXPECT_EQ(state.Health, 0);
}

TEST_F(LevelLoader, ReadsTheCodesOfAllPackLevelsAndKeepsTheLevelNumber) {
    std::vector<std::vector<uint8_t>> records;
    for (int k = 0; k < 16; ++k)
        records.push_back(Record(FixedPart(0, 1, 1, 6, {}, 0x10000u * k + 7u * k), "", {}, {0}, {}, true, 0, 0, 0));
    test::WriteFile("orvel.003", Pack(records));
    state.LevelNumber = 5;
    // Commands 13 and 14 between them fill LevelCodes. Each returns -1, and LevelNumber is left
    // unchanged.
    EXPECT_EQ(GameCommand(state, 13), -1);
    EXPECT_EQ(GameCommand(state, 14), -1);
    EXPECT_EQ(state.LevelNumber, 5);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(state.LevelCodes[k], 0x10000 * k + 7 * k);
}

TEST_F(LevelLoader, ReadsTheTitleAloneAndShowsNoneForAMissingFile) {
    test::WriteFile("u.map", Record(FixedPart(0, 1, 1, 6, {}, 0), "USER TITLE", {}, {0}, {}, true, 0, 0, 0));
    state.LevelNumber = 16;
    state.UserLevelName = "u.map";
    // Command 50 reads only the title. Health stays at its fresh value of 0, and a missing file
    // gives an empty title.
    EXPECT_EQ(GameCommand(state, 50), -1);
    EXPECT_EQ(state.LevelTitle, "USER TITLE");
    EXPECT_EQ(state.Health, 0);  // nothing else is loaded
    state.UserLevelName = "gone.map";
    GameCommand(state, 50);
    EXPECT_EQ(state.LevelTitle, "");
}

TEST_F(LevelLoader, DumpsTheScriptAsHexLinesUpToTheFirstZero) {
    state.ScriptCode[1] = 0x02000005;
    state.ScriptCode[2] = 0xFFFFFFFF;
    state.ScriptCode[4] = 0x1;  // after the zero at 3: not written
    EXPECT_EQ(GameCommand(state, 58), -1);
    // Each line is a 4-digit hex index, a space, an 8-digit hex word and CRLF, 15 bytes in all.
    // Output starts at index 1 and ends before the first zero word.
    EXPECT_EQ(test::ReadText("err.txt"), "0001 02000005\r\n0002 FFFFFFFF\r\n");
    state.ScriptCode.fill(0);
    GameCommand(state, 58);
    EXPECT_EQ(test::ReadText("err.txt"), "");
    state.ScriptCode.fill(0x10);
    GameCommand(state, 58);
    std::string all = test::ReadText("err.txt");
    // With no zero word, all 1023 words are written, and the last line has index 03FF.
    EXPECT_EQ(all.size(), 1023u * 15);
    EXPECT_EQ(all.substr(all.size() - 15), "03FF 00000010\r\n");
}

}  // namespace
}  // namespace orvel
