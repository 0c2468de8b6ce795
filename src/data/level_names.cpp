/*
 * Translates between the numbers stored in a level and the names a designer or a script writes:
 * cell types, actor types, actor flag bits, directions, game command numbers and the named script
 * constants. Forward lookups index a fixed table and reverse lookups scan it with IndexOf, where
 * an empty entry marks a number that has no name. ScriptConstants gathers all these tables into
 * one list, built on the first call, and ScriptConstant searches that list linearly.
 */
#include "data/level_names.h"

#include <array>

namespace orvel {

namespace {

// Indexed by cell value, covering 0..60; entry 39 has no name, and 255 ("Outside") is not in the
// table, so CellName and CellByName handle it themselves.
constexpr std::array<std::string_view, 61> kCellNames = {
    "Floor", "Wall", "BeamPost", "Trap", "Medikit", "Bomb", "Dynamite", "Start", "Exit", "Heart",
    "Pit", "Clock", "HiddenFloor", "CyanKey", "MagentaKey", "YellowKey", "CyanDoor", "CyanDoor2",
    "MagentaDoor", "MagentaDoor2", "YellowDoor", "YellowDoor2", "Food", "SmartBomb", "MapSpot",
    "PipeH", "PipeV", "PipeUR", "PipeDR", "PipeDL", "PipeUL", "RoundLens", "PowerPill", "Crate",
    "Hideout", "SwitchOn", "SwitchOff", "Potion", "Gun", "", "Lamp", "ConveyorUp", "ConveyorRight",
    "ConveyorDown", "ConveyorLeft", "Rock", "Boots", "Calm", "Barrel", "Confusion", "Distortion",
    "Magnifier", "MirrorA", "MirrorB", "MirrorC", "MirrorD", "Bush", "TurretUp", "TurretRight",
    "TurretDown", "TurretLeft"};

// Indexed by the actor type divided by 4; sixteen entries cover every value of the 4-bit field
// 0x3C, so ActorTypeName never reads out of range.
constexpr std::array<std::string_view, 16> kActorNames = {
    "Hunter", "Drainer", "Roamer", "Gunner", "Patroller", "Dying", "Shot", "Marker",
    "Target", "Sign", "EnemyShot", "HealthGiver", "EnergyGiver", "Inert", "Figure", "Boss"};

constexpr std::array<std::string_view, 4> kDirections = {"Up", "Right", "Down", "Left"};

// Indexed by command number; entry 0 and the other empty entries stand for numbers without a
// command.
constexpr std::array<std::string_view, 63> kCommandNames = {
    "", "UpdateActors", "DrawActors", "Explosion", "SmartBomb", "FreeActorSlot", "ActorAtPlayer",
    "", "", "ShotHits", "MovePlayer", "Blast", "Crush", "ReadPackHeader", "ReadLevelCodes",
    "LoadHighScores", "SaveHighScores", "ScoreChecksum", "MakeScoreRoom", "RankForScore",
    "BarrelChain", "OpenCyanDoor", "PlacePlayer", "TypedCodeValue", "RescaleActors", "ChangeHealth",
    "ChangeEnergy", "MenuItemY", "MoveMenuCursor", "BossThrow", "CountCoveredTargets",
    "ReadSwitchRow", "", "", "", "", "ShiftAllActors", "ReopenAudio", "DrawPicture",
    "DiscardPicture", "LoadSamples", "FreeSamples", "BeamBitsAround", "BeamBit", "",
    "RestoreLevelTexts", "ShowEnding", "MusicPosition", "", "", "ReadLevelTitle", "FindUserLevel",
    "SetCodeText", "", "VolumeAt", "SwitchCell", "", "LevelOffset", "DumpScript", "NoiseBorder",
    "ResumePlay", "EraseScriptLines", "ActorTypeSound"};

// Scanned linearly by IsThreeArgumentCommand; any number absent here, including those above 62,
// gives false.
constexpr std::array<int, 27> kThreeArgumentCommands = {3,  10, 11, 12, 18, 19, 20, 22, 24,
                                                        25, 26, 27, 28, 29, 30, 31, 36, 38,
                                                        39, 42, 43, 47, 52, 54, 55, 61, 62};

template <size_t N>
std::optional<size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // Without this check an empty name would match the empty entries, returning a number that has
    // no name.
    if (name.empty()) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

// Bare names come from the cell, actor, flag and direction tables, prefixed ones from the command
// table and the lists below; ScriptConstant takes the first entry whose name matches.
std::vector<std::pair<std::string, int32_t>> MakeScriptConstants() {
    std::vector<std::pair<std::string, int32_t>> all;
    for (size_t t = 0; t < kCellNames.size(); ++t)
        if (!kCellNames[t].empty()) all.emplace_back(kCellNames[t], static_cast<int32_t>(t));
    all.emplace_back("Outside", 255);
    // Actor types are stored as multiples of 4, matching bits 0x3C of State: "Boss" at index 15
    // gets 60.
    for (size_t t = 0; t < kActorNames.size(); ++t) all.emplace_back(kActorNames[t], static_cast<int32_t>(4 * t));
    all.emplace_back("Alive", 0x0800);
    for (const NamedBit& bit : ActorFlagNames()) all.emplace_back(bit.Name, bit.Mask);
    for (size_t d = 0; d < kDirections.size(); ++d) all.emplace_back(kDirections[d], static_cast<int32_t>(d));
    // Starts at 1 and skips empty entries, so no bare "cmd." constant is made.
    for (size_t c = 1; c < kCommandNames.size(); ++c)
        if (!kCommandNames[c].empty()) all.emplace_back("cmd." + std::string(kCommandNames[c]), static_cast<int32_t>(c));
    // The world numbers 1..15 and 21 share one number space with the call numbers 16..20 below.
    const std::pair<const char*, int32_t> world[] = {
        {"PlayerPos", 1}, {"FreeSlot", 2}, {"Health", 3}, {"Energy", 4}, {"TickCounter", 5},
        {"GameFlags", 6}, {"ScriptFlags", 7}, {"Zoom", 8}, {"FindCell", 9}, {"Random", 10},
        {"Timer", 11}, {"MessageNo", 12}, {"Code", 13}, {"OffsetX", 14}, {"OffsetY", 15}, {"PC", 21}};
    for (const auto& [name, value] : world) all.emplace_back("world." + std::string(name), value);
    const std::pair<const char*, int32_t> calls[] = {
        {"Sound", 16}, {"CommandA", 17}, {"CommandB", 18}, {"CondOn", 19}, {"CondOff", 20}};
    for (const auto& [name, value] : calls) all.emplace_back("call." + std::string(name), value);
    const char* timers[] = {"EndOfLevel", "PowerPill", "Poison", "Calm", "Lamp", "RoundLens", "Boots", "Message",
                            "Confusion", "Distortion", "Menu", "HitFlash", "GiverCooldown", "Magnifier", "Bump"};
    // Each slot number is the name's position in the list, 0..14.
    for (int32_t t = 0; t < 15; ++t) all.emplace_back("timer." + std::string(timers[t]), t);
    return all;
}

}  // namespace

std::string_view CellName(uint8_t type) {
    if (type < kCellNames.size()) return kCellNames[type];
    // Values 61..254 and the unnamed 39 give "".
    return type == 255 ? "Outside" : "";
}

std::optional<uint8_t> CellByName(std::string_view name) {
    // Checked first because 255 is not in the table.
    if (name == "Outside") return uint8_t{255};
    if (auto i = IndexOf(kCellNames, name)) return static_cast<uint8_t>(*i);
    return std::nullopt;
}

// Only bits 2..5 count, so a whole State can be passed: 0x0824 gives (0x0824 >> 2) & 15 = 9,
// "Sign".
std::string_view ActorTypeName(uint16_t type) { return kActorNames[(type >> 2) & 15]; }

std::optional<uint16_t> ActorTypeByName(std::string_view name) {
    // Returns the stored form, index times 4: "Gunner" gives 12.
    if (auto i = IndexOf(kActorNames, name)) return static_cast<uint16_t>(*i * 4);
    return std::nullopt;
}

const std::vector<NamedBit>& ActorFlagNames() {
    // The masks lie between the type bits 0x3C and the Alive bit 0x0800, so setting them leaves
    // type and life untouched.
    static const std::vector<NamedBit> bits = {
        {"Teleported", 0x0040}, {"NearOnly", 0x0080}, {"Tracker", 0x0100}, {"NoReverse", 0x0200}, {"Fragile", 0x0400}};
    return bits;
}

// The mask maps any int onto 0..3, so 6 gives "Down".
std::string_view DirectionName(int dir) { return kDirections[dir & 3]; }

std::optional<int> DirectionByName(std::string_view name) {
    if (auto i = IndexOf(kDirections, name)) return static_cast<int>(*i);
    return std::nullopt;
}

std::string_view CommandName(int code) {
    // Codes out of range, 0 included, give "" like the unnamed numbers inside it.
    return code >= 1 && code < static_cast<int>(kCommandNames.size()) ? kCommandNames[code] : "";
}

std::optional<int> CommandByName(std::string_view name) {
    if (auto i = IndexOf(kCommandNames, name)) return static_cast<int>(*i);
    return std::nullopt;
}

bool IsThreeArgumentCommand(int code) {
    for (int c : kThreeArgumentCommands)
        if (c == code) return true;
    return false;
}

const std::vector<std::pair<std::string, int32_t>>& ScriptConstants() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, int32_t>> all = MakeScriptConstants();
    return all;
}

std::optional<int32_t> ScriptConstant(std::string_view name) {
    for (const auto& [n, value] : ScriptConstants())
        if (n == name) return value;
    return std::nullopt;
}

}  // namespace orvel
