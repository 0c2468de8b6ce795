#include "sdl/keys.h"

#include <array>
#include <utility>

#include "ui/keyboard.h"

namespace orvel {

namespace {

// Keys whose code does not follow from a character range.
constexpr std::array<std::pair<SDL_Keycode, uint16_t>, 40> kNamedKeys = {{
    {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},          {SDLK_CLEAR, 12},       {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},  {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},     {SDLK_LALT, 18},        {SDLK_RALT, 18},        {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},  {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},       {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},  {SDLK_END, 35},         {SDLK_HOME, 36},        {SDLK_LEFT, 37},
    {SDLK_UP, 38},        {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},        {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},
    {SDLK_KP_DIVIDE, 111}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},    {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
}};

// Keypad 0..9 and the decimal point: with Num Lock on, their own codes; with it
// off, the navigation keys printed beside the digits.
constexpr std::array<SDL_Keycode, 11> kKeypad = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3,
                                                  SDLK_KP_4, SDLK_KP_5, SDLK_KP_6, SDLK_KP_7,
                                                  SDLK_KP_8, SDLK_KP_9, SDLK_KP_PERIOD};
constexpr std::array<uint16_t, 11> kKeypadNumLock = {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 110};
constexpr std::array<uint16_t, 11> kKeypadNavigation = {45, 35, 40, 34, 37, 12, 39, 36, 38, 33, 46};

}  // namespace

uint16_t VirtualKey(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod) {
    // 1. The digit row by position: 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    // 2. Letters by the letter on the key.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>('A' + (sym - SDLK_a));
    // 3. Function keys.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint16_t>(112 + (sym - SDLK_F1));
    // 4. The keypad.
    for (size_t i = 0; i < kKeypad.size(); ++i)
        if (sym == kKeypad[i]) return (mod & KMOD_NUM) ? kKeypadNumLock[i] : kKeypadNavigation[i];
    // 5. Named keys and punctuation.
    for (const auto& [key, code] : kNamedKeys)
        if (sym == key) return code;
    // 6. A letter position on a layout whose keys carry no Latin letters.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    return 0;
}

uint8_t ModifierBits(uint16_t mod) {
    uint8_t bits = 0;
    if (mod & KMOD_SHIFT) bits |= Mod::Shift;
    if (mod & KMOD_ALT) bits |= Mod::Alt;
    if (mod & KMOD_CTRL) bits |= Mod::Ctrl;
    return bits;
}

}  // namespace orvel
