/*
 * Checks the audio layer against a recording host that logs each device open, sample, music call
 * and message box as a text event. AudioWorld writes a sample pack and a module file into a
 * temporary game directory so that opening, loading, playing, re-opening and closing can be tried
 * with missing or short files. Most tests first drain the events from setup with TakeEvents, then
 * compare the exact events a single call or command produced. Several tests are table-driven, and
 * each row builds a fresh world so no state carries over between cases.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "test_support.h"
#include "world/commands.h"

namespace orvel {
namespace {

using Events = std::vector<std::string>;

// A game directory with a sample pack of `sampleBytes` bytes and a module file.
struct AudioWorld {
    test::TempGameDir dir;
    test::World w;
    // A size of 0 writes no pack at all and music=false leaves out the module, which is how tests
    // build the missing-file cases.
    explicit AudioWorld(size_t sampleBytes = 700000, bool music = true) {
        if (sampleBytes > 0) dir.Write("orvel.001", std::string(sampleBytes, 'x'));
        if (music) dir.Write("orvel.xm", "module");
    }
    // The cast assumes the test host's audio is a RecordingAudio; through it tests set
    // failingDevices and look up sample channels.
    RecordingAudio& Audio() { return static_cast<RecordingAudio&>(w.host.Audio()); }
};

TEST(OpenAudio, TriesTheChosenDeviceThenTheDefaultThenNoSound) {
    struct Case {
        uint8_t autoInit;
        int32_t device;
        std::set<int32_t> failing;
        Events opens;
    };
    // Rows are autoInit, chosen device, devices made to fail, and expected opens. With autoInit 1
    // the order is the chosen device, then -1, then 0; with autoInit 0 it starts at 0 and falls
    // back to -1; a chosen device 0 with autoInit 1 opens 0 only.
    const Case cases[] = {
        {1, 3, {}, {"audio-open 3 22050"}},
        {1, 3, {3}, {"audio-open 3 22050", "audio-open -1 22050"}},
        {1, 3, {3, -1}, {"audio-open 3 22050", "audio-open -1 22050", "audio-open 0 22050"}},
        // The last fallback is not looked at: nothing follows it even when it fails.
        {1, 3, {3, -1, 0}, {"audio-open 3 22050", "audio-open -1 22050", "audio-open 0 22050"}},
        {0, 3, {}, {"audio-open 0 22050"}},
        {0, 3, {0}, {"audio-open 0 22050", "audio-open -1 22050"}},
        {1, 0, {}, {"audio-open 0 22050"}},
    };
    for (const Case& c : cases) {
        AudioWorld a;
        a.Audio().failingDevices = c.failing;
        a.w.s.AutoInit = c.autoInit;
        a.w.s.SoundDevice = c.device;
        a.w.s.Frequency = 22050;
        a.w.s.MusicVolume = 63;
        OpenAudio(a.w.s);
        // Every row also expects the music volume to be set after the opens, and a music channel
        // even when all three devices failed.
        Events expected = c.opens;
        expected.push_back("music-volume 63");
        EXPECT_EQ(a.w.host.TakeEvents(), expected) << int(c.autoInit) << " " << c.device;
        EXPECT_NE(a.w.s.MusicChannel, 0u);
    }
}

TEST(OpenAudio, MissingModuleLeavesTheMusicSilentAndEveryMusicCallHarmless) {
    // With the world's defaults, the single open is device 0 at 44100 Hz, and no music-volume
    // event follows because no music was loaded.
    AudioWorld a(700000, false);
    OpenAudio(a.w.s);
    EXPECT_EQ(a.w.s.MusicChannel, 0u);
    PlayMusic(a.w.s, true);
    MusicPosition(a.w.s, 3);
    SetMusicVolume(a.w.s, 50);
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"audio-open 0 44100"}));
}

TEST(LoadSamples, ReportsOnlyTheFirstFailureAndOnlyForARealDevice) {
    struct Case {
        size_t packBytes;  // 0: no pack at all
        int32_t device;
        bool alreadyShown;
        Events boxes;
    };
    // A missing pack fails at sample 1, a 100000-byte pack loads samples 1 to 8, device 0 never
    // shows a box, and a flag already set suppresses it.
    const Case cases[] = {
        {0, 2, false, {"messagebox \"Sample load error\" \"Sample #1 offset 0\""}},
        // Cut short after sample 8: samples 9..53 fail, the box names 9.
        {100000, 1, false, {"messagebox \"Sample load error\" \"Sample #9 offset 124108\""}},
        {0, 0, false, {}},
        {0, 2, true, {}},
        {700000, 2, false, {}},
    };
    for (const Case& c : cases) {
        AudioWorld a(c.packBytes);
        a.w.s.SoundDevice = c.device;
        if (c.alreadyShown) a.w.s.GameFlags |= Flag::SampleErrorShown;
        EXPECT_EQ(GameCommand(a.w.s, 40), -1);
        // The handles are copied so the test can check that the second load released every channel
        // the first load held.
        const auto firstHandles = a.w.s.SampleHandles;
        EXPECT_EQ(GameCommand(a.w.s, 40), -1);  // a second load shows no second box
        // ... and releases what the first one loaded.
        for (int n = 1; n <= kSampleCount; ++n)
            EXPECT_EQ(a.Audio().SampleGetChannel(firstHandles[n]), 0u) << n;
        EXPECT_EQ(a.w.host.TakeEvents(), c.boxes) << c.packBytes << " " << c.device;
        bool shown = a.w.s.GameFlags & Flag::SampleErrorShown;
        // The flag ends up set when a box was shown now or before, and stays clear otherwise.
        EXPECT_EQ(shown, c.alreadyShown || !c.boxes.empty());
        // Failed samples stay 0, the others hold handles.
        for (int n = 1; n <= kSampleCount; ++n)
            EXPECT_EQ(a.w.s.SampleHandles[n] != 0, SampleOffsets[n] < c.packBytes) << n;
    }
}

TEST(PlaySample, PlaysOnlyValidNumbersAndPositiveVolumes) {
    struct Case {
        int32_t n;
        int32_t volume;
        int32_t soundVolume;
        Events events;
    };
    // kDefaultVolume takes SoundVolume (80, or 0 in the third row), any other positive volume
    // passes through as given; numbers outside 1 to 53 and volumes of 0 or below emit nothing.
    // kDefaultVolume - 1 logging as 2147483646 shows kDefaultVolume is INT32_MAX.
    const Case cases[] = {
        {1, kDefaultVolume, 80, {"sample 1 80"}},
        {53, 37, 80, {"sample 53 37"}},
        {12, kDefaultVolume, 0, {"sample 12 0"}},  // started, at volume 0
        {0, kDefaultVolume, 80, {}},
        {54, kDefaultVolume, 80, {}},
        {-1, kDefaultVolume, 80, {}},
        {5, 0, 80, {}},
        {5, -7, 80, {}},
        {5, kDefaultVolume - 1, 80, {"sample 5 2147483646"}},
    };
    for (const Case& c : cases) {
        AudioWorld a;
        OpenAudio(a.w.s);
        LoadSamples(a.w.s);
        a.w.host.TakeEvents();
        a.w.s.SoundVolume = c.soundVolume;
        PlaySample(a.w.s, c.n, c.volume);
        EXPECT_EQ(a.w.host.TakeEvents(), c.events) << c.n << " " << c.volume;
    }
}

TEST(PlaySample, ASampleThatFailedToLoadStaysSilent) {
    // Sample 9 lies past the end of a 100000-byte pack while sample 8 fits; device 0 keeps the
    // load from showing a box.
    AudioWorld a(100000);
    a.w.s.SoundDevice = 0;
    OpenAudio(a.w.s);
    LoadSamples(a.w.s);
    a.w.host.TakeEvents();
    PlaySample(a.w.s, 9, kDefaultVolume);
    PlaySample(a.w.s, 8, kDefaultVolume);
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"sample 8 100"}));
}

TEST(ReopenAudio, FreesReopensTheChosenDeviceOnceRestartsTheMusicAndReloads) {
    AudioWorld a;
    a.w.s.SoundDevice = 2;
    OpenAudio(a.w.s);
    LoadSamples(a.w.s);
    PlayMusic(a.w.s, true);
    MusicPosition(a.w.s, 5);
    const auto oldHandles = a.w.s.SampleHandles;
    a.w.host.TakeEvents();

    a.w.s.AutoInit = 0;  // re-opening ignores it
    a.w.s.Frequency = 22050;
    a.w.s.MusicVolume = 40;
    // Making device 2 fail proves re-opening tries the chosen device once, with no fallback to -1
    // or 0 and regardless of AutoInit.
    a.Audio().failingDevices = {2};  // one attempt only, whatever it answers
    EXPECT_EQ(GameCommand(a.w.s, 37), -1);
    EXPECT_EQ(a.w.host.TakeEvents(),
              (Events{"audio-free", "audio-open 2 22050", "music-play 0", "music-volume 40"}));
    // Every sample is loaded again with a fresh handle, none reused from before the re-open.
    for (int n = 1; n <= kSampleCount; ++n) {
        EXPECT_NE(a.w.s.SampleHandles[n], 0u);
        EXPECT_NE(a.w.s.SampleHandles[n], oldHandles[n]);
    }
    // The new module starts from its beginning.
    MusicPosition(a.w.s, 0);
    // Only the sample event is expected, which confirms that the MusicPosition(0) above emitted
    // nothing.
    PlaySample(a.w.s, 3, kDefaultVolume);
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"sample 3 100"}));
}

TEST(MusicPosition, JumpsOnlyWhenTheOrderDiffers) {
    AudioWorld a;
    OpenAudio(a.w.s);
    PlayMusic(a.w.s, true);
    a.w.host.TakeEvents();
    // Command 47 jumps only when the requested order differs from the current one: the repeated 4
    // and the initial 0 log nothing.
    EXPECT_EQ(GameCommand(a.w.s, 47, 0, 0), -1);  // already at order 0
    EXPECT_EQ(GameCommand(a.w.s, 47, 4, 0), -1);
    EXPECT_EQ(GameCommand(a.w.s, 47, 4, 0), -1);
    EXPECT_EQ(GameCommand(a.w.s, 47, 1, 0), -1);
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"music-order 4", "music-order 1"}));
    // Restarting the music puts it back at order 0.
    PlayMusic(a.w.s, true);
    MusicPosition(a.w.s, 0);
    MusicPosition(a.w.s, 1);
    // PlayMusic(true) logs as music-play 1, and after it order 0 is current again, so only the
    // jump to 1 is logged.
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"music-play 1", "music-order 1"}));
}

TEST(CloseAudio, ReleasesTheDeviceThenFreesTheSamples) {
    AudioWorld a;
    OpenAudio(a.w.s);
    LoadSamples(a.w.s);
    a.w.host.TakeEvents();
    CloseAudio(a.w.s);
    // CloseAudio logs only audio-free; the samples and the music go with it, so none of the later
    // calls emits an event.
    EXPECT_EQ(a.w.host.TakeEvents(), (Events{"audio-free"}));
    // Nothing loaded survives the device.
    PlaySample(a.w.s, 1, kDefaultVolume);
    MusicPosition(a.w.s, 3);
    SetMusicVolume(a.w.s, 10);
    EXPECT_TRUE(a.w.host.TakeEvents().empty());
}

}  // namespace
}  // namespace orvel
