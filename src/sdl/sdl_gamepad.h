// The SDL side of the gamepads: SDL's game controller layer (which makes every
// common pad look the same), pads that come and go while the game runs, the
// player's extra mappings, and rumble. Every connected pad drives the game; each
// has its own translation state (src/input/gamepad.h).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "input/gamepad.h"
#include "input/gamepad_settings.h"

namespace orvel {

class SdlGamepads {
public:
    // Starts SDL's game controller layer with buttons named by position (A is the
    // south button on every pad), adds the mappings of the file `mappingsFile` when
    // it exists, and opens the pads already connected. Without the layer (it
    // failed to start) there are simply no pads.
    SdlGamepads(const GamepadSettings& settings, const std::string& mappingsFile);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Handles a controller event (added, removed, button, axis): returns true when
    // `event` was one, and appends the key-downs it causes to `out`. `nowMs` is the
    // host clock.
    bool HandleEvent(const SDL_Event& event, uint32_t nowMs, std::vector<PadKey>& out);
    // The repeats of held directions due at `nowMs`, of every pad.
    void Repeat(uint32_t nowMs, std::vector<PadKey>& out);
    // Milliseconds until the next repeat of any pad; -1 when none repeats.
    int64_t RepeatWaitMs(uint32_t nowMs) const;
    // Rumbles every pad that can, when the settings allow it.
    void Rumble(uint16_t strength, uint32_t ms);

    size_t Count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller;
        GamepadInput input;
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    GamepadSettings settings_;
    bool started_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace orvel
