// The level script machine: a register machine (R0..R15, the flag word
// ScriptFlags, up to 1023 instruction words in ScriptCode[1..1023]) that runs
// the level's own program once per play tick, before the actors move.
//
// Instruction word: bits 24..29 op, 23 conditional, 22 keep (D := ScriptFlags
// afterwards), 21 the operand is register A instead of the immediate, 16..19 d,
// 12..15 x, 8..11 c, 4..7 b, 0..3 a (register indices); bits 0..15 are also the
// zero-extended immediate. Arithmetic wraps at 32 bits.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// The work one run may do, counted in instructions: a plain instruction costs 1,
// a game command or a search costs more (InstructionCost). A run that has not
// ended by then (a loop that never reaches a zero word, or one that calls the
// actors' update again and again) is cut off until the next tick, so no level
// can make a tick take longer than a bounded time.
constexpr int32_t kScriptWorkLimit = 65536;
constexpr int32_t kScriptStepLimit = kScriptWorkLimit;  // the most plain instructions a run executes
constexpr int32_t kScriptCallCost = 16;     // a game command that touches a few cells
constexpr int32_t kScriptSearchCost = 256;  // one pass over the actor table or the grid
constexpr int32_t kScriptHeavyCost = 4096;  // every actor against every other, a barrel chain, the screen

enum class ScriptStep { Continue, Stop };

// One pass of the level script: ScriptPC := 1, then one instruction after
// another (ScriptPC += 1 after each) until a zero word, a ScriptPC outside
// 1..1023 or kScriptWorkLimit end it; an instruction's cost is counted before it runs.
void RunScript(GameState& state);

// What `word` costs against kScriptWorkLimit when it runs now (its call and read
// numbers are taken from the registers as they are).
int32_t InstructionCost(const GameState& state, uint32_t word);

// Executes one instruction word as if it stood at ScriptPC (jumps set ScriptPC to
// the index before their target). Stop only for the word 0. A conditional word
// (bit 23) is skipped while the condition flag (ScriptFlags bit 0) is 1, unless
// ScriptFlags bit 23 makes every conditional word run.
ScriptStep ExecuteInstruction(GameState& state, uint32_t word);
}  // namespace orvel
