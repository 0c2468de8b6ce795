// The high-score list and its checksummed file orvel.hs. The list holds name=value
// lines in the order they were loaded and appended; the order counts for the checksum.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

constexpr const char* kHighScoreFile = "orvel.hs";

// The last mixing step of the checksum. Files saved with other words fail the check.
extern const std::array<uint32_t, 16> ChecksumMixTable;

// Start-up: reads orvel.hs (a missing file leaves the list empty). A file whose "CRC"
// line does not match is purged and saved again, with the tamper message when its
// "CRC" value was not 0. Result -1.
int32_t LoadHighScores(GameState& state);   // command 15
// Sets "CRC" to the checksum and replaces orvel.hs atomically (CR LF lines); a file
// that cannot be written keeps its old contents. Result -1.
int32_t SaveHighScores(GameState& state);   // command 16
// The checksum of every line not named exactly "CRC", as a signed 32-bit number.
int32_t ScoreChecksum(GameState& state);    // command 17
// The value of `name` as a signed decimal; 0 when empty, absent or not a number.
int32_t ReadScoreValue(const GameState& state, const std::string& name);

// The value of the first line whose name equals `name` without regard to letter case;
// empty when there is none.
std::string HighScoreValue(const GameState& state, const std::string& name);
// A non-empty value replaces the first line of that name, or is appended as a new
// line; an empty value deletes the first line of that name.
void SetHighScoreValue(GameState& state, const std::string& name, const std::string& value);
}  // namespace orvel
