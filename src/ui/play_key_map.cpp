/*
 * Turns the [Keys] lines of the ini file into a 256-entry table that maps each keyboard key to the
 * default key of its action, with 0 meaning the key is dropped during play. ReadPlayKeys parses
 * each line into a candidate Line, or into a problem sentence when the line cannot be used.
 * SettleClashes then gives up lines that collide with another action's keys, and BuildMap fills
 * the table from what remains. LoadPlayKeys copies the result into GameState and reports the
 * problems, and TranslatePlayKey applies the table to each key-down on the play screen. Everything
 * works from the shared kActions table, where each action's first default key is the key the rest
 * of the game understands.
 */
#include "ui/play_key_map.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/game_state.h"
#include "app/ini.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "host/host.h"
#include "ui/key_names.h"
#include "ui/keyboard.h"

namespace orvel {

namespace {

constexpr const char* kSection = "Keys";
// Both ParseKeys and ParseModifiers reject a value that names more than this many keys, with the
// message "at most two keys".
constexpr size_t kMaxKeys = 2;
constexpr uint16_t kRewindKey = Vk::Backspace;

struct Action {
    std::string_view name;
    std::array<uint16_t, 2> defaults;  // the first is what its keys become; 0 = none
};

// Shoot is not among them: it names modifiers, not keys.
constexpr std::array<Action, 8> kActions = {{
    {"Up", {Vk::Up, 0}},
    {"Down", {Vk::Down, 0}},
    {"Left", {Vk::Left, 0}},
    {"Right", {Vk::Right, 0}},
    {"Bomb", {Vk::B, 0}},
    {"Pause", {Vk::P, Vk::Pause}},
    {"Menu", {Vk::Escape, 0}},
    {"Rewind", {kRewindKey, 0}},
}};
constexpr std::string_view kShoot = "Shoot";

using Keys = std::vector<uint16_t>;

// One action's line of [Keys] while it is being judged.
struct Line {
    size_t action = 0;
    std::string text;
    Keys keys;
    // SettleClashes clears this flag when the line collides with another action. After that,
    // EffectiveKeys ignores the line and the action falls back to its defaults.
    bool taken = true;
};

// The zero entries are dropped: Pause gives {P, Pause}, while Up gives only {Up}.
Keys Defaults(size_t action) {
    Keys keys;
    for (uint16_t k : kActions[action].defaults)
        if (k != 0) keys.push_back(k);
    return keys;
}

std::string KeyList(const Keys& keys) {
    std::string out;
    // Names are joined by commas with no spaces, for example {Up, B} becomes "Up" + "," + "B".
    for (uint16_t k : keys) out += (out.empty() ? "" : ",") + KeyName(k);
    return out;
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    // A piece that is empty or all blanks becomes the empty string.
    if (b == std::string_view::npos) return "";
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

// The result always has at least one element. An empty value gives one empty name, and "A, ,B"
// gives {"A", "", "B"}.
std::vector<std::string> SplitNames(const std::string& value) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
        names.push_back(Trim(std::string_view(value).substr(start, comma - start)));
    names.push_back(Trim(std::string_view(value).substr(start)));
    return names;
}

// This is the prefix of every problem sentence about a line. Line.text keeps it so that
// SettleClashes can append its own reason later.
std::string Where(const IniEntry& e) {
    return "orvel.ini, line " + std::to_string(e.Line) + " (" + e.Key + "=" + e.Value + "): ";
}

// The keys a value names, or why it names none that can be taken.
std::optional<Keys> ParseKeys(const std::vector<std::string>& names, std::string& why) {
    // The count is checked before any name is looked up, so three names report "at most two keys"
    // even if one of them is not a key.
    if (names.size() > kMaxKeys) {
        why = "at most two keys";
        return std::nullopt;
    }
    Keys keys;
    for (const std::string& name : names) {
        auto key = KeyByName(name);
        if (!key) {
            why = "\"" + name + "\" is not a key";
            return std::nullopt;
        }
        if (*key == Vk::Enter) {
            why = "Enter stays the key that chooses and leaves a lost level";
            return std::nullopt;
        }
        // A repeated name is kept only once, so "B,B" yields {B}.
        if (std::find(keys.begin(), keys.end(), *key) == keys.end()) keys.push_back(*key);
    }
    return keys;
}

std::optional<uint8_t> ParseModifiers(const std::vector<std::string>& names, std::string& why) {
    uint8_t bits = 0;
    for (const std::string& name : names) {
        auto bit = ModifierByName(name);
        if (!bit) {
            why = "Shoot takes Shift, Ctrl or Alt";
            return std::nullopt;
        }
        // Bits are ORed together, so "Shift,Shift" gives plain Shift. The count is checked only
        // after every name was accepted, so an unknown name among three reports the modifier
        // message instead.
        bits |= *bit;
    }
    if (names.size() > kMaxKeys) {
        why = "at most two keys";
        return std::nullopt;
    }
    return bits;
}

std::optional<size_t> ActionIndex(const std::string& name) {
    for (size_t i = 0; i < kActions.size(); ++i)
        if (SameKeyName(kActions[i].name, name)) return i;
    return std::nullopt;
}

// The keys action `a` ends with: its line's, or its defaults.
Keys EffectiveKeys(const std::vector<Line>& lines, size_t a) {
    // ReadPlayKeys keeps at most one line per action, so the first taken line found is the only
    // one.
    for (const Line& l : lines)
        if (l.action == a && l.taken) return l.keys;
    return Defaults(a);
}

// The action other than the line's own that already holds one of its keys: a line
// above it, or the defaults of an action without a taken line.
std::optional<std::pair<size_t, uint16_t>> Clash(const std::vector<Line>& lines, size_t i) {
    for (size_t a = 0; a < kActions.size(); ++a) {
        if (a == lines[i].action) continue;
        auto own = std::find_if(lines.begin(), lines.end(), [a](const Line& l) { return l.action == a && l.taken; });
        // When an action's taken line lies below line i, that line will be compared against line i
        // on its own turn. This means that, of two lines naming the same key, the upper one wins.
        // An action with no taken line contributes its defaults: for example, Bomb=Up with no Up
        // line clashes with Up's default key.
        if (own != lines.end() && own - lines.begin() > static_cast<long>(i)) continue;  // judged on its own turn
        for (uint16_t k : EffectiveKeys(lines, a))
            if (std::find(lines[i].keys.begin(), lines[i].keys.end(), k) != lines[i].keys.end())
                return std::make_pair(a, k);
    }
    return std::nullopt;
}

// A line given up lets its action's defaults back, which may clash with a line
// above: judge again until nothing changes (each round gives up at least one line).
void SettleClashes(std::vector<Line>& lines, std::vector<std::string>& problems) {
    for (bool changed = true; changed;) {
        changed = false;
        // The scan stops at the first line it gives up and then restarts from the top. Giving up a
        // line restores its action's defaults, and those can now clash with lines above that were
        // already judged. The loop ends because each round clears one more taken flag.
        for (size_t i = 0; i < lines.size() && !changed; ++i) {
            if (!lines[i].taken) continue;
            auto clash = Clash(lines, i);
            if (!clash) continue;
            lines[i].taken = false;
            const Action& mine = kActions[lines[i].action];
            // Example message: "<prefix>Up is the key of Up; Bomb stays on B."
            problems.push_back(lines[i].text + KeyName(clash->second) + " is the key of " +
                               std::string(kActions[clash->first].name) + "; " + std::string(mine.name) +
                               " stays on " + KeyList(Defaults(lines[i].action)) + ".");
            changed = true;
        }
    }
}

std::array<uint16_t, 256> BuildMap(const std::vector<Line>& lines) {
    // The table starts as the identity. Every default key of every action is then zeroed, so a
    // default key that its action no longer names is dropped unless the next loop gives it back.
    std::array<uint16_t, 256> map = IdentityKeyMap();
    for (size_t a = 0; a < kActions.size(); ++a)
        for (uint16_t k : Defaults(a)) map[k] = 0;
    for (size_t a = 0; a < kActions.size(); ++a) {
        Keys defaults = Defaults(a);
        for (uint16_t k : EffectiveKeys(lines, a)) {
            bool own = std::find(defaults.begin(), defaults.end(), k) != defaults.end();
            // A key that is one of its own action's defaults maps to itself; any other key maps to
            // the action's first default. For example, Bomb=N maps N to B, and B stays 0. Keys of
            // 256 or more are not stored.
            if (k < map.size()) map[k] = own ? k : defaults[0];
        }
    }
    return map;
}

}  // namespace

PlayKeys ReadPlayKeys(const IniFile& ini) {
    PlayKeys result;
    // Shift is the shot modifier unless a valid Shoot line replaces it.
    result.ShotModifiers = Mod::Shift;
    std::vector<Line> lines;
    bool shootSeen = false;
    std::array<bool, kActions.size()> seen{};
    for (const IniEntry& e : IniSectionEntries(ini, kSection)) {
        std::string why;
        std::vector<std::string> names = SplitNames(e.Value);
        if (SameKeyName(e.Key, kShoot)) {
            // Only the first Shoot line counts; later ones are skipped without a problem message.
            if (shootSeen) continue;
            shootSeen = true;
            auto bits = ParseModifiers(names, why);
            if (bits) result.ShotModifiers = *bits;
            else result.Problems.push_back(Where(e) + why + "; Shoot stays on Shift.");
            continue;
        }
        auto action = ActionIndex(e.Key);
        if (!action || seen[*action]) continue;  // unknown keys and repeats are left alone
        seen[*action] = true;
        auto keys = ParseKeys(names, why);
        if (!keys) {
            result.Problems.push_back(Where(e) + why + "; " + e.Key + " stays on " + KeyList(Defaults(*action)) + ".");
            continue;
        }
        // Lines keep their order in the file, which Clash relies on to let the upper of two
        // colliding lines win.
        lines.push_back({*action, Where(e), *keys});
    }
    SettleClashes(lines, result.Problems);
    result.Map = BuildMap(lines);
    return result;
}

void LoadPlayKeys(GameState& state, const IniFile& ini) {
    PlayKeys keys = ReadPlayKeys(ini);
    state.PlayKeyMap = keys.Map;
    state.ShotModifiers = keys.ShotModifiers;
    if (keys.Problems.empty()) return;
    std::string text = "Some play keys in [Keys] were not taken:";
    for (const std::string& p : keys.Problems) text += "\n" + p;
    // All problems are shown together in a single message box, one per line.
    state.host->MessageBox(kApplicationTitle, text);
}

bool TranslatePlayKey(const GameState& state, uint16_t& key, uint8_t& shift) {
    // On any other screen, or for a key outside the table, the key passes unchanged and is kept.
    if (state.Screen != ScreenId::Play || key >= state.PlayKeyMap.size()) return true;
    uint16_t mapped = state.PlayKeyMap[key];
    if (mapped == 0) return false;
    key = mapped;
    // After mapping, holding any of the shot modifiers with a direction becomes plain Shift, so
    // that the Shift test in PlayKeyDown fires the gun. Every other modifier is cleared for the
    // directions.
    if (key >= Vk::Left && key <= Vk::Down) shift = (shift & state.ShotModifiers) ? Mod::Shift : 0;
    return true;
}

}  // namespace orvel
