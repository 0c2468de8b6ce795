// The audio library on SDL2: SDL2_mixer channels for the samples, libopenmpt for
// the music module fed through Mix_HookMusic.
//
// Devices: 0 no sound (nothing is opened and every later call succeeds
// silently), -1 and 1 the system's default output, 2.. the outputs SDL lists
// (their names are the descriptions). Sample n plays on a mixer channel of its
// own; a new playback restarts it. Volumes are 0..100 (larger values count as 100).
//
// SoundFlags bits: 0x1 8-bit output, 0x2 mono output, 0x100 a short output buffer
// (lower latency). MusicFlags bits: 0x4 the music repeats for ever (without it
// the music stops the first time it would go back), 0x200 volume ramping (soft
// note starts and ends), 0x10000 no interpolation. Other bits are ignored.
#pragma once
#include <memory>

#include "host/host.h"

namespace orvel {

namespace SoundFlag {
constexpr int32_t EightBit = 0x1;
constexpr int32_t Mono = 0x2;
constexpr int32_t LowLatency = 0x100;
}  // namespace SoundFlag

namespace MusicFlag {
constexpr int32_t Loop = 0x4;
constexpr int32_t Ramp = 0x200;
constexpr int32_t NoInterpolation = 0x10000;
}  // namespace MusicFlag

std::unique_ptr<AudioLibrary> MakeSdlAudio();

}  // namespace orvel
