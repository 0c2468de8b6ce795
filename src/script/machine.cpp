/*
 * Runs the level script, one instruction word at a time, against the shared GameState.
 * ExecuteInstruction decodes a word into Operands, which are references into ScriptRegisters. It
 * then sends the word by op number to Arithmetic, Test or World, and World hands ops 53, 58 and 60
 * on to ReadWorld, WriteWorld and Call. RunScript drives the loop through ScriptPC, charging each
 * word's InstructionCost before it runs and adding 1 to ScriptPC after it. Because of that
 * increment, jumps store the index one before their target. Script state lives in ScriptCode,
 * ScriptPC, ScriptFlags and ScriptRegisters, and game commands pass through ScriptMayCall first.
 */
#include "script/machine.h"

#include "app/clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "script/sandbox.h"
#include "world/actors.h"
#include "world/commands.h"
#include "world/map.h"
#include "world/world_commands.h"

namespace orvel {

namespace {

// In ScriptFlags this bit is set by call 20 and cleared by call 19; while it is set, every
// conditional word runs whatever the condition flag says.
constexpr uint32_t kConditional = 0x00800000;  // in the word; in ScriptFlags: conditions off
constexpr uint32_t kKeepFlags = 0x00400000;
constexpr uint32_t kRegisterOperand = 0x00200000;
constexpr uint32_t kConditionFlag = 1;
// The valid ScriptPC values are 1..kLastIndex; RunScript ends the run on any other value.
constexpr int32_t kLastIndex = kScriptWords - 1;

// The decoded fields. The register references may name the same register; every
// operation computes its value before it assigns.
struct Operands {
    // Two fields may name one register, so A and B can alias: op 7 with a == b copies through a
    // temporary and leaves the register unchanged.
    int32_t& A;
    int32_t& B;
    int32_t& C;
    int32_t& D;
    int32_t& X;
    int32_t V;        // the immediate (0..65535) or register A
    bool resultToA;   // field a is not 0: call results go to A
    bool cRegister;   // field c is not 0
    bool registerOperand;
};

// Arithmetic goes through uint32_t so overflow wraps instead of being undefined: S(U(INT32_MAX) +
// 1u) gives INT32_MIN.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }
bool ActorIndex(int32_t i) { return i >= 0 && i < kActorCount; }

void SetCondition(GameState& s, bool f) { s.ScriptFlags = (s.ScriptFlags & ~kConditionFlag) | (f ? 1u : 0u); }

// A zero divisor gives 0, and INT32_MIN / -1, which would overflow, gives INT32_MIN, the wrapped
// result.
int32_t Divide(int32_t d, int32_t v) {
    if (v == 0) return 0;
    if (d == INT32_MIN && v == -1) return INT32_MIN;
    return d / v;
}

// n == 0 is handled apart because U(d) >> 32 would be undefined; for example
// RotateLeft(0x80000001, 1) gives 0x00000003.
int32_t RotateLeft(int32_t d, uint32_t n) {
    n &= 31;
    return n == 0 ? d : S((U(d) << n) | (U(d) >> (32 - n)));
}

// Ops 1..18 and 35..48: jumps, moves, arithmetic and bit twiddling.
void Arithmetic(GameState& s, uint32_t op, Operands& r) {
    const uint32_t v = U(r.V), n = v & 31;
    switch (op) {
    // Relative jump: the low 16 bits of V are sign-extended and RunScript then adds 1. At ScriptPC
    // 10 with 0xFFFE (-2), ScriptPC becomes 8 and word 9 runs next.
    case 1: s.ScriptPC = S(U(s.ScriptPC) + U(int32_t{static_cast<int16_t>(v & 0xFFFF)})); break;
    case 2: r.D = r.V; break;
    case 3: r.D = S(~v); break;
    case 4: r.D = S(0u - v); break;
    // Op 5 replaces the high half and op 6 the low half: D 0x12345678 with V 0xABCD gives
    // 0xABCD5678 under op 5.
    case 5: r.D = S((v << 16) | (U(r.D) & 0xFFFF)); break;
    case 6: r.D = S((U(r.D) & 0xFFFF0000u) | (v & 0xFFFF)); break;
    case 7: { int32_t t = r.A; r.A = r.B; r.B = t; break; }
    case 8: r.D = S(U(r.D) & v); break;
    case 9: r.D = S(U(r.D) ^ v); break;
    case 10: r.D = S(U(r.D) | v); break;
    case 11: r.D = S(U(r.D) & ~v); break;
    case 12: r.D = S(U(r.D) + v); break;
    case 13: r.D = S(U(r.D) - v); break;
    case 14: r.D = S(v - U(r.D)); break;
    case 15: r.D = S(U(r.D) * v); break;
    case 16: r.D = Divide(r.D, r.V); break;
    case 17: r.C = S(U(r.D) * U(r.B) + U(r.A)); break;
    case 18: r.B = S((U(r.A) << 16) | (U(r.B) & 0xFFFF)); break;
    case 35: case 37: r.D = S(U(r.D) << n); break;
    case 36: r.D = S(U(r.D) >> n); break;
    // Division truncates toward zero, so D = -5 with n = 1 gives -2, where an arithmetic shift
    // would give -3.
    case 38: r.D = static_cast<int32_t>(int64_t{r.D} / int64_t{S(1u << n)}); break;  // 2^31 reads as -2^31
    case 39: r.D = RotateLeft(r.D, n); break;
    // Rotate right by n as a left rotate by 32 - n; n = 0 asks for 32, which RotateLeft masks to 0
    // and returns D as it was.
    case 40: r.D = RotateLeft(r.D, 32 - n); break;
    case 41: r.A = r.A < 0 ? S(0u - U(r.A)) : r.A; break;
    case 42: r.A = S(~U(r.A)); break;
    case 43: r.A = S(0u - U(r.A)); break;
    case 44: r.A = (r.A > 0) - (r.A < 0); break;
    // Ops 45 and 46 replace the whole flag word, so bit 23 and every other flag bit end up 0.
    case 45: s.ScriptFlags = r.A != 0 ? 1 : 0; break;
    case 46: s.ScriptFlags = r.A == 0 ? 1 : 0; break;
    // Sign-extends bit 15 only when it is set; a clear bit 15 leaves the high half as it was.
    case 47: if (r.A & 0x8000) r.A = S(U(r.A) | 0xFFFF0000u); break;
    // Swaps the halves of V: 0x00001234 becomes 0x12340000.
    case 48: r.A = RotateLeft(r.V, 16); break;
    default: break;
    }
}

// Ops 19..34: the tests, which write the condition flag F.
void Test(GameState& s, uint32_t op, const Operands& r) {
    // Comparisons put V on the left and are signed: op 25 sets the flag when V < D. A flag of 1
    // makes later conditional words skip.
    const int32_t v = r.V, d = r.D;
    const uint32_t both = U(d) & U(v);
    bool f = false;
    switch (op) {
    case 19: f = v == d; break;
    case 20: f = v != d; break;
    case 21: f = both != 0; break;
    case 22: f = both == 0; break;
    case 23: f = both == U(v); break;
    case 24: f = both != U(v); break;
    case 25: f = v < d; break;
    case 26: f = v <= d; break;
    case 27: f = v > d; break;
    case 28: f = v >= d; break;
    case 29: f = r.A == 0; break;
    case 30: f = r.A != 0; break;
    case 31: f = r.A >= 0; break;
    case 32: f = r.A < 0; break;
    case 33: f = false; break;
    case 34: f = true; break;
    default: return;
    }
    SetCondition(s, f);
}

// Op 53: A := a world value chosen by B.
void ReadWorld(GameState& s, Operands& r) {
    switch (r.B) {
    // Packs the position as Y in bits 8..15 and X in bits 0..7; WriteWorld case 1 unpacks the same
    // layout.
    case 1: r.A = (s.PlayerY << 8) | s.PlayerX; break;
    case 2: r.A = FreeActorSlot(s); break;
    case 3: r.A = s.Health; break;
    case 4: r.A = s.Energy; break;
    case 5: r.A = s.TickCounter; break;
    case 6: r.A = S(s.GameFlags); break;
    case 7: r.A = S(s.ScriptFlags); break;
    case 8: r.A = s.Zoom; break;
    case 9: r.A = FindCell(s, static_cast<uint8_t>(r.C & 0xFF), r.X == 0 ? 1 : r.X); break;
    // The bound is C only when field c names a register other than R0 and C is not 0; otherwise it
    // is 65536.
    case 10: r.A = S(Random(s, r.cRegister && r.C != 0 ? U(r.C) : 65536u)); break;
    // An index outside the timer table leaves A unchanged; cases 13, 54 and 55 treat bad indices
    // the same way.
    case 11: if (r.C >= 0 && r.C < kTimerCount) r.A = s.CountdownTimers[r.C]; break;
    case 12: r.A = s.MessageNo; break;
    case 13: if (r.C >= 0 && r.C < kScriptWords) r.A = S(s.ScriptCode[r.C]); break;
    case 14: r.A = s.OffsetX; break;
    case 15: r.A = s.OffsetY; break;
    case 21: r.A = s.ScriptPC; break;
    default: break;
    }
}

// Op 58: a world value chosen by B := A.
void WriteWorld(GameState& s, const Operands& r) {
    switch (r.B) {
    case 1:
        s.PlayerX = static_cast<uint8_t>(r.A & 0xFF);
        s.PlayerY = static_cast<uint8_t>((r.A >> 8) & 0xFF);
        break;
    case 3: s.Health = r.A; break;
    case 4: s.Energy = r.A; break;
    case 5: s.TickCounter = r.A; break;
    case 6: s.GameFlags = U(r.A); break;
    case 7: s.ScriptFlags = U(r.A); break;
    case 8: SetZoom(s, static_cast<uint8_t>(r.A & 0xFF)); break;
    case 11: if (r.C >= 0 && r.C < kTimerCount) s.CountdownTimers[r.C] = r.A; break;
    case 12:
        s.MessageNo = r.A;
        // Message numbers whose low 16 bits are 0..15 also start the message timer at 4500 ms
        // worth of ticks.
        if ((U(r.A) & 0xFFFF) <= 15) s.CountdownTimers[Slot::Message] = MsToTicks(s, 4500);
        break;
    case 13: if (r.C >= 0 && r.C < kScriptWords) s.ScriptCode[r.C] = U(r.A); break;
    case 14: s.OffsetX = r.A; break;
    case 15: s.OffsetY = r.A; break;
    // RunScript adds 1 afterwards, so A must be the index before the target, as with op 59.
    case 21: s.ScriptPC = r.A; break;
    default: break;
    }
}

// Op 60: sounds, game commands by number, and the condition switch.
void Call(GameState& s, Operands& r) {
    switch (r.B) {
    case 16: PlaySample(s, r.A & 0xFF, kDefaultVolume); break;
    case 17: {
        auto code = static_cast<int16_t>(r.C & 0xFFFF);
        // A refused command is not run and answers -1. With field a = 0 (R0) the result is dropped
        // and A is left alone.
        int32_t result = ScriptMayCall(s, code) ? GameCommand(s, code) : -1;
        if (r.resultToA) r.A = result;
        break;
    }
    case 18: {
        auto code = static_cast<int16_t>(r.C & 0xFFFF);
        // This form also passes X and the low 16 bits of D to the command.
        int32_t result = ScriptMayCall(s, code) ? GameCommand(s, code, r.X, static_cast<int16_t>(r.D & 0xFFFF)) : -1;
        if (r.resultToA) r.A = result;
        break;
    }
    case 19: s.ScriptFlags &= ~kConditional; break;
    case 20: s.ScriptFlags |= kConditional; break;
    default: break;
    }
}

// Ops 49..61: actors, cells, world values, jumps, calls, erasing.
void World(GameState& s, uint32_t op, Operands& r) {
    switch (op) {
    case 49: if (ActorIndex(r.A)) r.B = s.Actor[r.A].State; break;
    case 50: if (int32_t i = r.C; ActorIndex(i)) { r.B = s.Actor[i].Y; r.A = s.Actor[i].X; } break;
    case 51: if (int32_t i = r.C; ActorIndex(i)) { r.A = s.Actor[i].Counter; r.B = s.Actor[i].Speed; } break;
    case 52:
        // With the register operand, A carries both coordinates: bits 8 and up as the first and
        // the low byte as the second, in place of A and B.
        r.C = r.registerOperand ? GetCell(s, S(U(r.A) >> 8), r.A & 0xFF) : GetCell(s, r.A, r.B);
        break;
    case 53: ReadWorld(s, r); break;
    case 54: if (ActorIndex(r.A)) s.Actor[r.A].State = static_cast<uint16_t>(r.B & 0xFFFF); break;
    case 55: if (int32_t i = r.C; ActorIndex(i)) { s.Actor[i].X = r.A; s.Actor[i].Y = r.B; } break;
    case 56:
        if (int32_t i = r.C; ActorIndex(i)) {
            s.Actor[i].Speed = static_cast<uint8_t>(r.B & 0xFF);
            s.Actor[i].Counter = static_cast<uint8_t>(r.A & 0xFF);
        }
        break;
    case 57:
        SetCell(s, r.A, r.B, static_cast<uint8_t>(r.C & 0xFF));
        // The beams are recomputed as command 42 does it, whose row is 16 bits wide.
        GameCommand(s, 42, r.A, static_cast<int16_t>(r.B));
        break;
    case 58: WriteWorld(s, r); break;
    // Absolute jump to V; to run word 5 next, V must be 4.
    case 59: s.ScriptPC = r.V; break;
    case 60: Call(s, r); break;
    case 61: EraseScriptLines(s, r.V & 0x3FF); break;
    default: break;  // 62, 63: nothing
    }
}

}  // namespace

ScriptStep ExecuteInstruction(GameState& state, uint32_t word) {
    // 1. A conditional word runs only after a test that gave 0, or while conditions are off.
    bool conditionSet = (state.ScriptFlags & kConditionFlag) != 0;
    // A word is skipped only when three things hold: bit 23 is set in it, the condition flag is 1,
    // and ScriptFlags bit 23 is clear.
    if ((word & kConditional) && conditionSet && !(state.ScriptFlags & kConditional)) return ScriptStep::Continue;
    // 2. Decode.
    auto& regs = state.ScriptRegisters;
    auto field = [word](int shift) { return (word >> shift) & 15; };
    Operands r{.A = regs[field(0)],
               .B = regs[field(4)],
               .C = regs[field(8)],
               .D = regs[field(16)],
               .X = regs[field(12)],
               .V = 0,
               .resultToA = field(0) != 0,
               .cRegister = field(8) != 0,
               .registerOperand = (word & kRegisterOperand) != 0};
    // The immediate is zero-extended, so 0xFFFF is 65535, not -1; op 1 does its own sign
    // extension.
    r.V = r.registerOperand ? r.A : S(word & 0xFFFF);
    // 3. Perform.
    uint32_t op = (word >> 24) & 63;
    // Only the whole word 0 stops the run; a nonzero word with op 0 reaches Arithmetic's default
    // and does nothing.
    if (word == 0) return ScriptStep::Stop;
    // Ops 0..18 and 35..48 are arithmetic, 19..34 tests, and 49..63 world ops.
    if (op <= 18 || (op >= 35 && op <= 48)) Arithmetic(state, op, r);
    else if (op <= 34) Test(state, op, r);
    else World(state, op, r);
    // 4.
    if (word & kKeepFlags) r.D = S(state.ScriptFlags);
    return ScriptStep::Continue;
}

// Reads B and C before the word runs and ignores the condition, so a conditional word that is
// skipped is still charged.
int32_t InstructionCost(const GameState& state, uint32_t word) {
    const auto& regs = state.ScriptRegisters;
    const uint32_t op = (word >> 24) & 63;
    const int32_t b = regs[(word >> 4) & 15];
    if (op == 53 && (b == 9 || b == 2)) return kScriptSearchCost;  // find cell, free actor slot
    if (op != 60 || (b != 17 && b != 18)) return 1;
    // Uses the same sign-extended low 16 bits of C as Call.
    switch (static_cast<int16_t>(regs[(word >> 8) & 15] & 0xFFFF)) {
    case 1: case 2: case 3: case 9: case 20: case 38: case 59:
        return kScriptHeavyCost;  // every actor, or every barrel, or the screen
    case 4: case 5: case 6: case 11: case 12: case 22: case 24: case 29: case 30: case 36:
        return kScriptSearchCost;  // the actor table or the grid once
    default:
        return kScriptCallCost;
    }
}

void RunScript(GameState& state) {
    state.ScriptPC = 1;
    // Work is checked before it is added, so a run can pass the limit by one word's cost less 1:
    // at 65535, a heavy call brings it to 69631.
    for (int32_t work = 0; work < kScriptWorkLimit;) {
        if (state.ScriptPC < 1 || state.ScriptPC > kLastIndex) return;
        const uint32_t word = state.ScriptCode[state.ScriptPC];
        work += InstructionCost(state, word);
        if (ExecuteInstruction(state, word) == ScriptStep::Stop) return;
        // Adding in unsigned form wraps INT32_MAX to INT32_MIN, which the range check then
        // rejects.
        state.ScriptPC = S(U(state.ScriptPC) + 1);
    }
}

}  // namespace orvel
