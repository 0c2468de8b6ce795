/*
 * Tests how scripts on level 16 are kept from certain commands that levels below it may call.
 * ScriptMayCall is compared with UserLevelForbiddenCommands, and short scripts run through
 * RunScript must see a refused call answer -1. ForbiddenScriptCalls is a static scan that reports
 * each risky call by word index and command number. Script words are built by hand with Imm and
 * Regs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "script/machine.h"
#include "script/sandbox.h"
#include "world_fixture.h"

namespace orvel {
namespace {

// Immediate form: opcode from bit 24, destination register in bits 16-23, a 16-bit value in the
// low half, so Imm(2, 1, 17) is 0x02010011.
constexpr uint32_t Imm(uint32_t op, uint32_t d, uint32_t imm) { return (op << 24) | (d << 16) | (imm & 0xFFFF); }
constexpr uint32_t Regs(uint32_t op, uint32_t d, uint32_t x, uint32_t c, uint32_t b, uint32_t a) {
    return (op << 24) | (d << 16) | (x << 12) | (c << 8) | (b << 4) | a;
}
// Bit 23 makes a word conditional; it is the flag the assembler writes for unless.
constexpr uint32_t kCond = 1u << 23;
// call: result to R5, call kind in R1, command in R2, a in R3, b in R4.
constexpr uint32_t kCall = Regs(60, 4, 3, 2, 1, 5);

class Sandbox : public testing::WorldTest {
protected:
    // Runs a one-pass script calling `code` in `form` (17 or 18) and gives R5.
    int32_t ScriptCall(int32_t form, int32_t code, int32_t a) {
        // Words go in from index 1, and the trailing 0 stops the script after the call. R5 is
        // preset to 12345, so a result the call never wrote would show.
        s.ScriptCode.fill(0);
        uint32_t words[] = {Imm(2, 1, static_cast<uint32_t>(form)), Imm(2, 2, static_cast<uint32_t>(code)),
                            Imm(2, 3, static_cast<uint32_t>(a)), Imm(2, 4, 0), kCall, 0};
        std::copy(std::begin(words), std::end(words), s.ScriptCode.begin() + 1);
        s.ScriptRegisters[5] = 12345;
        RunScript(s);
        return s.ScriptRegisters[5];
    }
};

TEST_F(Sandbox, UserLevelsMayNotCallTheForbiddenCommands) {
    auto forbidden = UserLevelForbiddenCommands();
    for (int32_t code = -1; code <= 63; ++code) {
        bool listed = std::find(forbidden.begin(), forbidden.end(), code) != forbidden.end();
        s.LevelNumber = 16;
        EXPECT_EQ(ScriptMayCall(s, code), !listed) << code;
        s.LevelNumber = 15;
        EXPECT_TRUE(ScriptMayCall(s, code)) << code;
    }
}

// Through the script machine: a refused call answers -1 and does nothing; the
// same call from a pack level goes through, and allowed calls go through for both.
TEST_F(Sandbox, ARefusedCallAnswersMinusOneAndDoesNothing) {
    struct Case {
        int32_t form, code, a;
        bool allowed;
    } cases[] = {{18, 27, 2, false},   // the menu row of line 2
                 {17, 17, 0, false},   // the high-score checksum
                 {18, 25, 5, true}};  // the hero's own health
    for (const Case& c : cases) {
        s.Health = 200;
        s.LevelNumber = 3;
        // The level 3 run gives the reference answer and health. The level 16 run must give the
        // same answer, or -1 when refused, and must leave health as the level 3 run left it.
        int32_t pack = ScriptCall(c.form, c.code, c.a);
        int32_t packHealth = s.Health;
        s.Health = 200;
        s.LevelNumber = 16;
        int32_t user = ScriptCall(c.form, c.code, c.a);
        EXPECT_EQ(user, c.allowed ? pack : -1) << c.code;
        EXPECT_EQ(s.Health, packHealth) << c.code;
        if (!c.allowed) {
            // A refused command must answer something other than -1 on a pack level, so -1 can
            // only mean the refusal.
            EXPECT_NE(pack, -1) << c.code;
        }
    }
}

TEST(SandboxCheck, FindsTheForbiddenCallsOfAScript) {
    // movA and movB load the call form, 17 or 18, into R1, the call-kind register of kCall.
    const uint32_t movA = Imm(2, 1, 17), movB = Imm(2, 1, 18);
    struct Case {
        const char* name;
        std::vector<uint32_t> script;
        std::vector<std::pair<size_t, int32_t>> calls;
    } cases[] = {
        {"each call with the number loaded just before",
         {movA, Imm(2, 2, 16), kCall, Imm(2, 2, 45), kCall, movB, Imm(2, 2, 18), kCall, 0},
         {{2, 16}, {7, 18}}},
        {"allowed commands and sounds", {movA, Imm(2, 2, 1), kCall, Imm(2, 1, 16), Imm(2, 2, 58), kCall, 0}, {}},
        {"a number computed", {movA, Imm(2, 2, 10), Imm(12, 2, 3), kCall, 0}, {{3, -1}}},
        {"a conditional load may be skipped", {movA, Imm(2, 2, 1), Imm(2, 2, 58) | kCond, kCall, 0}, {{3, -1}}},
        {"after a jump target only the script-wide value counts",
         {movA, Imm(2, 2, 1), kCall, Imm(2, 2, 37), Imm(1, 0, 0xFFFD), 0},
         {{2, -1}}},
        {"one value everywhere survives jump targets",
         {movA, Imm(2, 2, 58), kCall, Imm(1, 0, 0xFFFD), 0},
         {{2, 58}}},
        {"a register never loaded holds 0", {movA, kCall, 0}, {}},
        {"a write of a world value is no jump", {movA, Imm(2, 2, 58), kCall, Imm(2, 2, 1), Imm(2, 4, 12), Regs(58, 0, 0, 0, 4, 3), 0},
         {{2, 58}}},
        {"a write of ScriptPC may jump anywhere", {movA, Imm(2, 2, 58), kCall, Imm(2, 2, 1), Imm(2, 4, 21), Regs(58, 0, 0, 0, 4, 3), 0},
         {{2, -1}}},
    };
    // In the jump cases, Imm(1, 0, 0xFFFD) at index 4 jumps back 3 to 4 + 1 - 3 = 2, the call
    // itself. R2 may then hold 1 or 37 there, so only a value that every load in the script gives
    // still counts.
    for (const Case& c : cases) {
        std::vector<std::pair<size_t, int32_t>> found;
        // Index counts from 0 in the vector. A call is also reported, with Code -1, when its
        // command number cannot be known.
        for (const ScriptCall& call : ForbiddenScriptCalls(c.script)) found.emplace_back(call.Index, call.Code);
        EXPECT_EQ(found, c.calls) << c.name;
    }
}

}  // namespace
}  // namespace orvel
