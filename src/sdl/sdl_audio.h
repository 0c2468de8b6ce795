// The audio library on SDL2: SDL2_mixer channels for the samples, libopenmpt for
// the music module fed through Mix_HookMusic.
#pragma once
#include <memory>

#include "host/host.h"

namespace orvel {
std::unique_ptr<AudioLibrary> MakeSdlAudio();
}
