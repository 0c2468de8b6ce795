/*
 * Turns script key names into KeyPress values and characters into key numbers for typing. ParseKey
 * peels modifier names off up to each '+', ORs their bits, and hands the rest to KeyOf, which
 * accepts vk:N or a name from the game's key table.
 */
#include "keys.h"

#include "fields.h"
#include "ui/key_names.h"
#include "ui/keyboard.h"

namespace orvel::sim {

namespace {

constexpr uint16_t kDigit0 = 48, kLetterA = 65;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// vk:N, or a name the game knows (src/ui/key_names.h).
std::optional<uint16_t> KeyOf(std::string_view name) {
    // Requiring more than three characters sends a bare "vk:" to KeyByName; N goes through
    // ParseInteger, so "vk:0x41" gives 65.
    if (name.size() > 3 && SameKeyName(name.substr(0, 3), "vk:")) {
        auto n = ParseInteger(name.substr(3));
        if (!n || *n < 0 || *n > 0xFFFF) return std::nullopt;
        return static_cast<uint16_t>(*n);
    }
    return KeyByName(name);
}

}  // namespace

std::optional<KeyPress> ParseKey(std::string_view text) {
    KeyPress press;
    size_t plus;
    // Every '+' splits, so "Shift+Ctrl+F3" ORs two modifier bits and leaves "F3"; a repeated
    // modifier sets the same bit again.
    while ((plus = text.find('+')) != std::string_view::npos) {
        auto bit = ModifierByName(text.substr(0, plus));
        if (!bit) return std::nullopt;
        press.shift |= *bit;
        text.remove_prefix(plus + 1);
    }
    auto key = KeyOf(text);
    if (!key) return std::nullopt;
    press.key = *key;
    return press;
}

std::optional<uint16_t> KeyForChar(char c) {
    c = Upper(c);
    // 'b' becomes 'B' and maps to 66; '7' maps to 48+7 = 55; any other character gives nothing.
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterA + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(kDigit0 + (c - '0'));
    if (c == ' ') return Vk::Space;
    return std::nullopt;
}

}  // namespace orvel::sim
