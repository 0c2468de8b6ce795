// The page's gamepads through the browser's Gamepad API (the "standard" layout,
// which names buttons by position as SDL's game controller layer does), fed into
// the game's own pad translation (input/gamepad.h). The browser offers no events
// for pads, so they are read once an animation frame.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "input/gamepad.h"
#include "input/gamepad_settings.h"

namespace orvel {

class WebPads {
public:
    void Configure(const GamepadSettings& settings) { settings_ = settings; }
    // Reads every pad and appends the key-downs of what changed, and the repeats
    // of held directions, due at `nowMs` (the host clock).
    void Poll(uint32_t nowMs, std::vector<PadKey>& out);
    // Shakes every pad that can, when the settings allow it.
    void Rumble(uint16_t strength, uint32_t ms);

private:
    struct Pad {
        GamepadInput input;
        std::vector<bool> buttons;  // as last seen, by standard button index
        int32_t axes[2] = {0, 0};   // left stick as last seen, -32768..32767
    };
    GamepadSettings settings_;
    std::map<long, Pad> pads_;  // by the browser's pad index
};

}  // namespace orvel
