// The sounds are RIFF WAV files stored one after the other in the sample pack;
// both audio back ends (SDL's and the browser's) take them out the same way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

// The bytes of the RIFF WAV that starts at byte `offset` of `file` (its header
// gives its length; at most 16 MiB, less when the file ends early). Empty when
// there is no RIFF WAVE header there.
std::vector<uint8_t> ReadWav(const std::string& file, uint32_t offset);

}  // namespace orvel
