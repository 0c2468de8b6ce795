// Sound captions: during play, the sounds that tell the player something are
// also shown as short texts ("[door opens]") for players who cannot hear them.
// At most kCaptionLines at once, newest last; each stays about 1.5 s, counted in
// clock ticks so that frames stay reproducible.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;
struct SoundCaption;

// Loudness of a sound made at the hero's cell (the volume command 54 gives there
// with the sound volume at 100).
constexpr int32_t kNearLoudness = 100;
// A sound at this loudness or below is captioned as distant: half the full
// volume, a squared distance of 84 cells or more (about nine cells away).
constexpr int32_t kDistantLoudness = 50;
constexpr uint32_t kCaptionMs = 1500;

// The caption of sample n without brackets ("door opens"), or nullptr for a sample
// that needs none (footsteps, menu sounds, a sign's sound next to its own text).
const char* CaptionText(int32_t sample);

// The text shown for a caption line: "[door opens]", "[distant explosion]".
std::string CaptionLineText(const SoundCaption& line);

// Sample n was heard during play at `loudness` (see kNearLoudness). With Captions
// on, on the play screen, and for a sample with a caption: its line goes to the
// bottom of the list for kCaptionMs (a line with the same text already shown moves
// there instead of showing twice); a fourth line pushes out the oldest.
void CaptionSound(GameState& state, int32_t sample, int32_t loudness);

// One unpaused clock tick: every line's time runs down; lines whose time is up go.
void AgeCaptions(GameState& state);
}  // namespace orvel
