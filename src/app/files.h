// Files the game and its tools write.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace orvel {

// Writes `bytes` to `path` atomically: a temporary file beside it, flushed to
// disk, then renamed over `path`. Returns false (and leaves any old file whole)
// on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
}  // namespace orvel
