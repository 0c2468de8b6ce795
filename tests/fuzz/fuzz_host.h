// A host for the fuzzers: the clock moves only with Tick, audio calls succeed
// without sound, the system font is a fixed-width stand-in (5 by 11 pixels a
// character) that still writes into the frame, so the text layout and its
// clipping run. Nothing here reaches the platform.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/game_state.h"
#include "host/host.h"

namespace orvel::fuzz {

class SilentAudio : public AudioLibrary {
public:
    bool Init(int32_t, int32_t, int32_t) override { return true; }
    void Free() override {}
    std::optional<std::string> DeviceDescription(int32_t device) override {
        return device >= 0 && device < 2 ? std::optional<std::string>("device") : std::nullopt;
    }
    uint32_t MusicLoad(const std::string&, int32_t) override { return 1; }
    uint32_t SampleLoad(const std::string&, uint32_t offset, int32_t, int32_t) override { return offset + 1; }
    void SampleFree(uint32_t) override {}
    uint32_t SampleGetChannel(uint32_t sample) override { return sample; }
    void ChannelSetAttributes(uint32_t, int32_t, int32_t, int32_t) override {}
    void ChannelPlay(uint32_t, bool) override {}
    uint32_t MusicGetOrderPosition(uint32_t) override { return order_; }
    void ChannelSetPosition(uint32_t, uint64_t position) override { order_ = position & 0xFFFF; }

private:
    uint32_t order_ = 0;
};

class FuzzHost : public Host {
public:
    // One clock tick: the clock moves by the period, and the tick handler is due
    // when the timer runs.
    bool Tick() {
        clock_ += static_cast<int32_t>(interval_);
        return enabled_;
    }
    int32_t ClockMs() override { return clock_; }
    void SetTimerInterval(uint32_t ms) override { interval_ = ms; }
    uint32_t TimerInterval() const override { return interval_; }
    void SetTimerEnabled(bool enabled) override { enabled_ = enabled; }
    bool TimerEnabled() const override { return enabled_; }
    void SetWindowPosition(int32_t, int32_t) override {}
    void GetWindowPosition(int32_t& left, int32_t& top) override { left = top = 0; }
    void SetDisplayFullScreen(bool) override {}
    void ShowCursor(bool) override {}
    void MessageBox(const std::string&, const std::string&) override { ++messageBoxes; }
    void Present(const GameState&) override {}
    void RequestClose() override { closeRequested = true; }
    AudioLibrary& Audio() override { return audio_; }
    int32_t SystemTextWidth(const std::string& text) override { return 5 * static_cast<int32_t>(text.size()); }
    int32_t SystemTextHeight(const std::string&) override { return 11; }
    void DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) override {
        for (size_t i = 0; i < text.size(); ++i) {
            int64_t px = int64_t{x} + 5 * static_cast<int64_t>(i);
            if (px >= 0 && px < kScreenWidth && y >= 0 && y < kScreenHeight)
                state.FrameBuffer[static_cast<size_t>(y * kScreenWidth + px)] = ink;
        }
    }

    bool closeRequested = false;
    int messageBoxes = 0;

private:
    SilentAudio audio_;
    int32_t clock_ = 0;
    uint32_t interval_ = 50;
    bool enabled_ = false;
};

// Runs the fuzzer in a fresh folder of its own, so that the files the game
// reads and writes by bare name (orvel.ini, orvel.hs, *.map) are its own; the
// folder goes when the fuzzer ends. LLVMFuzzerInitialize (fuzz_host.cpp) calls it.
void EnterScratchFolder();
// Writes `bytes` to `name` in the current folder, whole.
void WriteFile(const std::string& name, const uint8_t* bytes, size_t size);

}  // namespace orvel::fuzz
