#include "web/web_audio.h"

namespace orvel {

namespace {

// Until sound arrives: a device that opens and plays nothing.
class SilentAudio : public AudioLibrary {
public:
    bool Init(int32_t, int32_t, int32_t) override { return true; }
    void Free() override {}
    std::optional<std::string> DeviceDescription(int32_t device) override {
        if (device == 0) return "No sound";
        if (device == 1) return "Default output";
        return std::nullopt;
    }
    uint32_t MusicLoad(const std::string&, int32_t) override { return 1; }
    uint32_t SampleLoad(const std::string&, uint32_t, int32_t, int32_t) override { return ++next_; }
    void SampleFree(uint32_t) override {}
    uint32_t SampleGetChannel(uint32_t sample) override { return sample; }
    void ChannelSetAttributes(uint32_t, int32_t, int32_t, int32_t) override {}
    void ChannelPlay(uint32_t, bool) override {}
    uint32_t MusicGetOrderPosition(uint32_t) override { return 0; }
    void ChannelSetPosition(uint32_t, uint64_t) override {}

private:
    uint32_t next_ = 1;
};

}  // namespace

std::unique_ptr<AudioLibrary> MakeWebAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace orvel
