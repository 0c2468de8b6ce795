// The loaded picture of the credits pages: loading it from a picture pack,
// drawing it (command 38) and discarding it (command 39).
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

// Decodes the GIF that starts at byte `offset` of `file` (a bare name in the
// working directory) into LoadedPicture. The game clock is stopped for the load
// and restarted afterwards if it was running, also when the load fails. Throws
// EGifException (gfx/gif.h), leaving LoadedPicture as it was.
void LoadPicture(GameState& state, const std::string& file, uint64_t offset);

// Command 38: copies LoadedPicture onto the frame with its top-left pixel at
// (left, top), clipped to the frame; each of its colours is drawn as the nearest
// palette entry (MatchColour). Nothing when there is no picture. Result -1.
int32_t DrawPicture(GameState& state, int32_t left, int32_t top);
// Command 39: LoadedPicture becomes empty (width 0). Result -1.
int32_t DiscardPicture(GameState& state);
}  // namespace orvel
