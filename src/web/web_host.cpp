/*
 * Connects the game's main form to a browser page through Emscripten. Output goes to the page:
 * frames, full screen, the cursor and messages. Keyboard and blur events come in through window
 * callbacks. In the normal mode, each animation frame polls the pads and runs every timer tick
 * that has fallen due. In stepped mode the clock moves only through StepTicks and StepWait. Start
 * must come before Run, because Frame and KeyDown do nothing until form_ is set.
 */
#include "web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "app/game_state.h"
#include "app/main_window.h"
#include "font/system_font.h"
#include "web/web_audio.h"
#include "web/web_keys.h"

namespace orvel {

namespace {

// The page's side of the host (orvel_page.js defines `orvel` with these calls).
EM_JS(void, PageShowFrame, (const uint8_t* rgba), { orvel.showFrame(HEAPU8.subarray(rgba, rgba + 320 * 240 * 4)); });
EM_JS(void, PageSetFullScreen, (bool on), { orvel.setFullScreen(on); });
EM_JS(void, PageShowCursor, (bool on), { orvel.showCursor(on); });
EM_JS(void, PageMessage, (const char* caption, const char* text),
      { orvel.message(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, PageEnded, (), { orvel.ended(); });

// The browser's callbacks carry the host as their user data.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* host) {
    // A true result tells the browser the key was handled. KeyDown returns false for keys that are
    // left to the browser.
    return static_cast<WebHost*>(host)->KeyDown(e->code, e->key, e->shiftKey, e->altKey, e->ctrlKey);
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* host) {
    static_cast<WebHost*>(host)->KeyUp(e->code, e->key);
    return false;
}

// Keys let go while the page had no focus send no key-up.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* host) {
    static_cast<WebHost*>(host)->ReleaseKeys();
    return false;
}

void OnFrame(void* host) { static_cast<WebHost*>(host)->Frame(); }

}  // namespace

WebHost::WebHost(bool steppedClock) : stepped_(steppedClock), startMs_(emscripten_get_now()), audio_(MakeWebAudio()) {}

WebHost::~WebHost() { emscripten_cancel_main_loop(); }

void WebHost::Start(TfrmMain& form) {
    form_ = &form;
    pads_.Configure(ReadGamepadSettings(form.State.folders));
    RunHandler([&form] { form.FormCreate(); });
}

void WebHost::Run() {
    // A stepped clock starts from 0 once the game is up, as orvel-sim's does.
    if (stepped_) steppedMs_ = 0;
    // Resetting the start here makes NowMs count from Run, not from construction.
    startMs_ = emscripten_get_now();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyUp);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
    // A rate of 0 ties frames to the browser's repaint. With false, Run returns at once instead of
    // blocking.
    emscripten_set_main_loop_arg(OnFrame, this, 0, false);
}

int64_t WebHost::NowMs() const {
    if (stepped_) return steppedMs_;
    return static_cast<int64_t>(emscripten_get_now() - startMs_);
}

// The 64-bit time is truncated to 32 bits, so it wraps after about 24.8 days of uptime and then
// reads as negative.
int32_t WebHost::ClockMs() { return static_cast<int32_t>(static_cast<uint32_t>(NowMs())); }

void WebHost::SetTimerInterval(uint32_t ms) { ticks_.SetInterval(ms, NowMs()); }

void WebHost::SetTimerEnabled(bool enabled) { ticks_.SetEnabled(enabled, NowMs()); }

// In stepped mode, frames only poll the pads, and ticks come from StepTicks alone.
void WebHost::Frame() {
    if (closed_ || !form_) return;
    PollPads();
    if (!stepped_) RunDueTicks();
}

void WebHost::PollPads() {
    std::vector<PadKey> keys;
    pads_.Poll(static_cast<uint32_t>(ClockMs()), keys);
    SendPadKeys(keys);
}

void WebHost::RunDueTicks() {
    // Each due tick runs; the schedule keeps the phase, and a page that was hidden
    // for long starts afresh rather than in a burst.
    while (!closed_ && ticks_.WaitMs(NowMs()) == 0) {
        ticks_.Advance(NowMs());
        RunHandler([this] { form_->TimerTimer(); });
    }
}

void WebHost::SendPadKeys(const std::vector<PadKey>& keys) {
    for (const PadKey& k : keys) {
        if (closed_) return;
        // Pad keys that do not apply to the current screen are dropped one by one.
        if (!PadKeyApplies(k, form_->State.Screen)) continue;
        uint16_t key = k.key;
        RunHandler([this, &key, &k] { form_->FormKeyDown(key, k.shift); });
    }
}

bool WebHost::KeyDown(const char* code, const char* key, bool shift, bool alt, bool ctrl) {
    uint16_t vk = WebVirtualKey(code, key);
    // Keys left to the browser are neither recorded as held nor passed to the game.
    if (WebKeyLeftToBrowser(vk, ctrl)) return false;
    held_.insert(vk);
    if (closed_ || !form_) return true;
    // Held keys repeat as further key-downs, as the game expects.
    uint8_t bits = WebModifierBits(shift, alt, ctrl);
    RunHandler([this, vk, bits] { form_->KeyboardKeyDown(vk, bits); });
    return true;
}

void WebHost::KeyUp(const char* code, const char* key) { held_.erase(WebVirtualKey(code, key)); }

void WebHost::StepTicks(int32_t ticks) {
    // As orvel-sim's tick: the clock moves, the pads' repeats that fell due are
    // pressed, then the tick runs.
    for (int32_t i = 0; i < ticks && !closed_; ++i) {
        // Each step moves the clock by one timer interval; for example, with an interval of 20 ms,
        // 3 ticks add 60 ms. The pads are polled on every step. The clock moves even while the
        // timer is disabled, but then no tick runs.
        steppedMs_ += ticks_.Interval();
        PollPads();
        if (ticks_.Enabled() && !closed_) RunHandler([this] { form_->TimerTimer(); });
    }
}

void WebHost::StepWait(int32_t ms) {
    steppedMs_ += ms;
    PollPads();
}

void WebHost::FullScreenLeft() {
    // The game's own toggle runs only while its state still reads 1 (full screen).
    if (form_ && form_->State.IsFullScreen == 1) RunHandler([this] { ToggleFullScreen(form_->State); });
}

void WebHost::CloseIfAsked() {
    if (!closeRequested_ || closed_ || !form_) return;
    // Setting closed_ before FormClose stops the guards in Frame, RunDueTicks, SendPadKeys and
    // StepTicks from calling the form again, and makes the close run only once.
    closed_ = true;
    try {
        form_->FormClose();
    } catch (const std::exception& e) {
        // A failing FormClose is only reported, so the loop is still cancelled and the page is
        // still told that the game has ended.
        MessageBox("ORVEL", e.what());
    }
    emscripten_cancel_main_loop();
    PageEnded();
}

// There is no window to move, so the position is only kept for GetWindowPosition to hand back.
void WebHost::SetWindowPosition(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
}

void WebHost::GetWindowPosition(int32_t& left, int32_t& top) {
    left = left_;
    top = top_;
}

void WebHost::SetDisplayFullScreen(bool fullScreen) { PageSetFullScreen(fullScreen); }

void WebHost::ShowCursor(bool visible) { PageShowCursor(visible); }

void WebHost::MessageBox(const std::string& caption, const std::string& text) {
    PageMessage(Latin1ToUtf8(caption).c_str(), Latin1ToUtf8(text).c_str());
}

void WebHost::Present(const GameState& state) {
    // Each palette index becomes one opaque RGBA pixel. The page reads exactly 320 × 240 × 4 bytes
    // from rgba_.
    for (size_t i = 0; i < state.FrameBuffer.size(); ++i) {
        const Rgb& c = state.Palette[state.FrameBuffer[i]];
        rgba_[4 * i] = c.r;
        rgba_[4 * i + 1] = c.g;
        rgba_[4 * i + 2] = c.b;
        rgba_[4 * i + 3] = 255;
    }
    PageShowFrame(rgba_.data());
}

void WebHost::Rumble(uint16_t strength, uint32_t ms) { pads_.Rumble(strength, ms); }

}  // namespace orvel
