/*
 * Cuts one RIFF WAV out of a larger file. It checks the RIFF and WAVE tags at `offset`, then reads
 * as many bytes as the header's length gives, capped at kMaxWavBytes.
 */
#include "audio/wav.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace orvel {

namespace {
constexpr size_t kMaxWavBytes = 16u << 20;
}  // namespace

std::vector<uint8_t> ReadWav(const std::string& file, uint32_t offset) {
    std::ifstream in(file, std::ios::binary);
    uint8_t header[12];
    if (!in.seekg(offset) || !in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return {};
    // Little-endian chunk size plus the 8 bytes before it: a size field of 36 gives a 44-byte
    // file.
    size_t size = 8 + (header[4] | header[5] << 8 | header[6] << 16 | static_cast<size_t>(header[7]) << 24);
    size = std::min(size, kMaxWavBytes);
    std::vector<uint8_t> bytes(header, header + sizeof header);
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data() + sizeof header), static_cast<std::streamsize>(size - sizeof header));
    // Shrinks to the bytes actually read when the file ends early.
    bytes.resize(sizeof header + static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace orvel
