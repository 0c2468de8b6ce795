// The headless host: a clock that moves only when told, a recording audio
// library, message boxes that return at once. Used by tests, orvel-sim and the
// benchmarks. Every platform call that matters is logged as an event line.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "font/system_font.h"
#include "host/host.h"

namespace orvel {

// Quotes a string the way orvel-sim prints strings: "...", with \" \\ and \xHH
// for bytes below 0x20 or above 0x7E.
std::string QuoteString(const std::string& text);

class RecordingAudio : public AudioLibrary {
public:
    explicit RecordingAudio(std::vector<std::string>& events) : events_(events) {}

    bool Init(int32_t device, int32_t frequency, int32_t flags) override;
    void Free() override;
    std::optional<std::string> DeviceDescription(int32_t device) override;
    uint32_t MusicLoad(const std::string& file, int32_t flags) override;
    uint32_t SampleLoad(const std::string& file, uint32_t offset, int32_t maxPlaybacks, int32_t flags) override;
    void SampleFree(uint32_t sample) override;
    uint32_t SampleGetChannel(uint32_t sample) override;
    void ChannelSetAttributes(uint32_t channel, int32_t rate, int32_t volume, int32_t pan) override;
    void ChannelPlay(uint32_t channel, bool restart) override;
    uint32_t MusicGetOrderPosition(uint32_t music) override;
    void ChannelSetPosition(uint32_t channel, uint64_t position) override;

    // Devices the recording library pretends to have: 0 "No sound", 1 "Default output".
    // Tests name here the devices whose Init answers failure (the attempt is still logged).
    std::set<int32_t> failingDevices;

private:
    static constexpr uint32_t kMusicHandle = 0x4D555349;  // any non-zero value
    std::vector<std::string>& events_;
    std::map<uint32_t, int32_t> sampleNumbers_;  // handle -> sample number 1..53
    std::map<uint32_t, int32_t> volumes_;        // channel -> last volume set
    bool musicLoaded_ = false;  // the module stays valid until Free
    uint32_t order_ = 0;
    uint32_t nextHandle_ = 1;
};

class HeadlessHost : public Host {
public:
    HeadlessHost() : audio_(events) {}

    int32_t ClockMs() override { return clockMs; }
    void SetTimerInterval(uint32_t ms) override { interval = ms; }
    uint32_t TimerInterval() const override { return interval; }
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    bool TimerEnabled() const override { return timerEnabled; }
    void SetWindowPosition(int32_t left, int32_t top) override { windowLeft = left; windowTop = top; }
    void GetWindowPosition(int32_t& left, int32_t& top) override { left = windowLeft; top = windowTop; }
    void SetDisplayFullScreen(bool fullScreen) override;
    void ShowCursor(bool visible) override { cursorVisible = visible; }
    void MessageBox(const std::string& caption, const std::string& text) override;
    void Present(const GameState&) override { ++framesPresented; }
    void RequestClose() override;
    AudioLibrary& Audio() override { return audio_; }
    void Rumble(uint16_t strength, uint32_t ms) override { rumbles.push_back({strength, ms}); }
    bool KeyHeld(uint16_t key) override { return keysHeld.count(key) > 0; }
    int32_t SystemTextWidth(const std::string& text) override;
    int32_t SystemTextHeight(const std::string& text) override;
    void DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) override;

    // Takes the events logged since the last call.
    std::vector<std::string> TakeEvents();

    std::vector<std::string> events;
    int32_t clockMs = 0;
    uint32_t interval = 0;
    bool timerEnabled = false;
    int32_t windowLeft = 0, windowTop = 0;
    bool cursorVisible = true;
    bool closeRequested = false;
    long framesPresented = 0;
    std::set<uint16_t> keysHeld;  // virtual-key codes a test holds down (KeyHeld)
    struct RumbleCall {
        uint16_t strength;
        uint32_t ms;
        bool operator==(const RumbleCall&) const = default;
    };
    std::vector<RumbleCall> rumbles;  // every Rumble asked for, in order (not an event line)

private:
    RecordingAudio audio_;
    SystemFont systemFont_;
};

}  // namespace orvel
