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

// Most instructions a single run executes. A script that has not ended by then
// (a loop that never reaches a zero word) is cut off until the next tick.
constexpr int32_t kScriptStepLimit = 65536;

enum class ScriptStep { Continue, Stop };

// One pass of the level script: ScriptPC := 1, then one instruction after
// another (ScriptPC += 1 after each) until a zero word, a ScriptPC outside
// 1..1023 or kScriptStepLimit instructions end it.
void RunScript(GameState& state);

// Executes one instruction word as if it stood at ScriptPC (jumps set ScriptPC to
// the index before their target). Stop only for the word 0. A conditional word
// (bit 23) is skipped while the condition flag (ScriptFlags bit 0) is 1, unless
// ScriptFlags bit 23 makes every conditional word run.
ScriptStep ExecuteInstruction(GameState& state, uint32_t word);
}  // namespace orvel
