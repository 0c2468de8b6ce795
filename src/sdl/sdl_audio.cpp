#include "sdl/sdl_audio.h"

namespace orvel {

namespace {
// Silent until the SDL audio back end is written: every call succeeds quietly.
class SilentAudio : public AudioLibrary {
public:
    bool Init(int32_t, int32_t, int32_t) override { return true; }
    void Free() override {}
    std::optional<std::string> DeviceDescription(int32_t device) override {
        if (device == 0) return "No sound";
        return std::nullopt;
    }
    uint32_t MusicLoad(const std::string&, int32_t) override { return 0; }
    uint32_t SampleLoad(const std::string&, uint32_t, int32_t, int32_t) override { return 0; }
    void SampleFree(uint32_t) override {}
    uint32_t SampleGetChannel(uint32_t) override { return 0; }
    void ChannelSetAttributes(uint32_t, int32_t, int32_t, int32_t) override {}
    void ChannelPlay(uint32_t, bool) override {}
    uint32_t MusicGetOrderPosition(uint32_t) override { return 0; }
    void ChannelSetPosition(uint32_t, uint64_t) override {}
};
}  // namespace

std::unique_ptr<AudioLibrary> MakeSdlAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace orvel
