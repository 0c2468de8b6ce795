// The browser's keyboard events as the virtual-key codes the game understands,
// the same codes the SDL host gives for the same keys. Plain C++ (the web host
// passes the DOM event's fields in), so the table is tested natively too.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

// `code` is KeyboardEvent.code (the key's place: "KeyA", "Digit1", "Numpad4"),
// `key` is KeyboardEvent.key (what it types: "a", "ArrowLeft", "4"). Returns 0 for
// a key the game has no code for.
//  - The digit row by place, letters by the letter on the key (a place when the
//    layout has no Latin letter there), F1..F12.
//  - The keypad: with Num Lock on (the key types a digit or a point) its own
//    codes, else the navigation keys printed beside the digits.
//  - Punctuation by place on a US keyboard (Semicolon 186 ... Quote 222).
uint16_t WebVirtualKey(std::string_view code, std::string_view key);

// Mod bits (ui/keyboard.h) of the event's modifier flags.
uint8_t WebModifierBits(bool shift, bool alt, bool ctrl);

// Keys the page leaves to the browser: F11 (its own full screen), F12 (its tools)
// and Ctrl with a letter (reload, new tab, copy). Everything else the game maps
// is the game's: arrows and Space never scroll the page.
bool WebKeyLeftToBrowser(uint16_t virtualKey, bool ctrl);

}  // namespace orvel
