#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/random.h"
#include "script/machine.h"
#include "world/actors.h"
#include "world/commands.h"
#include "world/map.h"
#include "world_fixture.h"

namespace orvel {
namespace {

constexpr uint32_t kCond = 1u << 23, kKeep = 1u << 22, kReg = 1u << 21;

// An instruction with an immediate operand.
constexpr uint32_t Imm(uint32_t op, uint32_t d, uint32_t imm) { return (op << 24) | (d << 16) | (imm & 0xFFFF); }
// An instruction naming registers d, x, c, b, a.
constexpr uint32_t Regs(uint32_t op, uint32_t d, uint32_t x, uint32_t c, uint32_t b, uint32_t a) {
    return (op << 24) | (d << 16) | (x << 12) | (c << 8) | (b << 4) | a;
}

class Script : public testing::WorldTest {
protected:
    void Load(std::initializer_list<uint32_t> words) {
        s.ScriptCode.fill(0);
        int i = 1;
        for (uint32_t w : words) s.ScriptCode[i++] = w;
    }
    int32_t& R(int i) { return s.ScriptRegisters[i]; }
    bool F() const { return s.ScriptFlags & 1; }
    // Runs one word as if at index 5.
    ScriptStep Exec(uint32_t word) {
        s.ScriptPC = 5;
        return ExecuteInstruction(s, word);
    }
};

TEST_F(Script, AScriptStartingWithZeroDoesNothing) {
    Load({0, Imm(2, 1, 9)});
    RunScript(s);
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(s.ScriptPC, 1);
    EXPECT_EQ(Exec(0), ScriptStep::Stop);
    EXPECT_EQ(Exec(Imm(0, 3, 0)), ScriptStep::Continue);  // op 0 with fields: a no-op
}

TEST_F(Script, OperandsComeFromTheImmediateOrRegisterA) {
    R(3) = -7;
    Load({Imm(2, 0, 5), Imm(2, 1, 0xFFFF), Regs(2, 2, 0, 0, 0, 3) | kReg, 0, Imm(2, 4, 1)});
    RunScript(s);
    EXPECT_EQ(R(0), 5);
    EXPECT_EQ(R(1), 65535);  // zero-extended
    EXPECT_EQ(R(2), -7);
    EXPECT_EQ(R(4), 0);  // after the zero word
    EXPECT_EQ(s.ScriptPC, 4);
}

TEST_F(Script, ConditionalWordsRunOnlyAfterAFailedTestOrWhileConditionsAreOff) {
    for (int32_t r0 : {5, 4}) {
        R(0) = r0;
        R(1) = 0;
        Load({Imm(19, 0, 5), Imm(2, 1, 1) | kCond | kKeep, 0});
        RunScript(s);
        EXPECT_EQ(F(), r0 == 5);
        EXPECT_EQ(R(1), r0 == 5 ? 0 : static_cast<int32_t>(s.ScriptFlags)) << r0;  // a skipped word keeps nothing
    }
    // Call 20 turns conditions off, call 19 on again.
    R(0) = 5;
    R(1) = 0;
    R(9) = 20;
    R(10) = 19;
    Load({Imm(19, 0, 5), Regs(60, 0, 0, 0, 9, 0), Imm(12, 1, 1) | kCond, Regs(60, 0, 0, 0, 10, 0),
          Imm(12, 1, 10) | kCond, 0});
    RunScript(s);
    EXPECT_EQ(R(1), 1);
    EXPECT_EQ(s.ScriptFlags, 1u);
}

TEST_F(Script, KeepStoresTheFlagWordAfterTheInstruction) {
    s.ScriptFlags = 0x12340001;
    Exec(Imm(2, 0, 0) | kKeep);
    EXPECT_EQ(R(0), 0x12340001);
    Exec(Imm(34, 3, 0) | kKeep);  // the test runs first
    EXPECT_EQ(R(3), 0x12340001);
    Exec(Imm(33, 3, 0) | kKeep);
    EXPECT_EQ(R(3), 0x12340000);
}

TEST_F(Script, WholeFlagWordOpsClearTheConditionSwitchToo) {
    for (uint32_t op : {45u, 46u}) {
        s.ScriptFlags = 0x00800F00;
        R(2) = 7;
        Exec(Regs(op, 0, 0, 0, 0, 2));
        EXPECT_EQ(s.ScriptFlags, op == 45 ? 1u : 0u);
    }
}

TEST_F(Script, JumpsLandOnTheIndexAfterTheirTarget) {
    // Absolute: index 1 jumps to 9, so index 10 runs next.
    s.ScriptCode.fill(0);
    s.ScriptCode[1] = Imm(59, 0, 9);
    s.ScriptCode[2] = Imm(2, 1, 2);
    s.ScriptCode[9] = Imm(2, 1, 9);
    s.ScriptCode[10] = Imm(2, 2, 10);
    RunScript(s);
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(R(2), 10);

    // Relative: index 1 + 3 + 1 = 5, then back from 6 by -4 to 3.
    Load({Imm(1, 0, 3), Imm(12, 1, 1), Imm(12, 2, 1), 0, Imm(12, 3, 1), Imm(1, 0, 0xFFFC)});
    R(1) = R(2) = R(3) = 0;
    RunScript(s);
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(R(2), 1);
    EXPECT_EQ(R(3), 1);

    // Leaving 1..1023 ends the run quietly, by op 59 or by writing ScriptPC.
    R(4) = INT32_MAX;
    R(5) = 21;
    for (uint32_t leave : {Imm(59, 0, 1023), Imm(59, 0, 0xFFFF), Regs(59, 0, 0, 0, 0, 4) | kReg, Regs(58, 0, 0, 0, 5, 4)}) {
        Load({leave, Imm(2, 6, 1), 0});
        R(6) = 0;
        RunScript(s);
        EXPECT_EQ(R(6), 0);
    }
}

TEST_F(Script, ArithmeticWrapsAt32Bits) {
    struct Case { uint32_t op; int32_t d, v, result; };
    const Case cases[] = {
        {2, 9, -3, -3},          {3, 0, 5, -6},            {4, 0, INT32_MIN, INT32_MIN},
        {5, 0x12345678, 0xABCD, static_cast<int32_t>(0xABCD5678)}, {6, 0x12345678, 0x3ABCD, 0x1234ABCD},
        {8, 0xFF0, 0x0FF, 0x0F0}, {9, 0xFF0, 0x0FF, 0xF0F},  {10, 0xFF0, 0x0FF, 0xFFF},
        {11, 0xFF0, 0x0FF, 0xF00}, {12, INT32_MAX, 1, INT32_MIN}, {13, INT32_MIN, 1, INT32_MAX},
        {14, 7, 5, -2},           {15, 65536, 65536, 0},   {15, -3, 7, -21},
        {16, -7, 2, -3},          {16, 7, 0, 0},           {16, INT32_MIN, -1, INT32_MIN},
        {35, 1, 33, 2},           {36, -1, 28, 15},        {37, 3, 31, INT32_MIN},
        {38, -7, 2, -1},          {38, INT32_MIN, 31, 1},  {38, INT32_MAX, 31, 0},
        {38, -9, 32, -9},         {39, static_cast<int32_t>(0x80000001), 1, 3},
        {40, 3, 1, static_cast<int32_t>(0x80000001)},      {39, 0x1234, 0, 0x1234},
    };
    for (const Case& c : cases) {
        R(1) = c.d;
        R(2) = c.v;
        Exec(Regs(c.op, 1, 0, 0, 0, 2) | kReg);
        EXPECT_EQ(R(1), c.result) << "op " << c.op << " d " << c.d << " v " << c.v;
    }
}

TEST_F(Script, RegisterOps) {
    R(2) = 3, R(3) = 4;
    Exec(Regs(7, 0, 0, 0, 3, 2));  // exchange A and B
    EXPECT_EQ(R(2), 4);
    EXPECT_EQ(R(3), 3);
    R(1) = 6, R(4) = 0;
    Exec(Regs(17, 1, 0, 4, 3, 2));  // C := D * B + A
    EXPECT_EQ(R(4), 6 * 3 + 4);
    R(2) = 0x00001234, R(3) = 0x7777ABCD;
    Exec(Regs(18, 0, 0, 0, 3, 2));
    EXPECT_EQ(R(3), 0x1234ABCD);

    struct Case { uint32_t op; int32_t a, result; };
    const Case cases[] = {{41, -5, 5},      {41, INT32_MIN, INT32_MIN}, {42, 0, -1},   {43, INT32_MIN, INT32_MIN},
                          {43, 4, -4},      {44, -9, -1},  {44, 0, 0},  {44, 9, 1},   {47, 32768, -32768},
                          {47, 1, 1},       {47, 0x18000, static_cast<int32_t>(0xFFFF8000)},
                          {48, 0x12345678, 0x56781234}};
    for (const Case& c : cases) {
        R(2) = c.a;
        Exec(Regs(c.op, 0, 0, 0, 0, 2) | (c.op == 48 ? kReg : 0));
        EXPECT_EQ(R(2), c.result) << "op " << c.op << " a " << c.a;
    }
    Exec(Imm(48, 0, 0x1234));  // the immediate lands in register a = 4
    EXPECT_EQ(R(4), 0x12340000);
}

TEST_F(Script, TestsSetOnlyTheConditionFlag) {
    struct Case { uint32_t op; int32_t d, v; bool f; };
    const Case cases[] = {
        {19, 5, 5, true},   {19, 5, 4, false},  {20, 5, 4, true},  {21, 6, 3, true},  {21, 4, 3, false},
        {22, 4, 3, true},   {23, 7, 3, true},   {23, 5, 3, false}, {24, 5, 3, true},  {25, 1, -1, true},
        {25, 1, 1, false},  {26, 1, 1, true},   {27, -1, 1, true}, {27, 1, 1, false}, {28, 1, 1, true},
        {28, 2, 1, false},  {33, 0, 0, false},  {34, 0, 0, true},
    };
    for (const Case& c : cases) {
        s.ScriptFlags = 0xF0F0F0F0 | (c.f ? 0 : 1);
        R(1) = c.d;
        R(2) = c.v;
        Exec(Regs(c.op, 1, 0, 0, 0, 2) | kReg);
        EXPECT_EQ(s.ScriptFlags, 0xF0F0F0F0 | (c.f ? 1u : 0u)) << "op " << c.op;
    }
    struct ACase { uint32_t op; int32_t a; bool f; };
    const ACase aCases[] = {{29, 0, true}, {29, 3, false}, {30, 3, true}, {31, 0, true}, {31, -1, false}, {32, -1, true}};
    for (const ACase& c : aCases) {
        R(2) = c.a;
        Exec(Regs(c.op, 0, 0, 0, 0, 2));
        EXPECT_EQ(F(), c.f) << "op " << c.op;
    }
}

TEST_F(Script, ActorFieldsByIndexAndOutOfRangeIndicesDoNothing) {
    R(1) = 200;  // actor index in A or C
    R(2) = 0x1ABCD;
    R(3) = 17;
    Exec(Regs(54, 0, 0, 0, 2, 1));  // State := low 16 bits of B
    EXPECT_EQ(s.Actor[200].State, 0xABCD);
    Exec(Regs(55, 0, 0, 1, 3, 2));  // X := A, Y := B of actor C
    EXPECT_EQ(s.Actor[200].X, 0x1ABCD);
    EXPECT_EQ(s.Actor[200].Y, 17);
    Exec(Regs(56, 0, 0, 1, 2, 3));  // Speed := B low byte, Counter := A low byte
    EXPECT_EQ(s.Actor[200].Speed, 0xCD);
    EXPECT_EQ(s.Actor[200].Counter, 17);

    Exec(Regs(49, 0, 0, 0, 4, 1));
    EXPECT_EQ(R(4), 0xABCD);
    Exec(Regs(50, 0, 0, 1, 5, 6));  // B := Y, A := X
    EXPECT_EQ(R(5), 17);
    EXPECT_EQ(R(6), 0x1ABCD);
    Exec(Regs(51, 0, 0, 1, 7, 8));  // A := Counter, B := Speed
    EXPECT_EQ(R(8), 17);
    EXPECT_EQ(R(7), 0xCD);
    Exec(Regs(50, 0, 0, 1, 1, 9));  // C is also B: the index was taken first
    EXPECT_EQ(R(1), 17);
    EXPECT_EQ(R(9), 0x1ABCD);

    for (int32_t bad : {-1, 256, INT32_MIN, INT32_MAX}) {
        R(1) = bad;
        R(4) = R(5) = R(6) = 99;
        for (uint32_t op : {49u, 50u, 51u, 54u, 55u, 56u}) Exec(Regs(op, 0, 0, 1, 5, 1) | 0);
        Exec(Regs(49, 0, 0, 0, 4, 1));
        Exec(Regs(50, 0, 0, 1, 5, 6));
        EXPECT_EQ(R(4), 99);
        EXPECT_EQ(R(5), 99);
        EXPECT_EQ(R(6), 99);
    }
}

TEST_F(Script, CellsAreReadAndWrittenWithTheBeamsRecomputed) {
    SetCell(s, 3, 7, Cell::Heart);
    R(1) = 3, R(2) = 7;
    Exec(Regs(52, 0, 0, 3, 2, 1));
    EXPECT_EQ(R(3), Cell::Heart);
    R(1) = (7 << 8) | 3;  // packed: column in the high byte, row in the low
    SetCell(s, 7, 3, Cell::Food);
    Exec(Regs(52, 0, 0, 3, 0, 1) | kReg);
    EXPECT_EQ(R(3), Cell::Food);
    R(1) = -1;
    Exec(Regs(52, 0, 0, 3, 2, 1));
    EXPECT_EQ(R(3), 255);

    SetCell(s, 10, 10, Cell::BeamPost);
    R(1) = 12, R(2) = 10, R(3) = 0x102;  // low byte 2: a beam post
    Exec(Regs(57, 0, 0, 3, 2, 1));
    EXPECT_EQ(GetCell(s, 12, 10), Cell::BeamPost);
    EXPECT_EQ(GetCellFlags(s, 11, 10), 0x40);
    R(1) = 40;
    Exec(Regs(57, 0, 0, 3, 2, 1));  // off the grid: ignored
    // A row beyond 16 bits: the cell is not written, but the beams are recomputed
    // around the row that command 42 takes from it (0x1000A -> 10).
    SetCell(s, 12, 10, Cell::Floor);
    R(1) = 12, R(2) = 0x1000A;
    Exec(Regs(57, 0, 0, 3, 2, 1));
    EXPECT_EQ(GetCellFlags(s, 11, 10), 0);
}

TEST_F(Script, ReadSubCodes) {
    s.PlayerX = 4, s.PlayerY = 9;
    s.Health = 77, s.Energy = 66, s.TickCounter = -5, s.GameFlags = 0x80000001u, s.ScriptFlags = 0x800000;
    s.CountdownTimers[14] = 321, s.MessageNo = 3, s.ScriptCode[1023] = 0xDEADBEEF;
    s.OffsetX = -48, s.OffsetY = 30;
    SetCell(s, 2, 20, Cell::Exit);
    SetCell(s, 5, 1, Cell::Exit);
    Put(255, ActorBit::Alive, 0, 0);
    struct Case { int32_t sub, c, x, expected; };
    const Case cases[] = {
        {1, 0, 0, (9 << 8) | 4}, {2, 0, 0, 254}, {3, 0, 0, 77}, {4, 0, 0, 66}, {5, 0, 0, -5},
        {6, 0, 0, static_cast<int32_t>(0x80000001u)}, {7, 0, 0, 0x800000}, {8, 0, 0, 6},
        {9, 0x108, 0, (20 << 16) | 2}, {9, Cell::Exit, 2, (1 << 16) | 5}, {9, Cell::Exit, 3, -1},
        {11, 14, 0, 321}, {11, 15, 0, 1234}, {11, -1, 0, 1234}, {12, 0, 0, 3},
        {13, 1023, 0, static_cast<int32_t>(0xDEADBEEF)}, {13, 1024, 0, 1234}, {14, 0, 0, -48}, {15, 0, 0, 30},
        {21, 0, 0, 5}, {0, 0, 0, 1234}, {16, 0, 0, 1234}, {99, 0, 0, 1234},
    };
    for (const Case& c : cases) {
        R(1) = 1234, R(2) = c.sub, R(3) = c.c, R(4) = c.x;
        Exec(Regs(53, 0, 4, 3, 2, 1));
        EXPECT_EQ(R(1), c.expected) << "sub-code " << c.sub;
    }
    // Random: range C when field c and C are not 0, else 65536; one draw either way.
    GameState copy;
    copy.RandomSeed = s.RandomSeed;
    uint32_t first = Random(copy, 10), second = Random(copy, 65536);
    R(2) = 10, R(3) = 10;
    Exec(Regs(53, 0, 0, 3, 2, 1));
    EXPECT_EQ(R(1), static_cast<int32_t>(first));
    R(0) = 10;
    Exec(Regs(53, 0, 0, 0, 2, 1));  // field c = 0 names R0 = 10, still the full range
    EXPECT_EQ(R(1), static_cast<int32_t>(second));
}

TEST_F(Script, WriteSubCodes) {
    R(3) = 2;  // C
    struct Case { int32_t sub, a; };
    const Case cases[] = {{1, 0x10A07}, {3, 55}, {4, 44}, {5, -3}, {6, 0x1234}, {7, 0x800001},
                          {11, 900}, {13, 0x07000000}, {14, -9}, {15, 12}, {8, 0x103}, {12, 0x30005}};
    for (const Case& c : cases) {
        R(1) = c.a, R(2) = c.sub;
        Exec(Regs(58, 0, 0, 3, 2, 1));
    }
    EXPECT_EQ(s.PlayerX, 7);
    EXPECT_EQ(s.PlayerY, 10);
    EXPECT_EQ(s.Health, 55);
    EXPECT_EQ(s.Energy, 44);
    EXPECT_EQ(s.TickCounter, -3);
    EXPECT_EQ(s.GameFlags, 0x1234u);
    EXPECT_EQ(s.ScriptFlags, 0x800001u);
    EXPECT_EQ(s.CountdownTimers[2], 900);
    EXPECT_EQ(s.ScriptCode[2], 0x07000000u);
    EXPECT_EQ(s.OffsetX, -9);
    EXPECT_EQ(s.OffsetY, 12);
    EXPECT_EQ(s.Zoom, 3);
    EXPECT_EQ(s.CellWidth, 24);
    EXPECT_EQ(s.MessageNo, 0x30005);
    EXPECT_EQ(s.CountdownTimers[Slot::Message], 4500 / 64);  // low half 5: a text number

    s.CountdownTimers[Slot::Message] = 0;
    R(1) = 16, R(2) = 12;
    Exec(Regs(58, 0, 0, 3, 2, 1));
    EXPECT_EQ(s.MessageNo, 16);
    EXPECT_EQ(s.CountdownTimers[Slot::Message], 0);

    R(1) = 0, R(2) = 8;
    Exec(Regs(58, 0, 0, 3, 2, 1));
    EXPECT_EQ(s.Zoom, 1);  // zoom 0 counts as 1

    for (int32_t bad : {-1, 15, 1024}) {
        R(3) = bad, R(1) = 5;
        R(2) = 11;
        Exec(Regs(58, 0, 0, 3, 2, 1));
        R(2) = 13;
        Exec(Regs(58, 0, 0, 3, 2, 1));
    }
    EXPECT_EQ(s.CountdownTimers[0], 0);
    EXPECT_EQ(s.CountdownTimers[14], 0);
}

TEST_F(Script, CallsPlaySoundsAndGameCommandsByNumber) {
    R(1) = 0x10B, R(2) = 16;
    Exec(Regs(60, 0, 0, 0, 2, 1));
    EXPECT_EQ(Events(), std::vector<std::string>{"sample 11 100"});

    // Form A: command 5 (free slot) into A; field a = 0 takes no result.
    R(2) = 17, R(3) = 0x10005, R(1) = 0, R(0) = 77;
    Exec(Regs(60, 0, 0, 3, 2, 1));
    EXPECT_EQ(R(1), 255);
    Exec(Regs(60, 0, 0, 3, 2, 0));
    EXPECT_EQ(R(0), 77);

    // Form B: command 25 (health) with a = X, b = low half of D.
    s.Health = 100;
    R(2) = 18, R(3) = 25, R(4) = -30, R(1) = 0;
    Exec(Regs(60, 5, 4, 3, 2, 1));
    EXPECT_EQ(s.Health, 70);
    EXPECT_EQ(R(1), -1);
    // Command 62 with a = 12: the gunner's sound.
    R(3) = 62, R(4) = 12;
    Exec(Regs(60, 5, 4, 3, 2, 1));
    EXPECT_EQ(R(1), 37);
    // Command 54 with b from the low half of D as a signed number.
    s.PlayerX = 14, s.PlayerY = 0;
    R(3) = 54, R(4) = 14, R(5) = 0x7FFFF;  // low half 0xFFFF: row -1
    Exec(Regs(60, 5, 4, 3, 2, 1));
    EXPECT_EQ(R(1), 100);

    R(2) = 99, R(1) = 5;
    Exec(Regs(60, 0, 0, 3, 2, 1));
    EXPECT_EQ(R(1), 5);
}

TEST_F(Script, EraseLinesMakesTheCallingLinesRunOnce) {
    Load({Imm(12, 1, 1), Imm(12, 2, 1), Imm(61, 0, 0x401), Imm(12, 3, 1), 0});
    RunScript(s);
    RunScript(s);
    EXPECT_EQ(R(1), 2);  // before the erased pair
    EXPECT_EQ(R(2), 1);
    EXPECT_EQ(R(3), 2);
    EXPECT_EQ(s.ScriptCode[2], 0x07000000u);
    EXPECT_EQ(s.ScriptCode[3], 0x07000000u);
    EXPECT_EQ(s.ScriptCode[1], Imm(12, 1, 1));
}

TEST_F(Script, ARunEndsAtTheWorkLimit) {
    Load({Imm(12, 1, 1), Imm(59, 0, 0)});  // count, jump back to index 1: forever
    RunScript(s);
    EXPECT_EQ(R(1), kScriptWorkLimit / 2);
    RunScript(s);
    EXPECT_EQ(R(1), kScriptWorkLimit);
}

// A loop that calls a costly command again and again is cut off after a bounded
// number of calls: each call counts as the work it may do.
TEST_F(Script, CostlyCallsCountAgainstTheWorkLimit) {
    struct Case {
        int32_t kind, code, cost;
    } cases[] = {{17, 1, kScriptHeavyCost}, {18, 20, kScriptHeavyCost}, {17, 5, kScriptSearchCost},
                 {18, 25, kScriptCallCost}, {16, 2, 1}};
    for (const Case& c : cases) {
        R(1) = 0, R(2) = c.kind, R(3) = c.code, R(5) = 0, R(6) = 0;
        // count (1), call (cost), jump back (1)
        Load({Imm(12, 1, 1), Regs(60, 6, 5, 3, 2, 0), Imm(59, 0, 0)});
        RunScript(s);
        int32_t perPass = c.cost + 2;
        EXPECT_EQ(R(1), (kScriptWorkLimit + perPass - 1) / perPass) << "command " << c.code;
    }
    R(2) = 9;  // find cell
    EXPECT_EQ(InstructionCost(s, Regs(53, 0, 0, 0, 2, 1)), kScriptSearchCost);
}

TEST_F(Script, RunsToTheLastWordWithoutAZero) {
    s.ScriptCode.fill(Imm(12, 1, 1));
    s.ScriptCode[0] = 0;
    RunScript(s);
    EXPECT_EQ(R(1), 1023);
    EXPECT_EQ(s.ScriptPC, 1024);
}

// Scripts come from files players write: no word, register or argument may
// crash the machine or reach outside the game state.
TEST_F(Script, AnyWordsAndRegistersAreSafe) {
    std::mt19937 gen(12345);
    const int32_t extremes[] = {0, 1, -1, 255, 256, 1023, 1024, 65535, INT32_MIN, INT32_MAX, 28, 29};
    for (int run = 0; run < 200; ++run) {
        for (int i = 1; i < kScriptWords; ++i) {
            uint32_t w = gen();
            if (((w >> 24) & 63) == 60) w &= ~(1u << 28);  // calls are tested on their own below
            s.ScriptCode[i] = w;
        }
        for (int32_t& r : s.ScriptRegisters) r = gen() % 3 ? extremes[gen() % 12] : static_cast<int32_t>(gen());
        RunScript(s);
        s.LevelZoom = static_cast<uint8_t>(gen());
        UpdateActors(s);
        ShotHits(s);
        DrawActors(s);
    }
    // Every world command by number with wild arguments.
    const int16_t codes[] = {3, 4, 5, 6, 9, 11, 12, 20, 22, 24, 25, 26, 29, 30, 31, 36, 42, 43, 54, 55, 61, 62};
    for (int i = 0; i < 2000; ++i) {
        int16_t code = codes[gen() % std::size(codes)];
        int32_t a = gen() % 2 ? extremes[gen() % 12] : static_cast<int32_t>(gen());
        int16_t b = static_cast<int16_t>(gen() % 2 ? extremes[gen() % 12] : static_cast<int32_t>(gen()));
        GameCommand(s, code, a, b);
        GameCommand(s, code);
    }
}

}  // namespace
}  // namespace orvel
