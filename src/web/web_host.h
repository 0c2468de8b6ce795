// The browser host: the frame on the page's canvas, the keyboard and gamepads of
// the page, the clock and its tick timer driven from the browser's animation
// frames, level texts through the canvas, sound through WebAudio. The page
// (index.html with orvel_page.js) does the rest in JavaScript: sizing, full
// screen, file drops, the share button.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "host/host.h"
#include "host/tick_schedule.h"
#include "web/web_pads.h"

namespace orvel {

class TfrmMain;

class WebHost : public Host {
public:
    // `steppedClock`: the clock stands still and ticks run only when the page asks
    // (StepClock), so a test drives the game exactly as orvel-sim does.
    explicit WebHost(bool steppedClock);
    ~WebHost() override;

    // Runs one handler of the game; an error escaping it is shown and play goes on.
    template <class Handler>
    void RunHandler(Handler&& handler);

    // Starts the game (FormCreate). The host and `form` must live as long as the page.
    void Start(TfrmMain& form);
    // Starts the loop on the browser's animation frames and the keyboard; returns.
    void Run();

    // One animation frame: the gamepads, and the ticks that fell due (catching up
    // without drift; a long-hidden page starts afresh). The stepped clock's ticks
    // come from StepTicks only.
    void Frame();
    // A key of the page's keyboard: true when the browser should not act on it too.
    bool KeyDown(const char* code, const char* key, bool shift, bool alt, bool ctrl);
    void KeyUp(const char* code, const char* key);
    void ReleaseKeys() { held_.clear(); }
    // The stepped clock: moves it by the period in force and runs one tick, `ticks`
    // times; or moves it by `ms` without a tick.
    void StepTicks(int32_t ticks);
    void StepWait(int32_t ms);
    // The page left full screen on its own (Escape, a refused request).
    void FullScreenLeft();
    TfrmMain* Form() { return form_; }

    int32_t ClockMs() override;
    void SetTimerInterval(uint32_t ms) override;
    uint32_t TimerInterval() const override { return ticks_.Interval(); }
    void SetTimerEnabled(bool enabled) override;
    bool TimerEnabled() const override { return ticks_.Enabled(); }
    void SetWindowPosition(int32_t left, int32_t top) override;
    void GetWindowPosition(int32_t& left, int32_t& top) override;
    void SetDisplayFullScreen(bool fullScreen) override;
    void ShowCursor(bool visible) override;
    void MessageBox(const std::string& caption, const std::string& text) override;
    void Present(const GameState& state) override;
    void RequestClose() override { closeRequested_ = true; }
    AudioLibrary& Audio() override { return *audio_; }
    void Rumble(uint16_t strength, uint32_t ms) override;
    bool KeyHeld(uint16_t key) override { return held_.count(key) != 0; }
    int32_t SystemTextWidth(const std::string& text) override;
    int32_t SystemTextHeight(const std::string& text) override;
    void DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text,
                        uint8_t ink) override;

private:
    int64_t NowMs() const;
    void RunDueTicks();
    // The gamepads' presses and the repeats due now, sent to the game.
    void PollPads();
    void SendPadKeys(const std::vector<PadKey>& keys);
    // Once the game asked to close: its shut-down, then the page says it has ended.
    void CloseIfAsked();

    bool stepped_ = false;
    int64_t steppedMs_ = 0;
    double startMs_ = 0;
    TickSchedule ticks_;
    TfrmMain* form_ = nullptr;
    std::unique_ptr<AudioLibrary> audio_;
    WebPads pads_;
    std::set<uint16_t> held_;
    std::array<uint8_t, 320 * 240 * 4> rgba_{};
    int32_t left_ = 0, top_ = 0;
    bool closeRequested_ = false, closed_ = false;
};

template <class Handler>
void WebHost::RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        MessageBox("ORVEL", e.what());
    }
    CloseIfAsked();
}

}  // namespace orvel
