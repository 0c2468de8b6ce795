// The game state as bytes: a versioned record of everything play reads, exact to
// the bit, so that a state saved and loaded again plays on tick for tick as the
// original would. The base of replays and of rewinding.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvel {
struct GameState;

// Version of the layout SaveState writes; LoadState reads only this version.
constexpr uint16_t kStateFormatVersion = 1;

// Every field of `state` except the host, the nearest-colour cache (rebuilt on
// demand) and the decoded credits picture. Little-endian; strings with their length.
std::vector<uint8_t> SaveState(const GameState& state);

// How much of a live game survives a load.
enum class LoadMode {
    Whole,        // every saved field is replaced (a fresh state for verifying)
    KeepSession,  // the audio handles, display and sound settings of this session stay
};

// Replaces the saved fields of `state` with `bytes`. Returns an empty string on
// success; otherwise a message naming the fault, and `state` is left untouched.
// Never throws for bad bytes.
std::string LoadState(GameState& state, std::span<const uint8_t> bytes, LoadMode mode);
}  // namespace orvel
