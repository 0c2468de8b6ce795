/*
 * Checks WebVirtualKey, which turns a browser key event's code (the key's place) and key (its
 * text) into the game's key numbers. Also checks WebKeyLeftToBrowser, which decides whether the
 * page lets the browser handle a key, and WebModifierBits.
 */
#include "web/web_keys.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

// The browser's key events give the codes the SDL host gives for the same keys.
TEST(WebVirtualKey, MapsTheBrowsersKeysToTheGamesCodes) {
    struct Case {
        const char* what;
        const char* code;
        const char* key;
        uint16_t expected;
    };
    // Letters come from the key text when it is a Latin letter, so KeyA typing "q" gives 81;
    // otherwise they come from the place, so Cyrillic gives 65. The digit row always goes by
    // place. Keypad keys use the text to tell whether Num Lock is on. Keys the game has no number
    // for, such as F13, give 0.
    const Case cases[] = {
        {"letter a", "KeyA", "a", 65},
        {"letter with Shift", "KeyM", "M", 77},
        {"AZERTY: the letter on the key counts", "KeyA", "q", 81},
        {"Cyrillic layout: the key's place", "KeyA", "\xd1\x84", 65},
        {"digit 1", "Digit1", "1", 49},
        {"AZERTY digit row gives digits", "Digit1", "&", 49},
        {"digit 0 with Shift", "Digit0", ")", 48},
        {"Enter", "Enter", "Enter", 13},
        {"keypad Enter", "NumpadEnter", "Enter", 13},
        {"Escape", "Escape", "Escape", 27},
        {"Space", "Space", " ", 32},
        {"Backspace", "Backspace", "Backspace", 8},
        {"Pause", "Pause", "Pause", 19},
        {"Page Up", "PageUp", "PageUp", 33},
        {"arrows", "ArrowLeft", "ArrowLeft", 37},
        {"arrow down", "ArrowDown", "ArrowDown", 40},
        {"F1", "F1", "F1", 112},
        {"F10", "F10", "F10", 121},
        {"F12", "F12", "F12", 123},
        {"F13 has no code", "F13", "F13", 0},
        {"keypad 4 with Num Lock", "Numpad4", "4", 100},
        {"keypad 4 without Num Lock is Left", "Numpad4", "ArrowLeft", 37},
        {"keypad point with Num Lock", "NumpadDecimal", ".", 110},
        {"keypad point (comma locale)", "NumpadDecimal", ",", 110},
        {"keypad point without Num Lock is Delete", "NumpadDecimal", "Delete", 46},
        {"keypad 5 without Num Lock is Clear", "Numpad5", "Clear", 12},
        {"keypad plus", "NumpadAdd", "+", 107},
        {"Shift", "ShiftLeft", "Shift", 16},
        {"Ctrl", "ControlRight", "Control", 17},
        {"Alt", "AltLeft", "Alt", 18},
        {"comma", "Comma", ",", 188},
        {"minus", "Minus", "-", 189},
        {"quote with Shift", "Quote", "\"", 222},
        {"slash", "Slash", "/", 191},
        {"dead key on its place", "BracketLeft", "Dead", 219},
        {"unknown key", "Lang1", "HangulMode", 0},
        {"empty event", "", "", 0},
    };
    // Each case is labelled with its description so a failure names the key.
    for (const Case& c : cases) EXPECT_EQ(WebVirtualKey(c.code, c.key), c.expected) << c.what;
}

// The browser keeps keys with no game number, F11 and Ctrl+R. Space, Down, Enter and Ctrl+Down go
// to the game.
TEST(WebVirtualKey, LeavesTheBrowsersOwnKeysAlone) {
    EXPECT_TRUE(WebKeyLeftToBrowser(0, false)) << "a key the game has no code for";
    EXPECT_TRUE(WebKeyLeftToBrowser(122, false)) << "F11";
    EXPECT_TRUE(WebKeyLeftToBrowser('R', true)) << "Ctrl+R reloads";
    EXPECT_FALSE(WebKeyLeftToBrowser(32, false)) << "Space does not scroll";
    EXPECT_FALSE(WebKeyLeftToBrowser(40, false)) << "Down does not scroll";
    EXPECT_FALSE(WebKeyLeftToBrowser(13, false)) << "Enter";
    EXPECT_FALSE(WebKeyLeftToBrowser(40, true)) << "Ctrl+Down";
    // All three flags give 7; the second flag alone gives bit value 2.
    EXPECT_EQ(WebModifierBits(true, true, true), 7);
    EXPECT_EQ(WebModifierBits(false, true, false), 2);
}

}  // namespace
}  // namespace orvel
