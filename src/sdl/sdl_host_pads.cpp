// The SDL host's side of the gamepads: pad keys go to the game as key-downs, one
// handler at a time, and held directions repeat on the host clock.
#include <algorithm>
#include <vector>

#include "app/main_window.h"
#include "sdl/sdl_host.h"

namespace orvel {

void SdlHost::SendPadKeys(const std::vector<PadKey>& keys, TfrmMain& form) {
    for (const PadKey& k : keys) {
        if (closeRequested_) return;
        if (!PadKeyApplies(k, form.State.Screen)) continue;
        uint16_t key = k.key;
        RunHandler([&form, &key, &k] { form.FormKeyDown(key, k.shift); });
    }
}

void SdlHost::SendPadRepeats(TfrmMain& form) {
    std::vector<PadKey> keys;
    gamepads_->Repeat(static_cast<uint32_t>(ClockMs()), keys);
    SendPadKeys(keys, form);
}

int64_t SdlHost::WaitWithPadRepeats(int64_t tickWaitMs) {
    int64_t pad = gamepads_->RepeatWaitMs(static_cast<uint32_t>(ClockMs()));
    if (pad < 0) return tickWaitMs;
    return tickWaitMs < 0 ? pad : std::min(pad, tickWaitMs);
}

void SdlHost::HandlePadEvent(const SDL_Event& event, TfrmMain& form) {
    std::vector<PadKey> keys;
    if (gamepads_->HandleEvent(event, static_cast<uint32_t>(ClockMs()), keys)) SendPadKeys(keys, form);
}

void SdlHost::Rumble(uint16_t strength, uint32_t ms) { gamepads_->Rumble(strength, ms); }
}  // namespace orvel
