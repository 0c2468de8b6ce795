#include "sdl/sdl_host.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdio>

#include "app/game_state.h"
#include "app/main_window.h"
#include "gfx/enlarge.h"
#include "sdl/keys.h"
#include "sdl/sdl_audio.h"

namespace orvel {

namespace {

// While no tick is scheduled the loop still wakes now and then; nothing depends on it.
constexpr int kIdleWaitMs = 1000;

// The configured scale when it is 1 or more, capped so the window fits on the
// display; otherwise the largest factor that fits the desktop's work area (the
// display without the panels).
int32_t WindowScale(int32_t configured) {
    SDL_Rect whole{0, 0, kScreenWidth, kScreenHeight};
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayBounds(0, &whole) != 0) whole = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = whole;
    if (configured >= 1) return std::min(configured, WholeScale(whole.w, whole.h));
    return WholeScale(usable.w, usable.h);
}


}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(int32_t scale, const Folders& folders, std::string& error) {
    std::unique_ptr<SdlHost> host(new SdlHost());
    host->startTicks_ = SDL_GetTicks64();
    host->scale_ = WindowScale(scale);
    // 1. The window, hidden until start-up has placed it.
    host->window_ = SDL_CreateWindow("ORVEL", 0, 0, kScreenWidth * host->scale_, kScreenHeight * host->scale_,
                                     SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!host->window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    // 2. The way the frame reaches the window.
    host->presenter_ = Presenter::Create(host->window_, ReadRendererSetting(folders), error);
    if (!host->presenter_) return nullptr;
    std::fprintf(stderr, "orvel: presenting %s\n", host->presenter_->Describe().c_str());
    // 3. Dragging, input, audio.
    SDL_SetWindowHitTest(host->window_, &SdlHost::HitTest, host.get());
    SDL_StopTextInput();
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    host->audio_ = MakeSdlAudio();
    host->gamepads_ = std::make_unique<SdlGamepads>(ReadGamepadSettings(folders), GamepadMappingsFile(folders));
    return host;
}

SdlHost::~SdlHost() {
    audio_.reset();
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

int64_t SdlHost::NowMs() const { return static_cast<int64_t>(SDL_GetTicks64() - startTicks_); }

int32_t SdlHost::ClockMs() { return static_cast<int32_t>(static_cast<uint32_t>(NowMs())); }

void SdlHost::SetTimerInterval(uint32_t ms) { ticks_.SetInterval(ms, NowMs()); }

void SdlHost::SetTimerEnabled(bool enabled) { ticks_.SetEnabled(enabled, NowMs()); }

void SdlHost::Run(TfrmMain& form) {
    form_ = &form;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    Redraw();
    while (!closeRequested_) {
        SendPadRepeats(form);
        int64_t wait = ticks_.WaitMs(NowMs());
        if (wait == 0) {
            ticks_.Advance(NowMs());
            RunHandler([&form] { form.TimerTimer(); });
            if (closeRequested_) break;
            wait = ticks_.WaitMs(NowMs());
        }
        // A late clock still lets one pending event through between two ticks.
        WaitAndHandleEvent(WaitWithPadRepeats(wait), form);
    }
    form_ = nullptr;
}

bool SdlHost::KeyHeld(uint16_t key) {
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    auto mod = static_cast<uint16_t>(SDL_GetModState());
    for (int sc = 0; sc < count; ++sc) {
        auto scancode = static_cast<SDL_Scancode>(sc);
        if (held[sc] && VirtualKey(SDL_GetKeyFromScancode(scancode), scancode, mod) == key) return true;
    }
    return false;
}

void SdlHost::WaitAndHandleEvent(int64_t waitMs, TfrmMain& form) {
    SDL_Event event;
    int timeout = waitMs < 0 ? kIdleWaitMs : static_cast<int>(std::min<int64_t>(waitMs, INT_MAX));
    bool got = timeout == 0 ? SDL_PollEvent(&event) == 1 : SDL_WaitEventTimeout(&event, timeout) == 1;
    if (!got) return;
    switch (event.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_KEYDOWN: {
        // Held keys repeat as further key-downs, as the game expects.
        const SDL_Keysym& k = event.key.keysym;
        uint16_t key = VirtualKey(k.sym, k.scancode, k.mod);
        if (key == 0) break;
        uint8_t shift = ModifierBits(k.mod);
        RunHandler([&form, key, shift] { form.KeyboardKeyDown(key, shift); });
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Redraw();
        break;
    default: HandlePadEvent(event, form); break;
    }
}

void SdlHost::SetWindowPosition(int32_t left, int32_t top) {
    lastLeft_ = left;
    lastTop_ = top;
    SDL_SetWindowPosition(window_, left, top);
}

void SdlHost::GetWindowPosition(int32_t& left, int32_t& top) {
    // A full-screen window covers its display; the game keeps the windowed place.
    if (fullScreen_) {
        left = lastLeft_;
        top = lastTop_;
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    left = x;
    top = y;
}

void SdlHost::SetDisplayFullScreen(bool fullScreen) {
    // The desktop's own video mode stays; the frame is scaled up inside it. A
    // refused switch is not reported: the game carries on either way.
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(window_, kScreenWidth * scale_, kScreenHeight * scale_);
    fullScreen_ = fullScreen;
    Redraw();
}

void SdlHost::ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlHost::MessageBox(const std::string& caption, const std::string& text) {
    std::string title = Latin1ToUtf8(caption), message = Latin1ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) != 0)
        std::fprintf(stderr, "orvel: %s: %s\n", title.c_str(), message.c_str());
}

void SdlHost::Present(const GameState& state) { presenter_->Show(state); }

void SdlHost::Redraw() { presenter_->Redraw(); }

SDL_HitTestResult SdlHost::HitTest(SDL_Window*, const SDL_Point*, void* data) {
    const auto* host = static_cast<const SdlHost*>(data);
    if (host->form_ && host->form_->NCHitTest(HTCLIENT) == HTCAPTION) return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

// Level texts in the system font arrive with the font module; until then they
// measure and draw as nothing.
int32_t SdlHost::SystemTextWidth(const std::string& text) { return systemFont_.TextWidth(text); }
int32_t SdlHost::SystemTextHeight(const std::string& text) { return systemFont_.TextHeight(text); }
void SdlHost::DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) {
    systemFont_.DrawText(state, x, y, text, ink);
}

}  // namespace orvel
