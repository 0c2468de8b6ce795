#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "audio/samples.h"
#include "play_fixture.h"
#include "ui/key_names.h"
#include "ui/keyboard.h"
#include "ui/play_key_map.h"

namespace orvel {
namespace {

using test::PlayWorld;
using test::TempGameDir;
using test::World;

constexpr uint16_t kW = 'W', kA = 'A', kN = 'N', kR = 'R';

IniFile Ini(const std::string& text) {
    IniFile ini;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        ini.Lines.push_back(text.substr(start, nl - start));
    return ini;
}

std::string AllProblems(const PlayKeys& keys) {
    std::string out;
    for (const std::string& p : keys.Problems) out += p + "\n";
    return out;
}

TEST(PlayKeyMap, KeySectionIsReadWithItsRules) {
    struct Expect { uint16_t pressed; uint16_t becomes; };
    struct Case {
        const char* section;
        std::vector<Expect> map;
        uint8_t shot;
        std::vector<std::string> problems;  // a piece of each problem, in order
    };
    const Case cases[] = {
        {"", {{Vk::Up, Vk::Up}, {kW, kW}, {Vk::Backspace, Vk::Backspace}, {Vk::Pause, Vk::Pause}}, Mod::Shift, {}},
        // Two keys: both act; one key: the arrow it replaces does nothing in play.
        {"Up=Up,W", {{Vk::Up, Vk::Up}, {kW, Vk::Up}}, Mod::Shift, {}},
        {"up = w", {{Vk::Up, 0}, {kW, Vk::Up}, {Vk::Down, Vk::Down}}, Mod::Shift, {}},
        {"Up=Down\nDown=Up", {{Vk::Up, Vk::Down}, {Vk::Down, Vk::Up}}, Mod::Shift, {}},
        {"Pause=Space", {{Vk::Space, Vk::P}, {Vk::P, 0}, {Vk::Pause, 0}}, Mod::Shift, {}},
        {"Pause=Pause", {{Vk::Pause, Vk::Pause}, {Vk::P, 0}}, Mod::Shift, {}},
        {"Rewind=R\nMenu=Q", {{kR, Vk::Backspace}, {Vk::Backspace, 0}, {'Q', Vk::Escape}, {Vk::Escape, 0}},
         Mod::Shift, {}},
        {"Left=num4,F3", {{100, Vk::Left}, {114, Vk::Left}, {Vk::Left, 0}}, Mod::Shift, {}},
        {"Shoot=Ctrl,Alt", {}, Mod::Ctrl | Mod::Alt, {}},
        // Unknown keys and a second line for the same action are left alone.
        {"Jump=J\nUp=W\nUp=A", {{'J', 'J'}, {kW, Vk::Up}, {kA, kA}}, Mod::Shift, {}},
        // Names that are not keys, too many keys, Enter, a key for Shoot.
        {"Up=Wx", {{Vk::Up, Vk::Up}}, Mod::Shift, {"line 2 (Up=Wx): \"Wx\" is not a key; Up stays on Up."}},
        {"Down=", {{Vk::Down, Vk::Down}}, Mod::Shift, {"\"\" is not a key"}},
        {"Up=W,A,Up", {{kW, kW}}, Mod::Shift, {"at most two keys"}},
        {"Bomb=Enter", {{Vk::B, Vk::B}, {Vk::Enter, Vk::Enter}}, Mod::Shift, {"Enter stays"}},
        {"Shoot=Space", {}, Mod::Shift, {"Shoot takes Shift, Ctrl or Alt; Shoot stays on Shift."}},
        // Two actions for one key: the later line gives way.
        {"Up=W\nBomb=W", {{kW, Vk::Up}, {Vk::B, Vk::B}}, Mod::Shift,
         {"line 3 (Bomb=W): W is the key of Up; Bomb stays on B."}},
        {"Up=B", {{Vk::B, Vk::B}, {Vk::Up, Vk::Up}}, Mod::Shift, {"B is the key of Bomb; Up stays on Up."}},
        {"Up=B\nBomb=N", {{Vk::B, Vk::Up}, {kN, Vk::B}}, Mod::Shift, {}},
        // Bomb gives way to Left, its B comes back and pushes Up's line out too.
        {"Up=B\nLeft=N\nBomb=N", {{Vk::B, Vk::B}, {kN, Vk::Left}, {Vk::Up, Vk::Up}}, Mod::Shift,
         {"(Bomb=N): N is the key of Left", "(Up=B): B is the key of Bomb"}},
    };
    for (const Case& c : cases) {
        PlayKeys keys = ReadPlayKeys(Ini(std::string("[Keys]\n") + c.section + "\n"));
        for (const Expect& e : c.map)
            EXPECT_EQ(keys.Map[e.pressed], e.becomes) << c.section << ": " << KeyName(e.pressed);
        EXPECT_EQ(keys.ShotModifiers, c.shot) << c.section;
        ASSERT_EQ(keys.Problems.size(), c.problems.size()) << c.section << "\n" << AllProblems(keys);
        for (size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_NE(keys.Problems[i].find(c.problems[i]), std::string::npos) << keys.Problems[i];
    }
}

TEST(PlayKeyMap, ProblemsShowOnceAndTheFileKeepsItsKeys) {
    TempGameDir dir;
    const std::string keys = "[Keys]\r\nUp=W\r\nBomb=W\r\nDown=Sx\r\nJump=J\r\n";
    dir.Write("orvel.ini", "[General]\r\nCaptions=1\r\n\r\n" + keys);
    World w;
    LoadSettings(w.s);
    EXPECT_EQ(w.s.Captions, 1);
    EXPECT_EQ(w.s.PlayKeyMap[kW], Vk::Up);
    std::vector<std::string> boxes;
    for (const std::string& e : w.host.TakeEvents())
        if (e.rfind("messagebox ", 0) == 0) boxes.push_back(e);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("line 6 (Bomb=W)"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("line 7 (Down=Sx)"), std::string::npos) << boxes[0];
    SaveSettings(w.s);
    std::string saved = dir.Read("orvel.ini");
    EXPECT_NE(saved.find(keys), std::string::npos) << saved;
    EXPECT_NE(saved.find("Captions=1\r\n"), std::string::npos) << saved;
}

// The play keys through the keyboard's way in: remapped on the play screen,
// as they are on the entry screens and menus.
TEST(PlayKeyMap, KeyboardKeysAreRemappedOnlyInPlay) {
    PlayWorld w;
    TfrmMain form(w.host);
    form.State = w.s;
    GameState& s = form.State;
    PlayKeys keys = ReadPlayKeys(Ini("[Keys]\nUp=W\nShoot=Ctrl\nMenu=Q\n"));
    s.PlayKeyMap = keys.Map;
    s.ShotModifiers = keys.ShotModifiers;
    form.KeyboardKeyDown(kW, 0);
    EXPECT_EQ(s.PlayerY, 9);
    s.OffsetY = 0;
    form.KeyboardKeyDown(Vk::Up, 0);  // moved away: nothing happens
    EXPECT_EQ(s.PlayerY, 9);
    s.GameFlags |= Flag::Gun;
    form.KeyboardKeyDown(kW, Mod::Shift);  // Shift no longer shoots: a step
    EXPECT_EQ(s.PlayerY, 8);
    s.OffsetY = 0;
    w.Sounds();
    form.KeyboardKeyDown(kW, Mod::Ctrl);   // Ctrl does
    EXPECT_EQ(s.PlayerY, 8);
    EXPECT_EQ(w.Sounds(), std::vector<int>{Sample::GunFire});
    form.KeyboardKeyDown(Vk::Escape, 0);
    EXPECT_EQ(s.PauseState, 0);
    form.KeyboardKeyDown('Q', 0);
    EXPECT_EQ(s.PauseState, 2);
    form.KeyboardKeyDown(kW, 0);  // the in-game menu follows the player's keys too
    EXPECT_EQ(s.MenuCursor, 2);
    // On the code entry screen W is a letter and the arrow walks the key grid.
    SetScreen(s, ScreenId::CodeEntry);
    form.KeyboardKeyDown(kW, 0);
    EXPECT_EQ(s.EntryText, "W");
    uint16_t key = Vk::Up;
    uint8_t shift = Mod::Ctrl;
    EXPECT_TRUE(TranslatePlayKey(s, key, shift));
    EXPECT_EQ(key, Vk::Up);
    EXPECT_EQ(shift, Mod::Ctrl);
}

}  // namespace
}  // namespace orvel
