// The SDL2 host: the borderless window showing the scaled frame, the event loop
// that runs the game's handlers one at a time, the clock and its tick timer.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/folders.h"
#include "font/system_font.h"
#include "host/host.h"
#include "sdl/sdl_gamepad.h"
#include "sdl/sdl_present.h"
#include "host/tick_schedule.h"

namespace orvel {

class TfrmMain;

class SdlHost : public Host {
public:
    // Creates the (still hidden) window and the way the frame reaches it, at whole
    // factor `scale` (capped to fit the display; 0 or less: the largest that fits
    // the work area), presenting as General/Renderer of the settings of `folders`
    // asks (sdl/sdl_present.h; a log line says which way), with the gamepads those
    // settings and the player's mappings describe. SDL video must be initialised.
    // On failure: nothing, and `error` says why.
    static std::unique_ptr<SdlHost> Create(int32_t scale, const Folders& folders, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Runs one handler of the game. An error escaping it ends only that handler: a
    // message box titled "ORVEL" shows its message and the program goes on.
    template <class Handler>
    void RunHandler(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            MessageBox("ORVEL", e.what());
        }
    }

    // Shows the window and runs key events and clock ticks of `form` one at a time
    // until the game asks to close or the window is closed (window manager, signal).
    // The shut-down (FormClose) is the caller's.
    void Run(TfrmMain& form);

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
    bool KeyHeld(uint16_t key) override;
    int32_t SystemTextWidth(const std::string& text) override;
    int32_t SystemTextHeight(const std::string& text) override;
    void DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text,
                        uint8_t ink) override;

private:
    SdlHost() = default;
    int64_t NowMs() const;
    void HandleEvent(const SDL_Event& event, TfrmMain& form);
    void Redraw();
    void WaitAndHandleEvent(int64_t waitMs, TfrmMain& form);
    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* host);
    // The pads (sdl_host_pads.cpp): their keys go to the game like key-downs, held
    // directions repeat on the host clock, and the wait for the next event ends
    // in time for the next repeat.
    void SendPadKeys(const std::vector<PadKey>& keys, TfrmMain& form);
    void SendPadRepeats(TfrmMain& form);
    int64_t WaitWithPadRepeats(int64_t tickWaitMs);
    void HandlePadEvent(const SDL_Event& event, TfrmMain& form);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<AudioLibrary> audio_;
    std::unique_ptr<SdlGamepads> gamepads_;
    SystemFont systemFont_;
    const TfrmMain* form_ = nullptr;  // answers the hit test while Run goes on
    int32_t scale_ = 1;                // window pixels per frame pixel
    uint64_t startTicks_ = 0;
    TickSchedule ticks_;
    bool fullScreen_ = false;
    int32_t lastLeft_ = 0, lastTop_ = 0;  // the position last asked for
    bool closeRequested_ = false;
};

}  // namespace orvel
