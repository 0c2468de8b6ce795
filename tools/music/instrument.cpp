/*
 * Builds instrument samples. Pitched tones sum harmonic sines period by period, filtered by a
 * low-pass whose cutoff may sweep before the loop, then normalised to 16-bit PCM with loop points.
 * Drums take the synth's float output at a fixed rate and scale it straight to 16 bits.
 */
#include "instrument.h"

#include <algorithm>
#include <cmath>

namespace orvel::music {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kMaxHarmonics = 64;
constexpr int kDrumRate = 44100;

std::vector<int16_t> ToPcm(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    // An all-zero signal gets scale 0 and stays silent. Otherwise the peak maps to 0.9 of full
    // scale: a peak of 2 gives scale 14745.15, so 2 becomes 29490.
    double scale = peak > 0 ? 0.9 * 32767 / peak : 0;
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = static_cast<int16_t>(std::lround(x[i] * scale));
    return out;
}

// Harmonic amplitudes through the soft low-pass at `cutoff` Hz.
std::vector<double> Coloured(const ToneRecipe& tone, double cutoff) {
    std::vector<double> a(std::min(tone.harmonics.size(), kMaxHarmonics));
    for (size_t n = 0; n < a.size(); ++n) {
        double f = (n + 1) * kC4Hz;
        // A gain of 1/sqrt(1 + (f/cutoff)^4), with f the harmonic's frequency at C-4; at f equal
        // to cutoff the amplitude falls to about 0.707.
        double lp = cutoff > 0 ? 1 / std::sqrt(1 + std::pow(f / cutoff, 4)) : 1;
        a[n] = tone.harmonics[n] * lp;
    }
    return a;
}
}  // namespace

std::vector<double> WaveHarmonics(const std::string& wave, double param) {
    std::vector<double> h(kMaxHarmonics, 0.0);
    for (size_t i = 0; i < h.size(); ++i) {
        double n = static_cast<double>(i + 1);
        // Even indices are the odd harmonic numbers, since n is i + 1.
        bool odd = (i % 2) == 0;
        if (wave == "saw") h[i] = 1 / n;
        else if (wave == "square") h[i] = odd ? 1 / n : 0;
        else if (wave == "triangle") h[i] = odd ? ((i / 2) % 2 ? -1 : 1) / (n * n) : 0;
        else if (wave == "sine") h[i] = i == 0 ? 1 : 0;
        else if (wave == "pulse") h[i] = std::sin(kPi * n * std::clamp(param, 0.01, 0.99)) / n;
        else return {};
    }
    return h;
}

xm::Sample RenderTone(const ToneRecipe& tone) {
    // One cycle of C-4 spans kTonePeriod samples, about 66977 Hz.
    const double rate = kC4Hz * kTonePeriod;
    // For example, length 0.5 gives ceil(130.8), which is 131 changing periods.
    const int changing = tone.cutoffEnd >= 0 ? static_cast<int>(std::ceil(tone.length * kC4Hz)) : 0;
    const int looped = tone.chorus > 0 ? tone.chorus : 1;
    const size_t count = static_cast<size_t>(changing + looped) * kTonePeriod;
    std::vector<double> x(count, 0.0);
    for (size_t start = 0; start < count; start += kTonePeriod) {
        // The colour changes once per period and stays put in the looped part.
        int period = static_cast<int>(start / kTonePeriod);
        double u = changing > 0 ? std::min(1.0, static_cast<double>(period) / changing) : 1;
        // A geometric sweep: u reaches 1 at period `changing`, so every looped period uses
        // cutoffEnd.
        double cutoff = tone.cutoffEnd >= 0 ? tone.cutoff * std::pow(tone.cutoffEnd / tone.cutoff, u) : tone.cutoff;
        std::vector<double> a = Coloured(tone, cutoff);
        for (size_t i = start; i < start + kTonePeriod; ++i) {
            double v = 0;
            for (size_t n = 0; n < a.size(); ++n) {
                if (a[n] == 0) continue;
                double k = static_cast<double>(n + 1);
                // Whole periods of the main voice fit kTonePeriod samples; the chorus
                // voice makes chorus + 1 periods while the main one makes chorus.
                v += a[n] * std::sin(2 * kPi * std::fmod(k * i / kTonePeriod, 1.0));
                if (tone.chorus > 0) {
                    // With chorus 2, the main voice makes 2 cycles over 512 samples and the chorus
                    // voice makes 3, so the loop closes.
                    double cycles = k * i * (tone.chorus + 1.0) / (static_cast<double>(kTonePeriod) * tone.chorus);
                    v += tone.chorusMix * a[n] * std::sin(2 * kPi * std::fmod(cycles, 1.0));
                }
            }
            x[i] = v;
        }
    }
    xm::Sample s;
    s.data = ToPcm(x);
    s.loopStart = static_cast<uint32_t>(changing) * kTonePeriod;
    s.loopLength = static_cast<uint32_t>(looped) * kTonePeriod;
    xm::TuneSample(s, rate);
    return s;
}

xm::Sample RenderDrum(const synth::Recipe& recipe) {
    std::vector<float> f = synth::Render(recipe, kDrumRate);
    xm::Sample s;
    s.data.resize(f.size());
    // The float is scaled by 32767 as is, with no normalising as for tones.
    for (size_t i = 0; i < f.size(); ++i) s.data[i] = static_cast<int16_t>(std::lround(f[i] * 32767.0f));
    xm::TuneSample(s, kDrumRate);
    return s;
}

}  // namespace orvel::music
