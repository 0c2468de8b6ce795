// A game on a menu screen: the headless host at the menu clock, samples loaded so
// that sounds show as events, and a fresh game directory for orvel.hs.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "app/screens.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "test_support.h"
#include "ui/keyboard.h"

namespace orvel::test {

struct MenuWorld : World {
    TempGameDir dir;

    explicit MenuWorld(uint8_t screen = ScreenId::MainMenu) : World(kMenuInterval) {
        dir.Write("orvel.001", std::string(700000, 'x'));
        dir.Write("orvel.xm", "module");
        InitPalette(s);
        OpenAudio(s);
        LoadSamples(s);
        s.LevelNumber = 1;
        s.HighScoreRank = 10;
        s.Screen = screen;
        host.events.clear();
    }

    // One key-down through the game's key handler. As in the game's message loop,
    // an error that leaves the handler (a credits picture that cannot be decoded;
    // the test directory has none) ends only this key.
    void Key(uint16_t key, uint8_t shift = 0) {
        try {
            HandleKeyDown(s, key, shift);
        } catch (const std::exception&) {
        }
    }
    void Type(const std::string& text) {
        for (char c : text) Key(static_cast<uint16_t>(c));
    }

    // The sample numbers played since the last call, in order (other events dropped).
    std::vector<int> Sounds() {
        std::vector<int> out;
        for (const std::string& e : host.TakeEvents())
            if (e.rfind("sample ", 0) == 0) out.push_back(std::stoi(e.substr(7)));
        return out;
    }
};

}  // namespace orvel::test
