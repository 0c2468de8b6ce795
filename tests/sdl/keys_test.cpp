/*
 * Checks VirtualKey, which turns an SDL key event's keycode, scancode and modifier state into the
 * game's 16-bit key codes, and ModifierBits, which packs modifier state into three bits. The table
 * shows the order of choice. A Latin letter keycode decides first, so an AZERTY key marked q gives
 * Q's code. A non-Latin letter, or a symbol on the digit row, falls back to the key's physical
 * place. Keypad keys depend on Num Lock, and keys outside the game's set give 0.
 */
#include "sdl/keys.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

// One row of the table: the event fields VirtualKey takes, the code it must return, and a label
// streamed on failure so a broken row can be named.
struct KeyCase {
    const char* what;
    // The keycode follows the active layout, so one physical key can carry different sym values;
    // the Cyrillic row passes a raw number outside SDL's named constants.
    SDL_Keycode sym;
    // The scancode names the physical key position, the same under every layout.
    SDL_Scancode scancode;
    // SDL KMOD_ flags; in this table only KMOD_NUM changes a result, for the keypad digit and
    // point rows, while the Shift, Ctrl and Alt rows expect the same code as without them.
    uint16_t mod;
    // 0 is the result for keys outside the game's set, as the F13, volume and unknown rows show.
    uint16_t expected;
};

// The AZERTY digit rows give digit codes although their keycodes are symbols, yet SDLK_MINUS on
// the real minus key still gives 189: the scancode of the digit row wins over a symbol keycode.
TEST(VirtualKey, MapsKeysToTheGamesCodes) {
    const KeyCase cases[] = {
        {"letter a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65},
        {"letter z", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, 90},
        {"letter with Shift held", SDLK_m, SDL_SCANCODE_M, KMOD_LSHIFT, 77},
        {"AZERTY: the letter on the key counts", SDLK_q, SDL_SCANCODE_A, KMOD_NONE, 81},
        {"Cyrillic layout: the key's place", 0x444, SDL_SCANCODE_A, KMOD_NONE, 65},
        {"digit 1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, 49},
        {"digit 0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48},
        {"AZERTY digit row gives digits", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, 49},
        {"AZERTY 6 is not minus", SDLK_MINUS, SDL_SCANCODE_6, KMOD_NONE, 54},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13},
        {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, 19},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32},
        {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 34},
        {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, 35},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, 36},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 38},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 39},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, 45},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 46},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112},
        {"F9", SDLK_F9, SDL_SCANCODE_F9, KMOD_NONE, 120},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123},
        {"keypad 0, Num Lock on", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 96},
        {"keypad 9, Num Lock on", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, 105},
        {"keypad point, Num Lock on", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110},
        {"keypad 8, Num Lock off: Up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 38},
        {"keypad 1, Num Lock off: End", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, 35},
        {"keypad 5, Num Lock off: Clear", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 12},
        {"keypad 0, Num Lock off: Insert", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, 45},
        {"keypad point, Num Lock off: Delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 46},
        {"keypad multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, 106},
        {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 107},
        {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE, 109},
        {"keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 111},
        {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186},
        {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, 187},
        {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, 188},
        {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, 189},
        {"period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_NONE, 190},
        {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_NONE, 191},
        {"backquote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_NONE, 192},
        {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 219},
        {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KMOD_NONE, 220},
        {"right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, 221},
        {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222},
        {"left Shift itself", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16},
        {"right Ctrl itself", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17},
        {"left Alt itself", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 18},
        {"F13: no code", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, 0},
        {"volume key: no code", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE, 0},
        {"unknown key: no code", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, 0},
    };
    // EXPECT_EQ does not stop the loop, so every row is checked after a failure and its label says
    // which one broke.
    for (const KeyCase& c : cases) EXPECT_EQ(VirtualKey(c.sym, c.scancode, c.mod), c.expected) << c.what;
}

// Either Shift adds 1, either Alt adds 2 and either Ctrl adds 4; left Ctrl with right Shift gives
// 4 + 1 = 5.
TEST(ModifierBits, ShiftAltCtrlOnly) {
    EXPECT_EQ(ModifierBits(KMOD_NONE), 0);
    EXPECT_EQ(ModifierBits(KMOD_LSHIFT), 1);
    EXPECT_EQ(ModifierBits(KMOD_RSHIFT), 1);
    EXPECT_EQ(ModifierBits(KMOD_RALT), 2);
    EXPECT_EQ(ModifierBits(KMOD_LCTRL), 4);
    EXPECT_EQ(ModifierBits(KMOD_LCTRL | KMOD_RSHIFT), 5);
    // Num Lock, Caps Lock and GUI add nothing.
    EXPECT_EQ(ModifierBits(KMOD_NUM | KMOD_CAPS | KMOD_GUI), 0);
    // All 16 bits set still gives 7, so no other flag leaks into the result.
    EXPECT_EQ(ModifierBits(0xFFFF), 7);
}

}  // namespace
}  // namespace orvel
