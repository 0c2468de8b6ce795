/*
 * Implements the headless host's logged services: each call that matters appends a line to the
 * events vector, which tests empty with TakeEvents. RecordingAudio writes to that same vector,
 * which its owning HeadlessHost passes in. It keeps a pretend sample table: SampleLoad hands out
 * rising handles, each mapped to the sample number whose SampleOffsets entry equals the load
 * offset, and the handle also serves as its own channel. Music is one fixed handle whose order
 * position is stored and reported only while a readable module is loaded. Free drops the samples
 * and the module, so later plays log nothing.
 */
#include "host/headless_host.h"

#include <cstdio>
#include <fstream>

#include "audio/audio.h"

namespace orvel {

std::string QuoteString(const std::string& text) {
    std::string out = "\"";
    // Reading the bytes as unsigned char keeps those above 0x7F from turning negative. For
    // example, a tab becomes \x09, and the two UTF-8 bytes of é become \xC3\xA9.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {
// True only if the file opens and holds more than `offset` bytes, so offset 0 accepts any
// non-empty file.
bool CanRead(const std::string& file, uint64_t offset) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    return static_cast<uint64_t>(in.tellg()) > offset;
}
}  // namespace

bool RecordingAudio::Init(int32_t device, int32_t frequency, int32_t) {
    // The open is logged even when it fails; a device listed in failingDevices answers false.
    events_.push_back("audio-open " + std::to_string(device) + " " + std::to_string(frequency));
    return failingDevices.count(device) == 0;
}

void RecordingAudio::Free() {
    events_.push_back("audio-free");
    sampleNumbers_.clear();
    volumes_.clear();
    musicLoaded_ = false;
}

std::optional<std::string> RecordingAudio::DeviceDescription(int32_t device) {
    if (device == 0) return "No sound";
    if (device == 1) return "Default output";
    return std::nullopt;
}

uint32_t RecordingAudio::MusicLoad(const std::string& file, int32_t) {
    // Loading resets the order to 0. An empty or unreadable file leaves no module, so later music
    // calls are ignored.
    order_ = 0;
    musicLoaded_ = CanRead(file, 0);
    return musicLoaded_ ? kMusicHandle : 0;
}

uint32_t RecordingAudio::SampleLoad(const std::string& file, uint32_t offset, int32_t, int32_t) {
    if (!CanRead(file, offset)) return 0;
    int32_t number = 0;
    // The sample number is found by its offset among 1..53; the last match wins, and an offset
    // found nowhere records 0.
    for (int32_t n = 1; n <= 53; ++n)
        if (SampleOffsets[n] == offset) number = n;
    // Handles start at 1 and only grow, so a freed handle is not handed out again.
    uint32_t handle = nextHandle_++;
    sampleNumbers_[handle] = number;
    return handle;
}

void RecordingAudio::SampleFree(uint32_t sample) { sampleNumbers_.erase(sample); }

uint32_t RecordingAudio::SampleGetChannel(uint32_t sample) {
    // A loaded sample is its own channel; a freed or unknown handle gives 0, which the channel
    // calls ignore.
    return sampleNumbers_.count(sample) ? sample : 0;
}

void RecordingAudio::ChannelSetAttributes(uint32_t channel, int32_t, int32_t volume, int32_t) {
    if (channel == 0) return;
    if (channel == kMusicHandle) {
        if (musicLoaded_) events_.push_back("music-volume " + std::to_string(volume));
        return;
    }
    // The volume is stored per channel and logged only when the sample plays.
    volumes_[channel] = volume;
}

void RecordingAudio::ChannelPlay(uint32_t channel, bool restart) {
    if (channel == 0) return;
    if (channel == kMusicHandle) {
        if (!musicLoaded_) return;
        // A restart rewinds the stored order to 0 before the play is logged.
        if (restart) order_ = 0;
        events_.push_back(std::string("music-play ") + (restart ? "1" : "0"));
        return;
    }
    auto it = sampleNumbers_.find(channel);
    if (it == sampleNumbers_.end()) return;
    // A channel played before any volume was set reports volume 0, because the map lookup inserts
    // it.
    events_.push_back("sample " + std::to_string(it->second) + " " + std::to_string(volumes_[channel]));
}

uint32_t RecordingAudio::MusicGetOrderPosition(uint32_t music) {
    return music == kMusicHandle && musicLoaded_ ? order_ : 0xFFFFFFFFu;
}

void RecordingAudio::ChannelSetPosition(uint32_t channel, uint64_t position) {
    if (channel != kMusicHandle || !musicLoaded_) return;
    // Only the order in bits 0..15 is kept; the row and flag bits are dropped.
    order_ = static_cast<uint32_t>(position & 0xFFFF);
    events_.push_back("music-order " + std::to_string(order_));
}

void HeadlessHost::SetDisplayFullScreen(bool fullScreen) {
    events.push_back(std::string("fullscreen ") + (fullScreen ? "1" : "0"));
}

void HeadlessHost::MessageBox(const std::string& caption, const std::string& text) {
    events.push_back("messagebox " + QuoteString(caption) + " " + QuoteString(text));
}

void HeadlessHost::RequestClose() {
    // Only the first request logs "close"; later ones change nothing.
    if (!closeRequested) events.push_back("close");
    closeRequested = true;
}

int32_t HeadlessHost::SystemTextWidth(const std::string& text) { return systemFont_.TextWidth(text); }
int32_t HeadlessHost::SystemTextHeight(const std::string& text) { return systemFont_.TextHeight(text); }
void HeadlessHost::DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) {
    systemFont_.DrawText(state, x, y, text, ink);
}

std::vector<std::string> HeadlessHost::TakeEvents() {
    std::vector<std::string> out;
    // Swapping the log out leaves it empty, so each event is returned once.
    out.swap(events);
    return out;
}

}  // namespace orvel
