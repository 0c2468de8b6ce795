// The samples of the music's instruments: pitched tones built from harmonics,
// percussion from an effect recipe.
#pragma once
#include <string>
#include <vector>

#include "synth.h"
#include "xm.h"

namespace orvel::music {

// Pitch of the note C-4, to which every pitched sample is tuned.
constexpr double kC4Hz = 261.6255653005986;
// Samples per period of a pitched tone: a whole number, so that the loop is seamless.
constexpr int kTonePeriod = 256;

struct ToneRecipe {
    std::vector<double> harmonics = {1.0};  // amplitude of harmonics 1, 2, 3, ...
    double cutoff = 0;       // soft low-pass on the harmonics in Hz (at C-4); 0 none
    double cutoffEnd = -1;   // reached after `length` seconds; -1 stays at `cutoff`
    double length = 0;       // seconds of changing tone before the loop
    int chorus = 0;          // a second voice (chorus + 1) / chorus higher; 0 none
    double chorusMix = 0.5;
};

// Harmonic amplitudes of a named wave: saw, square, triangle, sine, or pulse with
// duty `param` (0..1). Empty for an unknown name.
std::vector<double> WaveHarmonics(const std::string& wave, double param);

// A looped tone: `length` seconds of tone that changes toward its final colour,
// then a loop of one period (or of `chorus` periods when chorused). Tuned so that
// C-4 sounds at kC4Hz; peak level 0.9 of full scale.
xm::Sample RenderTone(const ToneRecipe& tone);

// A one-shot sample from an effect recipe, at 44100 Hz; C-4 plays it as recorded.
xm::Sample RenderDrum(const synth::Recipe& recipe);

}  // namespace orvel::music
