// orvel-sim's view of the game's fields: every GameState field and a few host
// values, read and written by name in the printed forms orvel-sim uses.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "host/headless_host.h"

namespace orvel::sim {

// A script error; the message becomes "orvel-sim: line N: <message>".
struct SimError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the fields live in: the game's record and the headless host.
struct Target {
    GameState& state;
    HeadlessHost& host;
};

// The lines `get NAME` prints: "NAME=VALUE" with NAME in its canonical form
// ("CountdownTimers[3]", "CellTypes[4,5]", "Actor[2].X"); `HighScoreList` alone
// prints its count and then every line. Throws SimError for an unknown name, a
// missing, extra or out-of-range index.
std::vector<std::string> GetField(Target target, std::string_view name);

// Writes the field from `value` in the form `get` prints (numbers in decimal
// or 0x hex within the field's type, strings quoted, colours RRGGBB). Throws
// SimError as GetField does, for a bad value and for a read-only field.
void SetField(Target target, std::string_view name, std::string_view value);

// A whole integer: optional '-' and decimal digits, or 0x and hex digits.
std::optional<int64_t> ParseInteger(std::string_view text);

// The inverse of QuoteString: "..." with \" \\ and \xHH escapes; nothing for
// any other form (missing quotes, a bare quote inside, an unknown escape).
std::optional<std::string> Unquote(std::string_view text);

// Colours as six hex digits RRGGBB (upper case when printed, either case read).
std::string FormatRgb(Rgb colour);
std::optional<Rgb> ParseRgb(std::string_view text);

}  // namespace orvel::sim
