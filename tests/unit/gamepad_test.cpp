/*
 * Tests how pad buttons and the left stick become keyboard keys (a key code plus a Shift modifier)
 * and what those keys then do in the game. PadGame pairs a fixture world with a GamepadInput. Its
 * Press feeds the pad, keeps only the keys PadKeyApplies allows on the current screen, and hands
 * them to HandleKeyDown. A Snapshot taken before each press, edited by the case's expected change,
 * must equal the one taken after. Times passed to Press, MoveAxis and Repeat are milliseconds on
 * an unsigned clock. The rumble tests must call WatchHero before changing health and RumbleForHero
 * after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/main_window.h"
#include "input/gamepad.h"
#include "input/gamepad_settings.h"
#include "input/rumble.h"
#include "menu_fixture.h"
#include "play_fixture.h"
#include "ui/keyboard.h"

namespace orvel {
namespace {

using test::MenuWorld;
using test::PlayWorld;
using Keys = std::vector<PadKey>;

// The shifted Right is what the pad sends for Right while X is held; the plain one is a step.
constexpr PadKey kRight{Vk::Right, 0}, kShiftRight{Vk::Right, Mod::Shift};

// The parts of the game a pad button can change, compared as a whole.
struct Snapshot {
    // The defaulted == compares every field, so a case that names no change asserts that nothing
    // moved.
    int screen, cursor, pause, x, y, bomb, page;
    std::string text;
    bool closing;
    bool operator==(const Snapshot&) const = default;
};

// closeRequested lives on the host, not in GameState, and is how Escape on the main menu shows up.
Snapshot Take(const GameState& s, const HeadlessHost& host) {
    return Snapshot{s.Screen, s.MenuCursor, s.PauseState, s.PlayerX, s.PlayerY, s.BombX, s.PageIndex,
                    s.EntryText, host.closeRequested};
}

// Lets gtest print both snapshots in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "screen " << s.screen << " cursor " << s.cursor << " pause " << s.pause << " at " << s.x << ","
               << s.y << " bomb " << s.bomb << " page " << s.page << " text \"" << s.text << "\" closing "
               << s.closing;
}

// A game on one screen, ready for pad presses as the hosts send them.
struct PadGame {
    std::shared_ptr<test::World> world;  // keeps the fixture's own type for its end
    // Held-button state persists between calls on the same PadGame, so each case builds a fresh
    // game.
    GamepadInput pad;

    GameState& s() { return world->s; }
    // One press and release of `button`; the keys the game took.
    Keys Press(PadButton button) {
        // `keys` gets everything the pad emitted; `taken` only what the screen accepts, which is
        // what the cases compare.
        Keys keys, taken;
        // Pressing and releasing at time 0 leaves no direction held, so no repeat can be due
        // afterwards.
        pad.Press(button, 0, keys);
        pad.Release(button, 0);
        for (PadKey k : keys) {
            // The screen is read again for each key, so a key that changes screens decides how the
            // following keys are filtered.
            if (!PadKeyApplies(k, s().Screen)) continue;
            taken.push_back(k);
            try {
                HandleKeyDown(s(), k.key, k.shift);
            } catch (const std::exception&) {  // a picture the test directory lacks
            }
        }
        return taken;
    }
};

// With the cursor on item 2, Enter opens code entry, Up gives 1 and Down gives 3.
PadGame MainMenu() {
    auto w = std::make_shared<MenuWorld>(ScreenId::MainMenu);
    w->s.MenuCursor = 2;  // ENTER CODE
    return PadGame{std::move(w), GamepadInput()};
}

// F1 opens a paged screen, and page 3 leaves room to step both ways, so LB gives 2 and RB gives 4.
PadGame Story() {
    auto w = std::make_shared<MenuWorld>(ScreenId::MainMenu);
    w->Key(Vk::F1);
    w->s.PageIndex = 3;
    return PadGame{std::move(w), GamepadInput()};
}

PadGame Play() {
    auto w = std::make_shared<PlayWorld>();
    // Without the bomb flag, Y would send its key but place nothing; with it the bomb lands at the
    // hero's x, 10.
    w->s.GameFlags |= Flag::Bomb;
    return PadGame{std::move(w), GamepadInput()};
}

PadGame CodeEntry() {
    auto w = std::make_shared<MenuWorld>(ScreenId::MainMenu);
    // Starts from the main menu world so the entry screen's Escape has a menu to return to.
    SetScreen(w->s, ScreenId::CodeEntry);
    return PadGame{std::move(w), GamepadInput()};
}

TEST(Gamepad, EveryButtonOnMenuPlayAndEntryScreens) {
    using Change = std::function<void(Snapshot&)>;
    // One button pressed on one fresh screen, the keys expected to get through, and the edit that
    // turns the before-snapshot into the expected after.
    struct Case {
        const char* where;
        PadGame (*make)();
        PadButton button;
        Keys keys;  // what reaches the game
        Change change;
    };
    const Change none = [](Snapshot&) {};
    const Keys noKey;
    // X alone never sends a key. On code entry the arrows move a grid place kept in
    // PlayerX/PlayerY and wrap: from the start, Left gives x 10 and Up gives y 3, with the cursor
    // following the row. B and Back leave entry for screen 1 with the cursor on item 2.
    const Case cases[] = {
        {"menu", MainMenu, PadButton::A, {{Vk::Enter, 0}}, [](Snapshot& s) { s.screen = ScreenId::CodeEntry; }},
        {"menu", MainMenu, PadButton::B, {{Vk::Escape, 0}}, [](Snapshot& s) { s.closing = true; }},
        {"menu", MainMenu, PadButton::X, noKey, none},
        {"menu", MainMenu, PadButton::Y, {{Vk::B, 0}}, none},
        {"menu", MainMenu, PadButton::Start, {{Vk::P, 0}}, none},
        {"menu", MainMenu, PadButton::Back, {{Vk::Escape, 0}}, [](Snapshot& s) { s.closing = true; }},
        {"menu", MainMenu, PadButton::LB, {{Vk::PageUp, 0}}, none},
        {"menu", MainMenu, PadButton::RB, {{Vk::PageDown, 0}}, none},
        {"menu", MainMenu, PadButton::Up, {{Vk::Up, 0}}, [](Snapshot& s) { s.cursor = 1; }},
        {"menu", MainMenu, PadButton::Down, {{Vk::Down, 0}}, [](Snapshot& s) { s.cursor = 3; }},
        {"menu", MainMenu, PadButton::Left, {{Vk::Left, 0}}, none},
        {"menu", MainMenu, PadButton::Right, {{Vk::Right, 0}}, none},
        {"story", Story, PadButton::LB, {{Vk::PageUp, 0}}, [](Snapshot& s) { s.page = 2; }},
        {"story", Story, PadButton::RB, {{Vk::PageDown, 0}}, [](Snapshot& s) { s.page = 4; }},
        {"play", Play, PadButton::A, {{Vk::Enter, 0}}, none},
        {"play", Play, PadButton::B, {{Vk::Escape, 0}}, [](Snapshot& s) { s.pause = 2; s.cursor = 0; }},
        {"play", Play, PadButton::X, noKey, none},
        {"play", Play, PadButton::Y, {{Vk::B, 0}}, [](Snapshot& s) { s.bomb = 10; }},
        {"play", Play, PadButton::Start, {{Vk::P, 0}}, [](Snapshot& s) { s.pause = 1; }},
        {"play", Play, PadButton::Back, {{Vk::Escape, 0}}, [](Snapshot& s) { s.pause = 2; s.cursor = 0; }},
        {"play", Play, PadButton::LB, {{Vk::PageUp, 0}}, none},
        {"play", Play, PadButton::RB, {{Vk::PageDown, 0}}, none},
        {"play", Play, PadButton::Up, {{Vk::Up, 0}}, [](Snapshot& s) { s.y = 9; }},
        {"play", Play, PadButton::Down, {{Vk::Down, 0}}, [](Snapshot& s) { s.y = 11; }},
        {"play", Play, PadButton::Left, {{Vk::Left, 0}}, [](Snapshot& s) { s.x = 9; }},
        {"play", Play, PadButton::Right, {{Vk::Right, 0}}, [](Snapshot& s) { s.x = 11; }},
        {"entry", CodeEntry, PadButton::A, {{Vk::Enter, 0}}, [](Snapshot& s) { s.text = "1"; }},
        {"entry", CodeEntry, PadButton::B, {{Vk::Escape, 0}}, [](Snapshot& s) { s.screen = 1; s.cursor = 2; }},
        {"entry", CodeEntry, PadButton::X, noKey, none},
        {"entry", CodeEntry, PadButton::Y, noKey, none},      // a B would be typed
        {"entry", CodeEntry, PadButton::Start, noKey, none},  // a P would be typed
        {"entry", CodeEntry, PadButton::Back, {{Vk::Escape, 0}}, [](Snapshot& s) { s.screen = 1; s.cursor = 2; }},
        {"entry", CodeEntry, PadButton::LB, {{Vk::PageUp, 0}}, none},
        {"entry", CodeEntry, PadButton::RB, {{Vk::PageDown, 0}}, none},
        {"entry", CodeEntry, PadButton::Up, {{Vk::Up, 0}}, [](Snapshot& s) { s.y = 3; s.cursor = 6; }},
        {"entry", CodeEntry, PadButton::Down, {{Vk::Down, 0}}, [](Snapshot& s) { s.y = 1; s.cursor = 1; }},
        {"entry", CodeEntry, PadButton::Left, {{Vk::Left, 0}}, [](Snapshot& s) { s.x = 10; }},
        {"entry", CodeEntry, PadButton::Right, {{Vk::Right, 0}}, [](Snapshot& s) { s.x = 1; }},
    };
    for (const Case& c : cases) {
        PadGame game = c.make();
        Snapshot expected = Take(game.s(), game.world->host);
        c.change(expected);
        // kPadBindings is indexed by the button's enum value; its name labels the failure.
        std::string label = std::string(c.where) + " " + std::string(kPadBindings[size_t(c.button)].name);
        EXPECT_EQ(game.Press(c.button), c.keys) << label;
        EXPECT_EQ(Take(game.s(), game.world->host), expected) << label;
    }
}

// With the gun, Shift+Right fires into actor slot 255 and the hero stays at 10; without it the
// same key is a plain step to 11.
TEST(Gamepad, XWithADirectionShootsOnlyWithTheGun) {
    for (bool gun : {false, true}) {
        PadGame game = Play();
        if (gun) game.s().GameFlags |= Flag::Gun;
        Keys keys;
        // X only arms the shift and sends nothing by itself, so the single key comes from Right.
        game.pad.Press(PadButton::X, 0, keys);
        game.pad.Press(PadButton::Right, 0, keys);
        ASSERT_EQ(keys, Keys{kShiftRight});
        // Applied directly, without PadKeyApplies, to test the shifted key itself on the play
        // screen.
        HandleKeyDown(game.s(), keys[0].key, keys[0].shift);
        EXPECT_EQ(game.s().PlayerX, gun ? 10 : 11) << "gun " << gun;       // no gun: a step
        EXPECT_EQ(game.s().Actor[255].State != 0, gun) << "gun " << gun;  // the shot
    }
    // Without X the gun stays quiet and the hero walks.
    PadGame game = Play();
    // The gun is present, but without X, Right comes through unshifted and walks.
    game.s().GameFlags |= Flag::Gun;
    EXPECT_EQ(game.Press(PadButton::Right), Keys{kRight});
    EXPECT_EQ(game.s().PlayerX, 11);
    EXPECT_EQ(game.s().Actor[255].State, 0);
}

// Names match without regard to case. Unknown or empty names give nullopt, and "rightx" is not a
// name the axis lookup knows.
TEST(Gamepad, NamesOfButtonsAndAxes) {
    EXPECT_EQ(PadButtonByName("Start"), PadButton::Start);
    EXPECT_EQ(PadButtonByName("lb"), PadButton::LB);
    EXPECT_EQ(PadButtonByName("RIGHT"), PadButton::Right);
    EXPECT_EQ(PadButtonByName("z"), std::nullopt);
    EXPECT_EQ(PadButtonByName(""), std::nullopt);
    EXPECT_EQ(PadAxisByName("LeftY"), PadAxis::LeftY);
    EXPECT_EQ(PadAxisByName("rightx"), std::nullopt);
}

// A stick moved through `values` one after the other; the keys each move gives.
std::vector<Keys> Stick(PadAxis axis, std::initializer_list<int32_t> values, int32_t deadZone = 8000) {
    // A fresh pad per call, with every move at time 0, so only the axis values decide the keys.
    GamepadInput pad(deadZone);
    std::vector<Keys> out;
    for (int32_t v : values) {
        Keys keys;
        pad.MoveAxis(axis, v, 0, keys);
        out.push_back(keys);
    }
    return out;
}

// A stick sends its key only when it goes strictly past the dead zone (8001, not 8000). It lets go
// only at half the dead zone or less (4000 releases, 4001 holds), and it sends nothing while held.
// Crossing straight to the other side sends the opposite key at once. Values are clamped to the
// 16-bit stick range, and the dead zone to 32767, which no value can pass.
TEST(Gamepad, StickDeadZoneAndHysteresis) {
    const Keys none, right{kRight}, left{{Vk::Left, 0}}, up{{Vk::Up, 0}}, down{{Vk::Down, 0}};
    struct Case {
        const char* what;
        PadAxis axis;
        std::initializer_list<int32_t> values;
        int32_t deadZone;
        std::vector<Keys> keys;
    };
    const Case cases[] = {
        {"inside the dead zone", PadAxis::LeftX, {8000, -8000, 0}, 8000, {none, none, none}},
        {"past it", PadAxis::LeftX, {8001, 32767}, 8000, {right, none}},
        {"back to half is still held", PadAxis::LeftX, {9000, 4001, 9000}, 8000, {right, none, none}},
        {"half lets go", PadAxis::LeftX, {9000, 4000, 9000}, 8000, {right, none, right}},
        {"to the other side at once", PadAxis::LeftX, {20000, -20000, -32768}, 8000, {right, left, none}},
        {"the other side inside the dead zone lets go", PadAxis::LeftX, {20000, -100, 20000}, 8000,
         {right, none, right}},
        {"up is negative", PadAxis::LeftY, {-30000, 0, 30000}, 8000, {up, none, down}},
        {"dead zone 0", PadAxis::LeftX, {1, 0, -1}, 0, {right, none, left}},
        {"out-of-range values are clamped", PadAxis::LeftX, {-99999, 99999}, 8000, {left, right}},
        {"a dead zone past the stick's travel is clamped", PadAxis::LeftX, {32767}, 50000, {none}},
    };
    // The list of key lists from Stick must match move for move.
    for (const Case& c : cases) EXPECT_EQ(Stick(c.axis, c.values, c.deadZone), c.keys) << c.what;
}

// The d-pad and the stick share one held Right. The stick adds no key while the d-pad holds it,
// and it sends Right again only after going back inside the dead zone.
TEST(Gamepad, TheStickAndTheDPadAreOneDirection) {
    GamepadInput pad;
    Keys keys;
    pad.Press(PadButton::Right, 0, keys);
    pad.MoveAxis(PadAxis::LeftX, 30000, 10, keys);  // already held: no second key
    pad.Release(PadButton::Right, 20);
    pad.MoveAxis(PadAxis::LeftX, 0, 30, keys);
    pad.MoveAxis(PadAxis::LeftX, 30000, 40, keys);
    EXPECT_EQ(keys, (Keys{kRight, kRight}));
}

// The keys of `pad` repeated at each of `times`, one list per time.
std::vector<size_t> RepeatCounts(GamepadInput& pad, std::initializer_list<uint32_t> times) {
    // Repeat adds every repeat due up to `t`; only how many per call is kept.
    std::vector<size_t> counts;
    for (uint32_t t : times) {
        Keys keys;
        pad.Repeat(t, keys);
        counts.push_back(keys.size());
    }
    return counts;
}

// Pressed at 1000, the first repeat is due at 1500, then every 1000/30 ms: 1533.3 rounds up to
// 1534, which is why 1533 gives 0. At 1600 the next is due at 1633.3, hence a wait of 34. From
// 1600 to 1800 is 6 periods, and 2200 to 2500 is 9.
TEST(Gamepad, AHeldDirectionRepeatsLikeAHeldKey) {
    // 1. 500 ms to the first repeat, then 30 a second: due at 500, 534, 567, 600, ...
    GamepadInput pad;
    Keys keys;
    pad.Press(PadButton::Right, 1000, keys);
    EXPECT_EQ(pad.RepeatWaitMs(1000), 500);
    // Each call counts only repeats newly due since the last call.
    EXPECT_EQ(RepeatCounts(pad, {1499, 1500, 1533, 1534, 1567, 1600}), (std::vector<size_t>{0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(pad.RepeatWaitMs(1600), 34);
    EXPECT_EQ(RepeatCounts(pad, {1800, 2000, 2200, 2500}), (std::vector<size_t>{6, 6, 6, 9}));  // 31 in 1.5 s
    // 2. A late host gets a short burst, then the rhythm goes on.
    EXPECT_EQ(RepeatCounts(pad, {60000, 60020, 60034}), (std::vector<size_t>{kPadMaxRepeatBurst, 0, 1}));
    // 3. Repeats carry X; letting go stops them.
    pad.Press(PadButton::X, 60034, keys);
    keys.clear();
    // After the burst at 60000 the next repeats fall at 60033.3 and 60066.7, plus 60100, but 60034
    // already used the first one, leaving 2, both now shifted.
    pad.Repeat(60100, keys);
    EXPECT_EQ(keys, (Keys{kShiftRight, kShiftRight}));
    pad.Release(PadButton::Right, 60100);
    // -1 means no repeat is pending.
    EXPECT_EQ(pad.RepeatWaitMs(60100), -1);
    EXPECT_EQ(RepeatCounts(pad, {70000}), (std::vector<size_t>{0}));
}

// Only the direction pressed last repeats. Its time is counted from its own press, so Left at
// start + 100 is first due at start + 600, which has wrapped past zero to 344.
TEST(Gamepad, TheDirectionPressedLastRepeatsAndTheClockMayWrap) {
    GamepadInput pad;
    Keys keys;
    uint32_t start = 0xFFFFFF00u;  // 256 ms before the host clock wraps
    pad.Press(PadButton::Up, start, keys);
    pad.MoveAxis(PadAxis::LeftX, -30000, start + 100, keys);  // Left, pressed later
    keys.clear();
    // Up, pressed earlier and still held, sends no repeat of its own.
    pad.Repeat(start + 600, keys);
    EXPECT_EQ(keys, (Keys{{Vk::Left, 0}}));
    // Letting go of the repeating direction stops the repeat, although Up is held.
    pad.MoveAxis(PadAxis::LeftX, 0, start + 700, keys);
    EXPECT_EQ(pad.RepeatWaitMs(start + 700), -1);
    // A pad taken away lets go of everything, silently.
    pad.Press(PadButton::Down, start + 800, keys);
    // ReleaseAll takes no key list, so it can send nothing.
    pad.ReleaseAll();
    EXPECT_FALSE(pad.Held(PadButton::Down));
    EXPECT_FALSE(pad.Held(PadButton::Up));
    EXPECT_EQ(pad.RepeatWaitMs(start + 900), -1);
}

// With no line, rumble stays on and the dead zone is 8000. Section and key names ignore case, and
// any non-zero number turns rumble on. Hex numbers are read (0x10 is 16), and text that is not a
// number keeps the default. Dead zones are clamped to 0..32767, and a key under another section is
// ignored.
TEST(Gamepad, SettingsFromTheIniFile) {
    struct Case {
        std::string text;
        bool rumble;
        int32_t deadZone;
    };
    const Case cases[] = {
        {"", true, 8000},
        {"[Gamepad]\nRumble=0\nDeadZone=12000\n", false, 12000},
        {"[gamepad]\nrumble=2\ndeadzone=0x10\n", true, 16},
        {"[Gamepad]\nRumble=no\nDeadZone=lots\n", true, 8000},
        {"[Gamepad]\nDeadZone=-5\n", true, 0},
        {"[Gamepad]\nDeadZone=40000\n", true, 32767},
        {"[General]\nRumble=0\n", true, 8000},
    };
    for (const Case& c : cases) {
        IniFile ini;
        size_t start = 0, end;
        // Splits on '\n' into IniFile::Lines. Every case ends with a newline, so no piece is left
        // over, and the empty text gives an empty file.
        while ((end = c.text.find('\n', start)) != std::string::npos) {
            ini.Lines.push_back(c.text.substr(start, end - start));
            start = end + 1;
        }
        GamepadSettings settings = ReadGamepadSettings(ini);
        EXPECT_EQ(settings.rumble, c.rumble) << c.text;
        EXPECT_EQ(settings.deadZone, c.deadZone) << c.text;
    }
}

// A drop of at least kHurtRumbleMinLoss rumbles briefly, and falling to 0 from above 0 rumbles for
// the death instead. A smaller drop, a gain, health already at 0, or leaving the play screen gives
// no call.
TEST(Rumble, ABlowIsShortAndDeathIsLong) {
    using Call = HeadlessHost::RumbleCall;
    const Call hurt{kHurtRumbleStrength, kHurtRumbleMs}, death{kDeathRumbleStrength, kDeathRumbleMs};
    struct Case {
        const char* what;
        int32_t before, after;
        uint8_t screenAfter;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"a blow", 200, 100, ScreenId::Play, {hurt}},
        {"the smallest blow", 200, 200 - kHurtRumbleMinLoss, ScreenId::Play, {hurt}},
        {"poison's drain", 200, 199, ScreenId::Play, {}},
        {"healing", 100, 200, ScreenId::Play, {}},
        {"death", 100, 0, ScreenId::Play, {death}},
        {"the last point drained", 1, 0, ScreenId::Play, {death}},
        {"already dead", 0, 0, ScreenId::Play, {}},
        {"leaving play clears the health", 100, 0, ScreenId::MainMenu, {}},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.s.Health = c.before;
        // WatchHero must see the health before the change; the drop is measured against it.
        HeroBefore before = WatchHero(w.s);
        w.s.Health = c.after;
        w.s.Screen = c.screenAfter;
        RumbleForHero(w.s, before);
        EXPECT_EQ(w.host.rumbles, c.calls) << c.what;
    }
    // Not in play: nothing.
    PlayWorld menu;
    menu.s.Screen = ScreenId::MainMenu;
    HeroBefore before = WatchHero(menu.s);
    menu.s.Health = 0;
    RumbleForHero(menu.s, before);
    EXPECT_TRUE(menu.host.rumbles.empty());
}

// FormKeyDown runs the whole key path. It watches the hero around the key on its own, so the death
// at the next key rumbles without the test calling RumbleForHero.
TEST(Rumble, TheKeyHandlerWatchesTheHero) {
    PlayWorld w;
    TfrmMain form(w.host);
    form.State = w.s;
    // The copied state must point at the world's host, or the rumble would be recorded elsewhere.
    form.State.host = &w.host;
    form.State.Energy = 0;  // an exhausted hero dies at his next key
    uint16_t key = Vk::Right;
    form.FormKeyDown(key, 0);
    EXPECT_EQ(w.host.rumbles, (std::vector<HeadlessHost::RumbleCall>{{kDeathRumbleStrength, kDeathRumbleMs}}));
}

}  // namespace
}  // namespace orvel
