// The audio device, the 53 samples of orvel.001 and the music module orvel.xm,
// all through the host's audio library.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {
struct GameState;

// Byte offset of each sample 1..53 inside orvel.001 (index 0 unused).
extern const std::array<uint32_t, 54> SampleOffsets;

// Start-up: opens SoundDevice (or no sound when AutoInit is 0) with the fallbacks
// default and then no sound, loads the music and sets its volume.
void OpenAudio(GameState& state);
// Shut-down: releases the device, then frees the samples.
void CloseAudio(GameState& state);
// Starts the music (restart true: from its beginning).
void PlayMusic(GameState& state, bool restart);
// Applies MusicVolume (0..100) to the music.
void ApplyMusicVolume(GameState& state);
// Sets the music channel's volume to `volume` 0..100.
void SetMusicVolume(GameState& state, int32_t volume);

// Plays sample n (1..53) once; volume kDefaultVolume means SoundVolume; n out of
// range or volume <= 0 does nothing. A sample at kDefaultVolume is a sound made at
// the hero and gets its caption (audio/captions.h).
void PlaySample(GameState& state, int32_t n, int32_t volume);
// The same without the caption, for callers that caption the sound themselves
// (a sound made at a cell of the map).
void StartSample(GameState& state, int32_t n, int32_t volume);

int32_t ReopenAudio(GameState& state);                  // command 37
// Command 40: loads the 53 samples, each replacing (and releasing) the one loaded
// before in its slot; the first failure on a real device is reported once.
int32_t LoadSamples(GameState& state);
int32_t FreeSamples(GameState& state);                  // command 41
int32_t MusicPosition(GameState& state, int32_t order); // command 47
}  // namespace orvel
