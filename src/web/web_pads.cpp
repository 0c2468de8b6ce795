/*
 * Reads the page's gamepads once a frame and turns what changed into the game's pad keys. Poll
 * samples every pad and keeps one Pad per browser index with the buttons and stick as last seen.
 * Only differences go into that pad's GamepadInput, which appends key-downs to `out`. Then every
 * kept pad adds its held-direction repeats. Rumble talks to the browser's pads directly through
 * JavaScript.
 */
#include "web/web_pads.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvel {

namespace {

// Buttons of the browsers' standard gamepad layout.
constexpr std::array<std::pair<int, PadButton>, 12> kStandardButtons = {{
    {0, PadButton::A}, {1, PadButton::B}, {2, PadButton::X}, {3, PadButton::Y},
    {4, PadButton::LB}, {5, PadButton::RB}, {8, PadButton::Back}, {9, PadButton::Start},
    {12, PadButton::Up}, {13, PadButton::Down}, {14, PadButton::Left}, {15, PadButton::Right},
}};

// Clamps, then scales to ±32767 with rounding: 0.5 gives lround(16383.5) = 16384.
int32_t AxisValue(double value) {
    return static_cast<int32_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

}  // namespace

void WebPads::Poll(uint32_t nowMs, std::vector<PadKey>& out) {
    // 1. A fresh reading of the pads; without the API there are none.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent state{};
        bool present = emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                       state.connected && std::string_view(state.mapping) == "standard";
        auto found = pads_.find(index);
        // 2. A pad gone lets go of everything, without keys.
        if (!present) {
            // Dropping the entry drops its GamepadInput too, so its held directions stop
            // repeating; no releases are sent.
            if (found != pads_.end()) pads_.erase(found);
            continue;
        }
        if (found == pads_.end())
            found = pads_.emplace(index, Pad{GamepadInput(settings_.deadZone), std::vector<bool>(64), {0, 0}}).first;
        Pad& pad = found->second;
        // 3. Buttons that changed, then the stick.
        for (const auto& [number, button] : kStandardButtons) {
            bool down = number < state.numButtons && state.digitalButton[number];
            // An unchanged button is skipped, so a held button gives one Press; its repeats come
            // only from the Repeat pass below.
            if (down == pad.buttons[static_cast<size_t>(number)]) continue;
            pad.buttons[static_cast<size_t>(number)] = down;
            if (down)
                pad.input.Press(button, nowMs, out);
            else
                pad.input.Release(button, nowMs);
        }
        for (int axis = 0; axis < 2 && axis < state.numAxes; ++axis) {
            int32_t value = AxisValue(state.axis[axis]);
            if (value == pad.axes[axis]) continue;
            pad.axes[axis] = value;
            pad.input.MoveAxis(axis == 0 ? PadAxis::LeftX : PadAxis::LeftY, value, nowMs, out);
        }
    }
    // 4. The repeats of held directions.
    for (auto& [index, pad] : pads_) pad.input.Repeat(nowMs, out);
}

void WebPads::Rumble(uint16_t strength, uint32_t ms) {
    // pads_ holds only standard pads Poll has seen. The script still shakes every pad the browser
    // lists, with both motors at strength/65535.
    if (!settings_.rumble || pads_.empty()) return;
    // Pads without motors (or browsers without the call) simply stay still.
    EM_ASM(
        {
            const pads = navigator.getGamepads ? navigator.getGamepads() : [];
            for (const pad of pads) {
                if (pad && pad.vibrationActuator && pad.vibrationActuator.playEffect)
                    pad.vibrationActuator
                        .playEffect("dual-rumble", {duration : $1, strongMagnitude : $0, weakMagnitude : $0})
                        .catch(() => {});
            }
        },
        strength / 65535.0, ms);
}

}  // namespace orvel
