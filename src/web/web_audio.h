// The game's sound in the browser (WebAudio): the samples from orvel.001 at
// their volumes, and the music as pieces rendered at build time, one looping
// piece per order position the game jumps to (tools/webmusic).
#pragma once
#include <memory>

#include "host/host.h"

namespace orvel {

std::unique_ptr<AudioLibrary> MakeWebAudio();

}  // namespace orvel
