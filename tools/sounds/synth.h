// A small effect synthesizer: each sound is a recipe of voices (oscillator or
// noise, envelope, pitch glide and steps, vibrato, tremolo, FM, a resonant
// filter with a sweep), mixed, given an optional echo, and rendered to mono
// samples at any rate. Used for the game's sample pack and for the percussive
// instruments of the music.
#pragma once
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvel::synth {

// A recipe or score that cannot be read; the text is "source:line: reason".
class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// One sounding layer. Times in seconds, frequencies in Hz, pitch offsets in semitones.
struct Voice {
    Wave wave = Wave::Square;
    double at = 0;                // start within the sound
    double attack = 0.002, sustain = 0.05, decay = 0.2;
    double curve = 2;             // decay shape: (1 - x)^curve
    double punch = 0;             // extra level at the start of the sustain, fading to none
    double volume = 1;
    double freq = 440, freqEnd = -1, glide = -1;  // exponential glide; glide -1: over the whole voice
    std::vector<double> steps;    // semitone offsets, one per stepTime
    double stepTime = 0;
    bool stepsCycle = false;      // arpeggio: the steps repeat
    double repeat = 0;            // restarts glide and steps every `repeat` seconds
    double vibratoDepth = 0, vibratoRate = 0;
    double tremoloDepth = 0, tremoloRate = 0;
    double duty = 0.5, dutyEnd = -1;
    double fmRatio = 0, fmIndex = 0, fmIndexEnd = -1;  // phase modulation by a sine
    FilterKind filter = FilterKind::None;
    double cutoff = 1000, cutoffEnd = -1, resonance = 0;
    uint32_t seed = 1;

    double Length() const { return attack + sustain + decay; }
};

struct Recipe {
    int rate = 22050;   // output rate of the WAV
    int bits = 8;       // 8 or 16
    double normalize = 0.9;  // peak level after mixing; 0 keeps the mix as it is
    double gain = 1;
    double length = -1;      // total length; -1: until the last voice and the echo die away
    double fadeout = 0.004;  // short fade at the very end against clicks
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<Voice> voices;
};

// Reads a recipe, one "key values" line at a time. Global keys: rate, bits,
// normalize, gain, length, fadeout, echo. "voice WAVE" starts a voice; the voice
// keys that follow (at, env, attack, sustain, decay, curve, punch, volume, freq,
// steps, arp, repeat, vibrato, tremolo, duty, fm, lowpass, highpass, bandpass,
// resonance, seed) belong to it. Blank lines and text after '#' are ignored.
class RecipeReader {
public:
    explicit RecipeReader(std::string source) : source_(std::move(source)) {}
    // Takes one line; returns false when its key is not a recipe key (the caller may
    // know it), and throws SynthError for a recipe key with bad values.
    bool Line(const std::string& line, int lineNumber);
    // Checks the recipe as a whole and hands it over.
    Recipe Finish();

private:
    [[noreturn]] void Fail(int lineNumber, const std::string& reason) const;
    std::string source_;
    Recipe recipe_;
    int lastLine_ = 0;
};

// Reads a whole recipe text.
Recipe ReadRecipe(std::istream& in, const std::string& source);

// Renders the recipe as mono samples in -1..1 at `rate` Hz (the recipe's own rate
// when 0).
std::vector<float> Render(const Recipe& recipe, int rate = 0);

// A mono PCM RIFF WAV: 8-bit unsigned (dithered) or 16-bit signed.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int bits);

// Writes a built data file whole or not at all (temporary file, flush, rename).
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Splits a line into words, dropping the comment that starts with a word "#...".
std::vector<std::string> Words(const std::string& line);
// A number word, or SynthError with `where` in front.
double Number(const std::string& word, const std::string& where);

}  // namespace orvel::synth
