/*
 * Drives the host's audio library: opening and closing the device, the music channel loaded from
 * the module, and the sample slots loaded from the sample pack at the byte offsets in
 * SampleOffsets. GameState carries the shared handles: MusicChannel for the music and
 * SampleHandles[1..kSampleCount] for each slot, where 0 means nothing is loaded. Both music and
 * sample volume go through ChannelSetAttributes with only the volume varying between calls. The
 * int32_t functions return -1 for the script commands they serve.
 */
#include "audio/audio.h"

#include <string>

#include "app/folders.h"
#include "app/game_state.h"
#include "audio/captions.h"
#include "host/host.h"

namespace orvel {

const std::array<uint32_t, 54> SampleOffsets = {
    0,      0,      28406,  49234,  67646,  72282,  85894,  87560,  96926,  124108, 146378,
    162642, 198816, 222164, 248682, 263474, 265738, 274294, 288896, 290756, 300878, 312106,
    317068, 319208, 320632, 327406, 329528, 332868, 342072, 348220, 356500, 371760, 386870,
    402792, 412282, 418416, 426308, 448034, 456752, 459598, 470112, 485562, 489240, 492564,
    499380, 504780, 505638, 530774, 542878, 551368, 558806, 573362, 596824, 602908};

namespace {
constexpr const char* kMusicFile = "orvel.xm";
constexpr const char* kSampleFile = "orvel.001";
constexpr int32_t kKeepRate = -1;
constexpr int32_t kKeepPan = -101;

AudioLibrary& Lib(GameState& state) { return state.host->Audio(); }

void LoadMusic(GameState& state) {
    state.MusicChannel = Lib(state).MusicLoad(DataFile(state, kMusicFile), state.MusicFlags);
}
}  // namespace

void OpenAudio(GameState& state) {
    // With AutoInit other than 1 the device asked for is 0, whatever SoundDevice holds.
    int32_t device = state.AutoInit == 1 ? state.SoundDevice : 0;
    AudioLibrary& lib = Lib(state);
    // Each Init is tried only when the one before returned false. The last attempt's result is not
    // looked at.
    if (!lib.Init(device, state.Frequency, state.SoundFlags) &&
        !lib.Init(-1, state.Frequency, state.SoundFlags))
        lib.Init(0, state.Frequency, state.SoundFlags);
    LoadMusic(state);
    ApplyMusicVolume(state);
}

void CloseAudio(GameState& state) {
    Lib(state).Free();
    FreeSamples(state);
}

void PlayMusic(GameState& state, bool restart) { Lib(state).ChannelPlay(state.MusicChannel, restart); }

void SetMusicVolume(GameState& state, int32_t volume) {
    Lib(state).ChannelSetAttributes(state.MusicChannel, kKeepRate, volume, kKeepPan);
}

void ApplyMusicVolume(GameState& state) { SetMusicVolume(state, state.MusicVolume); }

void PlaySample(GameState& state, int32_t n, int32_t volume) {
    if (volume == kDefaultVolume) CaptionSound(state, n, kNearLoudness);
    StartSample(state, n, volume);
}

void StartSample(GameState& state, int32_t n, int32_t volume) {
    // Slots run 1..kSampleCount, with slot 0 unused. A zero or negative volume plays nothing at
    // all.
    if (n <= 0 || n > kSampleCount || volume <= 0) return;
    if (volume == kDefaultVolume) volume = state.SoundVolume;
    AudioLibrary& lib = Lib(state);
    // A channel is fetched for each play, and its volume is set before playing it from the start.
    uint32_t channel = lib.SampleGetChannel(state.SampleHandles[n]);
    lib.ChannelSetAttributes(channel, kKeepRate, volume, kKeepPan);
    lib.ChannelPlay(channel, true);
}

int32_t ReopenAudio(GameState& state) {
    FreeSamples(state);
    AudioLibrary& lib = Lib(state);
    lib.Free();
    lib.Init(state.SoundDevice, state.Frequency, state.SoundFlags);
    LoadMusic(state);
    PlayMusic(state, false);
    ApplyMusicVolume(state);
    LoadSamples(state);
    return -1;
}

int32_t LoadSamples(GameState& state) {
    AudioLibrary& lib = Lib(state);
    for (int32_t n = 1; n <= kSampleCount; ++n) {
        // A sample loaded before is released first: a script that loads again and
        // again would otherwise pile up samples and channels until memory runs out.
        if (state.SampleHandles[n] != 0) lib.SampleFree(state.SampleHandles[n]);
        state.SampleHandles[n] = lib.SampleLoad(DataFile(state, kSampleFile), SampleOffsets[n], 1, 0x10000);
        // A failure is reported only on a device other than 0 and only while SampleErrorShown is
        // clear. Setting the flag below keeps later failures silent, in this call and in the next
        // ones.
        bool report = state.SampleHandles[n] == 0 && state.SoundDevice != 0 &&
                      !(state.GameFlags & Flag::SampleErrorShown);
        if (!report) continue;
        state.host->MessageBox("Sample load error", "Sample #" + std::to_string(n) + " offset " +
                                                        std::to_string(SampleOffsets[n]));
        state.GameFlags |= Flag::SampleErrorShown;
    }
    return -1;
}

int32_t FreeSamples(GameState& state) {
    AudioLibrary& lib = Lib(state);
    for (int32_t n = 1; n <= kSampleCount; ++n) lib.SampleFree(state.SampleHandles[n]);
    return -1;
}

int32_t MusicPosition(GameState& state, int32_t order) {
    AudioLibrary& lib = Lib(state);
    // Only the low 16 bits of the position are compared. The seek happens only when they differ,
    // so order 3 at position 3 does nothing.
    uint32_t current = lib.MusicGetOrderPosition(state.MusicChannel) & 0xFFFF;
    if (static_cast<int32_t>(current) != order)
        lib.ChannelSetPosition(state.MusicChannel, (static_cast<uint64_t>(order) & 0xFFFF) | 0x80000000u);
    return -1;
}

}  // namespace orvel
