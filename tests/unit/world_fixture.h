// A small world for the rules tests: an empty 29x29 floor, zoom 6 at the level's
// own zoom, the player in the middle with health and energy, the samples and the
// music loaded on the recording host so sounds show up as events.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "host/headless_host.h"

namespace orvel::testing {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        s.host = &host;
        host.interval = 64;
        s.LevelZoom = 6;
        SetZoom(s, 6);
        s.Health = 200;
        s.Energy = 200;
        s.PlayerX = 14;
        s.PlayerY = 14;
        s.SoundVolume = 100;
        LoadAudio();
        host.TakeEvents();
    }

    ActorRecord& Put(int index, uint16_t state, int32_t x, int32_t y, uint8_t speed = 0, uint8_t counter = 0) {
        ActorRecord& a = s.Actor[index];
        a = ActorRecord{};
        a.State = state;
        a.X = x;
        a.Y = y;
        a.Speed = speed;
        a.Counter = counter;
        return a;
    }

    std::vector<std::string> Events() { return host.TakeEvents(); }

    HeadlessHost host;
    GameState s;

private:
    // The recording audio library only hands out handles for files it can read.
    void LoadAudio() {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("orvel-world-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "orvel.xm") << 'x';
        fs::resize_file(dir / "orvel.xm", 1);
        std::ofstream(dir / "orvel.001") << 'x';
        fs::resize_file(dir / "orvel.001", SampleOffsets[kSampleCount] + 1);
        fs::path previous = fs::current_path();
        fs::current_path(dir);
        s.MusicChannel = host.Audio().MusicLoad("orvel.xm", 0);
        LoadSamples(s);
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

}  // namespace orvel::testing
