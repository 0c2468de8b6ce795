// The names a level designer writes: cell and actor types, actor flags, game
// commands, the world values and calls of the level script, countdown slots.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// "Wall" for 1, "" for values without a name (teleport letters included).
std::string_view CellName(uint8_t type);
std::optional<uint8_t> CellByName(std::string_view name);

// By the type value State & 0x3C: "Hunter" for 0, "Boss" for 60.
std::string_view ActorTypeName(uint16_t type);
std::optional<uint16_t> ActorTypeByName(std::string_view name);

// The named bits of an actor's State besides Dir, Type and Alive.
struct NamedBit {
    std::string_view Name;
    uint16_t Mask;
};
const std::vector<NamedBit>& ActorFlagNames();

// Directions 0..3.
std::string_view DirectionName(int dir);
std::optional<int> DirectionByName(std::string_view name);

// Game command names by number 1..62 ("" where the number does nothing).
std::string_view CommandName(int code);
std::optional<int> CommandByName(std::string_view name);
// True for the commands served by the three-argument form.
bool IsThreeArgumentCommand(int code);

// Every constant a script may use by name, with its value: cell and actor types,
// actor bits and directions bare ("Wall", "Hunter", "Alive", "Up"), the others
// with a prefix: "cmd." game commands, "world." the values of read and write,
// "call." the calls, "timer." the countdown slots.
const std::vector<std::pair<std::string, int32_t>>& ScriptConstants();
std::optional<int32_t> ScriptConstant(std::string_view name);
}  // namespace orvel
