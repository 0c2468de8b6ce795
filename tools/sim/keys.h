// Key names of orvel-sim scripts and the key-down events they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvel::sim {

struct KeyPress {
    uint16_t key = 0;   // virtual-key number
    uint8_t shift = 0;  // Mod bits: Shift 1, Alt 2, Ctrl 4
};

// "Enter", "Shift+Ctrl+F3", "vk:65": an optional chain of Shift+, Alt+, Ctrl+ and
// one key name or vk:N (N 0..65535). Names match in any letter case. Nothing for
// an unknown name or a malformed key.
std::optional<KeyPress> ParseKey(std::string_view text);

// The key `type` presses for one character: A-Z (either case), 0-9 and space.
std::optional<uint16_t> KeyForChar(char c);

}  // namespace orvel::sim
