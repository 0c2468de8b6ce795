// Whole-file reading and atomic writing, shared by the game's data files and the tools.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// Up to `maxBytes` bytes of `path` from byte `offset` on (fewer at the end of the
// file, none when the offset lies beyond it). Nothing when the file cannot be
// opened, is a directory, or the offset is negative.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, int64_t offset, size_t maxBytes);

// Writes `data` as the whole file `path`: a temporary file beside it, flushed to
// disk, then renamed over `path`. Returns false, leaving any old file whole and no
// temporary file behind, on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view data);
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
}  // namespace orvel
