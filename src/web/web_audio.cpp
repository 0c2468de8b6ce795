#include "web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

#include "audio/wav.h"

namespace orvel {

namespace {

constexpr uint32_t kNoOrder = 0xFFFFFFFFu;
constexpr uint32_t kPositionByOrder = 0x80000000u;

// The page's WebAudio side (orvel.audio in orvel_page.js).
EM_JS(bool, PageAudioOpen, (), { return orvel.audio.open(); });
EM_JS(void, PageAudioClose, (), { orvel.audio.close(); });
EM_JS(int32_t, PageMusicPieces, (), { return orvel.audio.pieceCount(); });
EM_JS(void, PageMusicPlay, (int32_t order, bool fromStart), { orvel.audio.playMusic(order, fromStart); });
EM_JS(void, PageMusicVolume, (int32_t volume), { orvel.audio.musicVolume(volume); });
EM_JS(void, PageSampleLoad, (uint32_t handle, const uint8_t* wav, size_t size),
      { orvel.audio.loadSample(handle, HEAPU8.slice(wav, wav + size)); });
EM_JS(void, PageSampleFree, (uint32_t handle), { orvel.audio.freeSample(handle); });
EM_JS(void, PageSamplePlay, (uint32_t handle, int32_t volume, bool restart),
      { orvel.audio.playSample(handle, volume, restart); });

// The library as the desktop's (src/sdl/sdl_audio.cpp) behaves: device 0 is a
// silent device on which everything loads and the music's order still moves;
// the music is the section pieces of pieces.json, one per order position, each
// looping on itself as the module's sections do. The order position is the
// game's, kept here, so it never waits for the browser to decode a piece.
class WebAudio : public AudioLibrary {
public:
    ~WebAudio() override { Free(); }

    bool Init(int32_t device, int32_t frequency, int32_t) override {
        if (mode_ != Mode::Closed) return false;
        if (device == 0) {
            mode_ = Mode::Silent;
            return true;
        }
        // One output: the browser's. Its rate is the browser's own.
        if ((device != 1 && device != -1) || frequency < 4000 || frequency > 192000 || !PageAudioOpen()) return false;
        mode_ = Mode::Open;
        return true;
    }

    void Free() override {
        if (mode_ == Mode::Open) PageAudioClose();
        samples_.clear();
        music_ = 0;
        mode_ = Mode::Closed;
    }

    std::optional<std::string> DeviceDescription(int32_t device) override {
        if (device == 0) return "No sound";
        if (device == 1) return "Default output";
        return std::nullopt;
    }

    uint32_t MusicLoad(const std::string&, int32_t) override {
        if (mode_ == Mode::Closed) return 0;
        music_ = nextHandle_++;
        order_ = 0;
        playing_ = false;
        return music_;
    }

    uint32_t SampleLoad(const std::string& file, uint32_t offset, int32_t, int32_t) override {
        if (mode_ == Mode::Closed) return 0;
        std::vector<uint8_t> wav = ReadWav(file, offset);
        if (wav.empty()) return 0;
        uint32_t handle = nextHandle_++;
        samples_[handle] = true;
        if (mode_ == Mode::Open) PageSampleLoad(handle, wav.data(), wav.size());
        return handle;
    }

    void SampleFree(uint32_t handle) override {
        if (!samples_.erase(handle)) return;
        if (mode_ == Mode::Open) PageSampleFree(handle);
    }

    // A sample's channel answers to the sample's own handle.
    uint32_t SampleGetChannel(uint32_t handle) override { return samples_.count(handle) ? handle : 0; }

    void ChannelSetAttributes(uint32_t channel, int32_t, int32_t volume, int32_t) override {
        if (volume < 0) return;
        volume = std::min(volume, 100);
        if (channel != 0 && channel == music_) {
            if (mode_ == Mode::Open) PageMusicVolume(volume);
            return;
        }
        auto it = samples_.find(channel);
        if (it != samples_.end()) volumes_[channel] = volume;
    }

    void ChannelPlay(uint32_t channel, bool restart) override {
        if (channel != 0 && channel == music_) {
            if (restart) order_ = 0;
            bool start = restart || !playing_;
            playing_ = true;
            if (mode_ == Mode::Open && start) PageMusicPlay(static_cast<int32_t>(order_), true);
            return;
        }
        if (!samples_.count(channel) || mode_ != Mode::Open) return;
        auto volume = volumes_.find(channel);
        PageSamplePlay(channel, volume == volumes_.end() ? 100 : volume->second, restart);
    }

    uint32_t MusicGetOrderPosition(uint32_t music) override {
        if (music == 0 || music != music_) return kNoOrder;
        return order_;
    }

    // Sections are started at their first row; the game asks for no other.
    void ChannelSetPosition(uint32_t channel, uint64_t position) override {
        if (channel == 0 || channel != music_ || !(position & kPositionByOrder)) return;
        uint32_t order = static_cast<uint32_t>(position & 0xFFFF);
        if (static_cast<int32_t>(order) >= PageMusicPieces()) return;
        order_ = order;
        if (mode_ == Mode::Open && playing_) PageMusicPlay(static_cast<int32_t>(order_), true);
    }

private:
    enum class Mode { Closed, Silent, Open };
    Mode mode_ = Mode::Closed;
    uint32_t nextHandle_ = 1;
    std::map<uint32_t, bool> samples_;
    std::map<uint32_t, int32_t> volumes_;  // by sample channel: the volume last set
    uint32_t music_ = 0;
    uint32_t order_ = 0;
    bool playing_ = false;
};

}  // namespace

std::unique_ptr<AudioLibrary> MakeWebAudio() { return std::make_unique<WebAudio>(); }

}  // namespace orvel
