// SDL key events as the Windows virtual-key codes and modifier bits the game's
// key handler understands.
#pragma once
#include <SDL_keyboard.h>

#include <cstdint>

namespace orvel {

// The virtual-key code of a pressed key (1..254), or 0 for a key the game has no
// code for. `mod` matters only for the keypad, which gives navigation keys while
// Num Lock is off. The digit row is read by position (so it gives digits on every
// layout), letters by the letter on the key with the position as a fallback for
// layouts without Latin letters.
uint16_t VirtualKey(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod);

// The held modifiers as the game's bits: Shift 1, Alt 2, Ctrl 4.
uint8_t ModifierBits(uint16_t mod);

}  // namespace orvel
