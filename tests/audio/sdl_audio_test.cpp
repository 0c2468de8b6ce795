// The SDL back end, driven by the game's own audio code, on SDL's disk audio
// driver: what the game plays is written to a file and measured there.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/game_state.h"
#include "audio/audio.h"
#include "audio_support.h"
#include "host/headless_host.h"
#include "sdl/sdl_audio.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// The headless host with the real audio back end in place of the recording one.
class SdlAudioHost : public HeadlessHost {
public:
    AudioLibrary& Audio() override { return *audio; }
    std::unique_ptr<AudioLibrary> audio = MakeSdlAudio();
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvel-audio-XXXXXX";
        dir_ = mkdtemp(pattern);
        output_ = dir_ / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        old_ = fs::current_path();
        fs::current_path(ORVEL_DATA_DIR);  // the game opens its files by bare name
        s.host = &host;
        s.AutoInit = 1;
        s.SoundDevice = 1;
    }
    void TearDown() override {
        host.audio.reset();
        fs::current_path(old_);
        fs::remove_all(dir_);
        unsetenv("SDL_AUDIODRIVER");
    }

    size_t Written() const {
        std::error_code ec;
        size_t size = fs::file_size(output_, ec);
        return ec ? 0 : static_cast<size_t>(size);
    }

    // Waits until the device has written `bytes` more, and answers where that
    // stretch begins (a little after `from`, past what was already buffered).
    size_t WaitFor(size_t from, size_t bytes) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Written() < from + bytes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Written();
    }

    // Level of the 16-bit output between two byte positions.
    double Level(size_t from, size_t to) const {
        std::vector<char> raw = test::ReadBytes(output_.string());
        to = std::min(to, raw.size());
        if (from >= to) return -1;
        return test::Rms(reinterpret_cast<const int16_t*>(raw.data() + from), (to - from) / 2);
    }

    fs::path dir_, output_, old_;
    SdlAudioHost host;
    GameState s;
};

constexpr size_t kQuarterSecond = 44100 / 4 * 4;  // 16-bit stereo at 44100 Hz
constexpr size_t kBufferSlack = 16384;            // what may sit in buffers at a change

TEST_F(SdlAudioTest, DescribesNoSoundTheDefaultAndTheListedOutputs) {
    AudioLibrary& lib = *host.audio;
    ASSERT_TRUE(lib.Init(0, 44100, 256));
    EXPECT_EQ(lib.DeviceDescription(0), "No sound");
    EXPECT_EQ(lib.DeviceDescription(1), "Default output");
    int device = 2;
    while (lib.DeviceDescription(device)) {
        EXPECT_FALSE(lib.DeviceDescription(device)->empty());
        ++device;
    }
    EXPECT_EQ(lib.DeviceDescription(device + 1), std::nullopt);
    EXPECT_FALSE(lib.Init(1, 44100, 256));  // already open
    lib.Free();
}

TEST_F(SdlAudioTest, APlayedSampleComesOut) {
    OpenAudio(s);
    LoadSamples(s);
    EXPECT_TRUE(host.TakeEvents().empty());  // no load error
    size_t quiet = WaitFor(0, kQuarterSecond);
    EXPECT_LT(Level(0, quiet), 0.001);  // the music has not started
    PlaySample(s, 12, kDefaultVolume);
    size_t start = Written();
    WaitFor(start, kQuarterSecond + kBufferSlack);
    CloseAudio(s);
    EXPECT_GT(Level(start, start + kQuarterSecond + kBufferSlack), 0.02);
}

TEST_F(SdlAudioTest, EveryMusicSectionSoundsRightAfterAJumpToIt) {
    OpenAudio(s);
    PlayMusic(s, true);
    WaitFor(0, kQuarterSecond);
    AudioLibrary& lib = *host.audio;
    for (int order = 0; order <= 12; ++order) {
        MusicPosition(s, order);
        EXPECT_EQ(lib.MusicGetOrderPosition(s.MusicChannel) & 0xFFFF, static_cast<uint32_t>(order));
        size_t start = Written() + kBufferSlack;
        size_t end = WaitFor(start, kQuarterSecond);
        EXPECT_GT(Level(start, end), 0.02) << "order " << order;
    }
    CloseAudio(s);
}

TEST_F(SdlAudioTest, MusicVolumeScalesTheRenderedMusic) {
    s.MusicVolume = 0;
    OpenAudio(s);
    PlayMusic(s, true);
    size_t start = WaitFor(0, kQuarterSecond);
    size_t end = WaitFor(start, kQuarterSecond);
    EXPECT_EQ(Level(start, end), 0.0);
    SetMusicVolume(s, 100);
    start = Written() + kBufferSlack;
    end = WaitFor(start, kQuarterSecond);
    EXPECT_GT(Level(start, end), 0.02);
    CloseAudio(s);
}

TEST_F(SdlAudioTest, ReopeningAt22050HzReloadsAndPlays) {
    OpenAudio(s);
    LoadSamples(s);
    PlayMusic(s, true);
    s.Frequency = 22050;
    EXPECT_EQ(ReopenAudio(s), -1);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_TRUE(host.TakeEvents().empty());
    for (int n = 1; n <= kSampleCount; ++n) EXPECT_NE(s.SampleHandles[n], 0u) << n;
    MusicPosition(s, 5);
    EXPECT_EQ(host.audio->MusicGetOrderPosition(s.MusicChannel), 5u);
    PlaySample(s, 46, kDefaultVolume);
    size_t start = Written() + kBufferSlack / 2;
    size_t end = WaitFor(start, kQuarterSecond / 2);
    EXPECT_GT(Level(start, end), 0.02);
    CloseAudio(s);
}

TEST_F(SdlAudioTest, WithoutAnyOutputTheGameRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    s.SoundDevice = 2;
    OpenAudio(s);
    LoadSamples(s);
    EXPECT_TRUE(host.TakeEvents().empty());  // the fall-back to no sound loads every sample
    for (int n = 1; n <= kSampleCount; ++n) EXPECT_NE(s.SampleHandles[n], 0u) << n;
    PlaySample(s, 1, kDefaultVolume);
    PlayMusic(s, true);
    MusicPosition(s, 4);
    EXPECT_EQ(host.audio->MusicGetOrderPosition(s.MusicChannel), 4u);
    EXPECT_EQ(host.audio->DeviceDescription(2), std::nullopt);
    EXPECT_FALSE(fs::exists(output_));
    CloseAudio(s);
}

TEST_F(SdlAudioTest, ADamagedPackFailsTheSameWithAndWithoutSound) {
    fs::current_path(dir_);
    std::vector<char> pack = test::ReadBytes(std::string(ORVEL_DATA_DIR) + "/orvel.001");
    pack[SampleOffsets[20] + 8] = 'X';  // "WAVE" spoilt
    pack.resize(SampleOffsets[30] + 20);  // and cut inside sample 30
    std::ofstream("orvel.001", std::ios::binary).write(pack.data(), static_cast<std::streamsize>(pack.size()));
    for (int device : {0, 1}) {
        s.SoundDevice = device;
        OpenAudio(s);
        LoadSamples(s);
        for (int n = 1; n <= kSampleCount; ++n)
            EXPECT_EQ(s.SampleHandles[n] != 0, n != 20 && n < 30) << "device " << device << " sample " << n;
        for (int n : {20, 30, 53}) PlaySample(s, n, kDefaultVolume);  // harmless
        CloseAudio(s);
    }
}

}  // namespace
}  // namespace orvel
