#include "web/web_keys.h"

#include <array>
#include <utility>

#include "ui/keyboard.h"

namespace orvel {

namespace {

// Keys by place whose code does not follow from a range.
constexpr std::array<std::pair<std::string_view, uint16_t>, 40> kNamedCodes = {{
    {"Backspace", 8},      {"Tab", 9},            {"NumpadClear", 12},   {"Enter", 13},
    {"NumpadEnter", 13},   {"ShiftLeft", 16},     {"ShiftRight", 16},    {"ControlLeft", 17},
    {"ControlRight", 17},  {"AltLeft", 18},       {"AltRight", 18},      {"Pause", 19},
    {"CapsLock", 20},      {"Escape", 27},        {"Space", 32},         {"PageUp", 33},
    {"PageDown", 34},      {"End", 35},           {"Home", 36},          {"ArrowLeft", 37},
    {"ArrowUp", 38},       {"ArrowRight", 39},    {"ArrowDown", 40},     {"Insert", 45},
    {"Delete", 46},        {"NumpadMultiply", 106}, {"NumpadAdd", 107},  {"NumpadSubtract", 109},
    {"NumpadDivide", 111}, {"Semicolon", 186},    {"Equal", 187},        {"Comma", 188},
    {"Minus", 189},        {"Period", 190},       {"Slash", 191},        {"Backquote", 192},
    {"BracketLeft", 219},  {"Backslash", 220},    {"BracketRight", 221}, {"Quote", 222},
}};

// Keypad 0..9 and the point: with Num Lock on their own codes, with it off the
// navigation keys printed beside the digits.
constexpr std::array<std::string_view, 11> kKeypad = {"Numpad0", "Numpad1", "Numpad2", "Numpad3",
                                                      "Numpad4", "Numpad5", "Numpad6", "Numpad7",
                                                      "Numpad8", "Numpad9", "NumpadDecimal"};
constexpr std::array<uint16_t, 11> kKeypadNumLock = {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 110};
constexpr std::array<uint16_t, 11> kKeypadNavigation = {45, 35, 40, 34, 37, 12, 39, 36, 38, 33, 46};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The one character `key` types, or 0 when it names a key ("Enter", "Dead").
char SingleCharacter(std::string_view key) { return key.size() == 1 ? key[0] : 0; }

}  // namespace

uint16_t WebVirtualKey(std::string_view code, std::string_view key) {
    // 1. The digit row by place.
    if (code.size() == 6 && StartsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<uint16_t>(code[5]);
    // 2. Letters by the letter on the key.
    char c = SingleCharacter(key);
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>('A' + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c);
    // 3. Function keys F1..F12.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[1] - '0';
        if (key.size() == 3) n = key[2] >= '0' && key[2] <= '9' ? n * 10 + (key[2] - '0') : 0;
        if (n >= 1 && n <= 12) return static_cast<uint16_t>(111 + n);
    }
    // 4. The keypad: Num Lock shows in what the key types.
    for (size_t i = 0; i < kKeypad.size(); ++i)
        if (code == kKeypad[i]) {
            bool numLock = (c >= '0' && c <= '9') || c == '.' || c == ',';
            return numLock ? kKeypadNumLock[i] : kKeypadNavigation[i];
        }
    // 5. Named keys and punctuation by place.
    for (const auto& [name, vk] : kNamedCodes)
        if (code == name) return vk;
    // 6. A letter place on a layout whose keys carry no Latin letters.
    if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<uint16_t>(code[3]);
    return 0;
}

uint8_t WebModifierBits(bool shift, bool alt, bool ctrl) {
    uint8_t bits = 0;
    if (shift) bits |= Mod::Shift;
    if (alt) bits |= Mod::Alt;
    if (ctrl) bits |= Mod::Ctrl;
    return bits;
}

bool WebKeyLeftToBrowser(uint16_t virtualKey, bool ctrl) {
    if (virtualKey == 0 || virtualKey == 122 || virtualKey == 123) return true;
    return ctrl && virtualKey >= 'A' && virtualKey <= 'Z';
}

}  // namespace orvel
