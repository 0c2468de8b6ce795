// A small playable world for the player's tests: a level of floor with the hero
// at rest in the middle, samples loaded so that sounds show as events.
#pragma once
#include <string>
#include <vector>

#include "app/screens.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "test_support.h"
#include "world/map.h"

namespace orvel::test {

struct PlayWorld : World {
    TempGameDir dir;

    PlayWorld() : World(64) {
        dir.Write("orvel.001", std::string(700000, 'x'));
        LoadSamples(s);
        s.Screen = ScreenId::Play;
        s.LevelZoom = 6;
        SetZoom(s, 6);
        s.Health = 100;
        s.Energy = 100;
        s.BombX = 255;
        s.PlayerX = 10;
        s.PlayerY = 10;
        s.PlayerTrail.fill(0xFFFF);
        host.events.clear();
    }

    // The sample numbers played since the last call, in order.
    std::vector<int> Sounds() {
        std::vector<int> out;
        for (const std::string& e : host.TakeEvents())
            if (e.rfind("sample ", 0) == 0) out.push_back(std::stoi(e.substr(7)));
        return out;
    }

    void Put(int x, int y, uint8_t type) { SetCell(s, x, y, type); }
    uint8_t At(int x, int y) const { return GetCell(s, x, y); }
    // Moves the hero to rest after a step.
    void Settle() {
        s.OffsetX = 0;
        s.OffsetY = 0;
    }
    ActorRecord& Spawn(int slot, uint16_t state, int x, int y, uint8_t speed = 0, uint8_t counter = 0) {
        s.Actor[slot] = ActorRecord{state, x, y, 0, 0, speed, counter};
        return s.Actor[slot];
    }
};

}  // namespace orvel::test
