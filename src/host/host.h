// Every platform service the game uses. Exactly two hosts exist: the SDL host
// (src/sdl, the real program) and the headless host (tests, orvel-sim, benchmarks).
// All calls happen on the game's one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel {

struct GameState;

// The audio library contract: device, tracker music with order positions, and
// samples played on channels. Every call is harmless when it fails.
class AudioLibrary {
public:
    virtual ~AudioLibrary() = default;

    // Opens output `device` (0 no sound, -1 or 1 the default output, 2.. the listed
    // outputs) at `frequency` Hz. Returns true on success.
    virtual bool Init(int32_t device, int32_t frequency, int32_t flags) = 0;
    // Releases the device and everything loaded on it.
    virtual void Free() = 0;
    // Text naming device 0, 1, 2, ...; nothing past the last device.
    virtual std::optional<std::string> DeviceDescription(int32_t device) = 0;
    // Loads the tracker module `file`; returns a music channel handle, 0 on failure.
    virtual uint32_t MusicLoad(const std::string& file, int32_t flags) = 0;
    // Loads the RIFF WAV that starts at byte `offset` of `file`; returns a sample
    // handle, 0 on failure. With maxPlaybacks 1 a new playback takes over the channel.
    virtual uint32_t SampleLoad(const std::string& file, uint32_t offset, int32_t maxPlaybacks,
                                int32_t flags) = 0;
    virtual void SampleFree(uint32_t sample) = 0;
    // A channel on which the sample can be played; 0 on failure.
    virtual uint32_t SampleGetChannel(uint32_t sample) = 0;
    // volume 0..100; rate -1 and pan -101 leave those unchanged.
    virtual void ChannelSetAttributes(uint32_t channel, int32_t rate, int32_t volume, int32_t pan) = 0;
    // Starts the channel; restart true plays from the beginning.
    virtual void ChannelPlay(uint32_t channel, bool restart) = 0;
    // Current order position of the music in the low 16 bits; 0xFFFFFFFF when
    // `music` is not a loaded module.
    virtual uint32_t MusicGetOrderPosition(uint32_t music) = 0;
    // position: order in bits 0..15, row in bits 16..30, bit 31 set. An order past
    // the module's last one is ignored.
    virtual void ChannelSetPosition(uint32_t channel, uint64_t position) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Monotonic milliseconds; only differences of two readings mean anything.
    virtual int32_t ClockMs() = 0;

    // The periodic tick timer. The first tick after SetTimerEnabled(true) comes
    // one full interval later.
    virtual void SetTimerInterval(uint32_t ms) = 0;
    virtual uint32_t TimerInterval() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual bool TimerEnabled() const = 0;

    // Window placement in desktop pixels (the window's left and top).
    virtual void SetWindowPosition(int32_t left, int32_t top) = 0;
    virtual void GetWindowPosition(int32_t& left, int32_t& top) = 0;
    // Switches the display to full screen (true) or back to the desktop (false).
    virtual void SetDisplayFullScreen(bool fullScreen) = 0;
    virtual void ShowCursor(bool visible) = 0;
    // A modal box with an OK button; returns when it is dismissed.
    virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
    // Shows the 320x240 frame buffer through the current palette.
    virtual void Present(const GameState& state) = 0;
    // Asks the program to close; the shut-down runs once the current handler returns.
    virtual void RequestClose() = 0;

    virtual AudioLibrary& Audio() = 0;

    // Shakes the gamepads that can, at `strength` 0..65535 for `ms` milliseconds,
    // replacing a rumble still running. A host without pads does nothing.
    virtual void Rumble(uint16_t /*strength*/, uint32_t /*ms*/) {}
    // Whether the key with virtual-key code `key` is held down now (watching a
    // replay fast-forwards while Right is held). Hosts without a keyboard say no.
    virtual bool KeyHeld(uint16_t /*key*/) { return false; }

    // The proportional system font for level texts. Width and height in pixels of
    // `text`; DrawSystemText writes `text` with its top-left corner at (x, y) into
    // the frame buffer in palette index `ink`, clipped to the frame.
    virtual int32_t SystemTextWidth(const std::string& text) = 0;
    virtual int32_t SystemTextHeight(const std::string& text) = 0;
    virtual void DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text,
                                uint8_t ink) = 0;
};

}  // namespace orvel
