/*
 * Translates key names to virtual-key codes and back, and modifier names to Mod bits. Letters and
 * digits map straight to their uppercase ASCII codes, Num and F keys are computed by offset, and
 * other names come from one table that KeyName also searches backwards. Every name comparison
 * ignores ASCII letter case.
 */
#include "ui/key_names.h"

#include <array>

#include "ui/keyboard.h"

namespace orvel {

namespace {

// Letters and digits use their uppercase ASCII values as codes; keypad digits start at 96, e.g.
// Num7 is 103.
constexpr uint16_t kDigit0 = 48, kLetterA = 65, kNum0 = 96;

struct NamedKey {
    std::string_view name;
    uint16_t key;
};

// KeyName consults this table only after the computed ranges, so its entries name codes outside
// them.
constexpr std::array<NamedKey, 32> kNamedKeys = {{
    {"Backspace", Vk::Backspace}, {"Enter", Vk::Enter},     {"Pause", Vk::Pause},
    {"Escape", Vk::Escape},       {"Space", Vk::Space},     {"PageUp", Vk::PageUp},
    {"PageDown", Vk::PageDown},   {"End", Vk::End},         {"Home", Vk::Home},
    {"Left", Vk::Left},           {"Up", Vk::Up},           {"Right", Vk::Right},
    {"Down", Vk::Down},           {"Decimal", 110},         {"Comma", Vk::Comma},
    {"Minus", Vk::Minus},         {"Slash", Vk::Slash},     {"Quote", Vk::Quote},
    {"Tab", 9},                   {"Insert", 45},           {"Delete", 46},
    {"Semicolon", 186},           {"Equals", 187},          {"Period", 190},
    {"Backquote", 192},           {"LeftBracket", 219},     {"Backslash", 220},
    {"RightBracket", 221},        {"Multiply", 106},        {"Add", 107},
    {"Subtract", 109},            {"Divide", 111},
}};

constexpr std::array<NamedKey, 3> kModifiers = {{{"Shift", Mod::Shift}, {"Alt", Mod::Alt}, {"Ctrl", Mod::Ctrl}}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <size_t N>
std::optional<uint16_t> Lookup(const std::array<NamedKey, N>& table, std::string_view name) {
    for (const NamedKey& k : table)
        if (SameKeyName(k.name, name)) return k.key;
    return std::nullopt;
}

// "Num0".."Num9" and "F1".."F12".
std::optional<uint16_t> NumberedKey(std::string_view name) {
    if (name.size() == 4 && SameKeyName(name.substr(0, 3), "Num") && name[3] >= '0' && name[3] <= '9')
        return static_cast<uint16_t>(kNum0 + (name[3] - '0'));
    // A leading zero is refused, so F01 is not F1; two or three characters allow F1 through F12,
    // e.g. F12 gives n = 12 and code F1 + 11.
    if (name.size() < 2 || name.size() > 3 || Upper(name[0]) != 'F' || name[1] == '0') return std::nullopt;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    return static_cast<uint16_t>(Vk::F1 + n - 1);
}

}  // namespace

bool SameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::optional<uint16_t> KeyByName(std::string_view name) {
    // A one-character name is only a letter or digit; punctuation must be spelled out, e.g. Comma.
    if (name.size() == 1) {
        char c = Upper(name[0]);
        if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterA + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<uint16_t>(kDigit0 + (c - '0'));
        return std::nullopt;
    }
    if (auto key = Lookup(kNamedKeys, name)) return key;
    return NumberedKey(name);
}

std::string KeyName(uint16_t key) {
    // Codes 48..57 and 65..90 print as their own character, which KeyByName reads back.
    if ((key >= kDigit0 && key <= kDigit0 + 9) || (key >= kLetterA && key < kLetterA + 26))
        return std::string(1, static_cast<char>(key));
    if (key >= kNum0 && key <= kNum0 + 9) return "Num" + std::to_string(key - kNum0);
    if (key >= Vk::F1 && key < Vk::F1 + 12) return "F" + std::to_string(key - Vk::F1 + 1);
    for (const NamedKey& k : kNamedKeys)
        if (k.key == key) return std::string(k.name);
    // KeyByName does not accept this form, so an unnamed code does not round-trip.
    return "vk:" + std::to_string(key);
}

std::optional<uint8_t> ModifierByName(std::string_view name) {
    auto bit = Lookup(kModifiers, name);
    if (!bit) return std::nullopt;
    return static_cast<uint8_t>(*bit);
}

}  // namespace orvel
