// Files the game saves are replaced atomically, so that a crash or a full disk
// while saving never leaves a half-written file behind.
#pragma once
#include <string>

namespace orvel {

// Writes `content` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. Returns false (and leaves the old file whole, with no
// temporary file left over) on any failure.
bool AtomicWriteFile(const std::string& path, const std::string& content);
}  // namespace orvel
