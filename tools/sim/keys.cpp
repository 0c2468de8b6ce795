#include "keys.h"

#include <array>

#include "fields.h"
#include "ui/keyboard.h"

namespace orvel::sim {

namespace {

constexpr uint16_t kDigit0 = 48, kLetterA = 65, kNum0 = 96, kDecimal = 110;

struct NamedKey {
    std::string_view name;
    uint16_t key;
};

constexpr std::array<NamedKey, 18> kNamedKeys = {{
    {"Backspace", Vk::Backspace}, {"Enter", Vk::Enter},     {"Pause", Vk::Pause},
    {"Escape", Vk::Escape},       {"Space", Vk::Space},     {"PageUp", Vk::PageUp},
    {"PageDown", Vk::PageDown},   {"End", Vk::End},         {"Home", Vk::Home},
    {"Left", Vk::Left},           {"Up", Vk::Up},           {"Right", Vk::Right},
    {"Down", Vk::Down},           {"Decimal", kDecimal},    {"Comma", Vk::Comma},
    {"Minus", Vk::Minus},         {"Slash", Vk::Slash},     {"Quote", Vk::Quote},
}};

constexpr std::array<NamedKey, 3> kModifiers = {{{"Shift", Mod::Shift}, {"Alt", Mod::Alt}, {"Ctrl", Mod::Ctrl}}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

template <size_t N>
std::optional<uint16_t> Lookup(const std::array<NamedKey, N>& table, std::string_view name) {
    for (const NamedKey& k : table)
        if (SameName(k.name, name)) return k.key;
    return std::nullopt;
}

// "Num0".."Num9" and "F1".."F12".
std::optional<uint16_t> NumberedKey(std::string_view name) {
    if (name.size() == 4 && SameName(name.substr(0, 3), "Num") && name[3] >= '0' && name[3] <= '9')
        return static_cast<uint16_t>(kNum0 + (name[3] - '0'));
    if (name.size() < 2 || Upper(name[0]) != 'F' || name[1] == '0') return std::nullopt;
    auto n = ParseInteger(name.substr(1));
    if (!n || *n < 1 || *n > 12) return std::nullopt;
    return static_cast<uint16_t>(Vk::F1 + *n - 1);
}

std::optional<uint16_t> KeyByName(std::string_view name) {
    if (name.size() > 3 && SameName(name.substr(0, 3), "vk:")) {
        auto n = ParseInteger(name.substr(3));
        if (!n || *n < 0 || *n > 0xFFFF) return std::nullopt;
        return static_cast<uint16_t>(*n);
    }
    if (name.size() == 1 && name[0] != ' ') return KeyForChar(name[0]);
    if (auto key = Lookup(kNamedKeys, name)) return key;
    return NumberedKey(name);
}

}  // namespace

std::optional<KeyPress> ParseKey(std::string_view text) {
    KeyPress press;
    size_t plus;
    while ((plus = text.find('+')) != std::string_view::npos) {
        auto bit = Lookup(kModifiers, text.substr(0, plus));
        if (!bit) return std::nullopt;
        press.shift |= static_cast<uint8_t>(*bit);
        text.remove_prefix(plus + 1);
    }
    auto key = KeyByName(text);
    if (!key) return std::nullopt;
    press.key = *key;
    return press;
}

std::optional<uint16_t> KeyForChar(char c) {
    c = Upper(c);
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterA + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(kDigit0 + (c - '0'));
    if (c == ' ') return Vk::Space;
    return std::nullopt;
}

}  // namespace orvel::sim
