// The replay file: one attempt at one level, from the state it started in and the
// inputs the game took, tick by tick. The layout is described in docs/replays.md.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvel {

constexpr uint16_t kReplayFormatVersion = 1;

// How an attempt ended.
enum class RunResult : uint8_t { Quit = 0, Done = 1, Dead = 2, Time = 3 };
// "quit", "done", "dead", "time".
const char* RunResultName(RunResult result);

// One handler call of the game: a key-down or a clock tick, with the clock readings
// (host milliseconds) the game took while handling it, and a check value of the
// state it left (PlayCheck), by which a re-play finds where it went another way.
struct ReplayEvent {
    bool isTick = true;
    uint16_t key = 0;    // virtual-key code of a key-down
    uint8_t shift = 0;   // its Shift 1, Alt 2, Ctrl 4 bits
    std::vector<int32_t> clock;
    uint8_t check = 0;
};

struct Replay {
    // Level identity: LevelNumber 0..15 of the pack, or 16 and the user file's name,
    // with the CRC-32 of the level's record as it was read.
    uint8_t levelNumber = 0;
    std::string levelName;
    uint32_t levelHash = 0;
    uint8_t speedIndex = 0;
    uint32_t intervalMs = 0;   // the clock period during the attempt
    bool assisted = false;     // the player rewound during the attempt
    bool resumed = false;      // started where a left level was taken up again, not at its start
    std::vector<uint8_t> startState;  // SaveState at the start
    std::vector<ReplayEvent> events;
    // The recorded end.
    RunResult result = RunResult::Quit;
    int32_t score = 0;
    uint32_t endCheck = 0;     // CRC-32 of SaveState at the end

    uint32_t Ticks() const;
    uint32_t Keys() const;
};

// The file bytes: header, then the body, zlib-compressed when that is smaller.
std::vector<uint8_t> EncodeReplay(const Replay& replay);

struct DecodedReplay {
    std::optional<Replay> replay;
    std::string error;  // why there is none
};
// Reads file bytes. Damage of any kind gives an error, never an exception.
DecodedReplay DecodeReplay(std::span<const uint8_t> bytes);

// CRC-32 (as zlib computes it) of `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes);
}  // namespace orvel
