/*
 * Turns a parsed Recipe into mono samples and a WAV file. Render sizes one double mix buffer at an
 * internal rate of at least 88200 Hz. RenderVoice then adds each voice into it, taking pitch from
 * PitchAt, shape from the wave, an optional Svf filter and level from Envelope. Render then
 * applies echo, a 15 Hz high-pass with gain and an end fade. Finally it resamples to the output
 * rate with a windowed sinc, scales to the wanted peak and clamps. EncodeWav packs the floats as
 * 8- or 16-bit PCM, and WriteFile stores the bytes through a temporary file and a rename.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace orvel::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Voices are rendered at a high rate and then filtered down to the output rate,
// so that a recipe sounds the same at every rate apart from the missing highs.
constexpr int kInternalRate = 88200;

// A small deterministic generator for noise (xorshift32).
struct Noise {
    // Xorshift keeps a zero state at zero forever, so the constructor replaces a zero seed with a
    // nonzero one.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the state to [-1, 1): a state of 0 gives -1 and a state of 2^31 gives 0.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Band-limited step correction for the two sharp-edged waves.
double PolyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. In the step just after the edge
    // it returns -(1-u)² for u = t/dt. In the step just before the edge it returns (u+1)² for u =
    // (t-1)/dt. Outside those steps it returns 0.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Zero-delay-feedback state-variable filter (stable under fast cutoff sweeps).
struct Svf {
    double ic1 = 0, ic2 = 0;
    // Filters one sample. ic1 and ic2 carry the integrator state from sample to sample, so each
    // voice needs its own Svf.
    double Process(double v0, double cutoff, double resonance, int rate, FilterKind kind) {
        // The clamp keeps tan away from its pole at half the rate.
        double fc = std::clamp(cutoff, 10.0, 0.45 * rate);
        double g = std::tan(kPi * fc / rate);
        // k is the damping: resonance 0 gives 2 and 0.98 gives 0.04. The floor keeps it positive.
        double k = std::max(0.04, 2.0 - 2.0 * resonance);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (kind) {
        case FilterKind::LowPass: return v2;
        case FilterKind::HighPass: return v0 - k * v1 - v2;
        case FilterKind::BandPass: return v1;
        case FilterKind::None: break;
        }
        // FilterKind::None passes the input through unchanged.
        return v0;
    }
};

// Rises linearly over attack. During sustain it falls from 1 + punch to 1, then decays as (1 -
// t/decay)^curve. With decay 0.2, curve 2 and t 0.1 into the decay, the level is 0.25. A zero
// attack skips its branch, so that division never sees 0.
double Envelope(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.sustain) return 1 + v.punch * (1 - t / v.sustain);
    t -= v.sustain;
    if (v.decay <= 0 || t >= v.decay) return 0;
    return std::pow(1 - t / v.decay, v.curve);
}

double Sweep(double from, double to, double u, bool exponential) {
    if (to < 0) return from;
    u = std::clamp(u, 0.0, 1.0);
    if (exponential && from > 0 && to > 0) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

// repeat restarts the glide and the steps every repeat seconds, while vibrato follows t. With
// steps 0.1 0 4 7 at tp = 0.25, i is 2, so the pitch is multiplied by 2^(7/12) ≈ 1.498.
double PitchAt(const Voice& v, double t) {
    double tp = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
    double glide = v.glide > 0 ? v.glide : v.Length();
    double f = Sweep(v.freq, v.freqEnd, glide > 0 ? tp / glide : 1, true);
    if (v.stepTime > 0 && !v.steps.empty()) {
        size_t i = static_cast<size_t>(tp / v.stepTime);
        i = v.stepsCycle ? i % v.steps.size() : std::min(i, v.steps.size() - 1);
        f *= std::pow(2.0, v.steps[i] / 12);
    }
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t) / 12);
    return f;
}

// Adds the voice into mix from sample round(at * rate) for ceil(length * rate) samples, stopping
// at the buffer's end. phase and modPhase stay within [0, 1).
void RenderVoice(const Voice& v, std::vector<double>& mix, int rate) {
    Noise noise(v.seed);
    Svf filter;
    double phase = 0, modPhase = 0, noisePhase = 1, noiseValue = 0;
    const double length = v.Length();
    const size_t first = static_cast<size_t>(std::llround(v.at * rate));
    const size_t count = static_cast<size_t>(std::ceil(length * rate));
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = PitchAt(v, t);
        // Capping dt at 0.5 keeps the two correction windows of PolyBlep inside one period.
        double dt = std::min(f / rate, 0.5);
        double p = phase;
        // Phase modulation by a sine at f * fmRatio; dividing by 2π makes the index a deviation in
        // radians.
        if (v.fmRatio > 0) {
            double index = Sweep(v.fmIndex, v.fmIndexEnd, t / length, false);
            p += index * std::sin(2 * kPi * modPhase) / (2 * kPi);
            p -= std::floor(p);
            modPhase += f * v.fmRatio / rate;
            modPhase -= std::floor(modPhase);
        }
        double s = 0;
        switch (v.wave) {
        case Wave::Sine: s = std::sin(2 * kPi * p); break;
        // Goes from -1 at p = 0 to 1 at p = 0.5 and back down.
        case Wave::Triangle: s = 1 - 4 * std::abs(p - 0.5); break;
        case Wave::Saw: s = 2 * p - 1 - PolyBlep(p, dt); break;
        case Wave::Square: {
            // The pulse is high while p < d. The second PolyBlep corrects the falling edge at p =
            // d, and 2d - 1 is the pulse's mean: a duty of 0.25 removes -0.5.
            double d = std::clamp(Sweep(v.duty, v.dutyEnd, t / length, false), 0.02, 0.98);
            // Centred: a narrow pulse would otherwise carry a large offset.
            s = (p < d ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(std::fmod(p + 1 - d, 1.0), dt) - (2 * d - 1);
            break;
        }
        case Wave::Noise:
            // New random values 16 times per period: the frequency colours the noise.
            noisePhase += f > 0 ? 16 * f / rate : 1;
            while (noisePhase >= 1) {
                noisePhase -= 1;
                noiseValue = noise.Next();
            }
            s = noiseValue;
            break;
        }
        // The phase advances after it is used, so the first sample of a voice starts at phase 0.
        phase += f / rate;
        phase -= std::floor(phase);
        if (v.filter != FilterKind::None)
            s = filter.Process(s, Sweep(v.cutoff, v.cutoffEnd, t / length, true), v.resonance, rate, v.filter);
        double level = Envelope(v, t) * v.volume;
        if (v.tremoloDepth > 0)
            level *= 1 - v.tremoloDepth * (0.5 + 0.5 * std::sin(2 * kPi * v.tremoloRate * t));
        mix[first + i] += s * level;
    }
}

// Windowed-sinc resampling with its low-pass just below the output's Nyquist.
std::vector<float> Resample(const std::vector<double>& in, int inRate, int outRate) {
    // Going from 88200 to 22050 Hz gives ratio 4, fc = 0.1125 and half = ceil(8 / 0.225) = 36
    // input samples on each side. The factor 2 * fc gives the kernel a gain of about 1 for a
    // constant signal. When upsampling, fc stays at 0.5.
    const double ratio = static_cast<double>(inRate) / outRate;
    const double fc = std::min(0.5, 0.45 / ratio);  // cycles per input sample
    const int half = static_cast<int>(std::ceil(8 / (2 * fc)));
    const size_t outCount = static_cast<size_t>(std::floor(in.size() / ratio));
    std::vector<float> out(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        double centre = i * ratio;
        long lo = static_cast<long>(std::ceil(centre - half)), hi = static_cast<long>(std::floor(centre + half));
        double acc = 0;
        for (long k = std::max(0L, lo); k <= hi && k < static_cast<long>(in.size()); ++k) {
            double x = k - centre;
            double sinc = x == 0 ? 1 : std::sin(2 * kPi * fc * x) / (2 * kPi * fc * x);
            // A Blackman window, which is 1 at the centre and near 0 at ±half.
            double w = 0.42 + 0.5 * std::cos(kPi * x / half) + 0.08 * std::cos(2 * kPi * x / half);
            acc += in[k] * 2 * fc * sinc * w;
        }
        out[i] = static_cast<float>(acc);
    }
    return out;
}

// An explicit length takes precedence. Otherwise the sound lasts until the latest voice ends, plus
// an echo tail. With feedback 0.5 and delay 0.2 the tail is (9.97 + 1) * 0.2 ≈ 2.19 s; with
// feedback 0 it is twice the delay.
double TotalLength(const Recipe& r) {
    if (r.length > 0) return r.length;
    double end = 0;
    for (const Voice& v : r.voices) end = std::max(end, v.at + v.Length());
    if (r.echoDelay > 0 && r.echoMix > 0) {
        // Until the echoes fall below -60 dB, at most three seconds more.
        double repeats = r.echoFeedback > 0 ? std::log(0.001) / std::log(r.echoFeedback) : 1;
        end += std::min(3.0, (repeats + 1) * r.echoDelay);
    }
    return end;
}

// line[i] is the dry signal from one delay earlier plus the fed-back line. It is built in full
// before anything is added, so the echoes feed on the dry mix only. The first `delay` samples stay
// dry.
void AddEcho(const Recipe& r, std::vector<double>& mix, int rate) {
    size_t delay = static_cast<size_t>(std::llround(r.echoDelay * rate));
    if (delay == 0 || r.echoMix <= 0) return;
    std::vector<double> line(mix.size(), 0.0);  // the delayed, fed-back signal
    for (size_t i = delay; i < mix.size(); ++i) line[i] = mix[i - delay] + r.echoFeedback * line[i - delay];
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += r.echoMix * line[i];
}

}  // namespace

// A rate of 0 or less means the recipe's rate. The inner rate is at least twice the output rate:
// 96000 renders at 192000.
std::vector<float> Render(const Recipe& recipe, int rate) {
    if (rate <= 0) rate = recipe.rate;
    const int inner = std::max(kInternalRate, 2 * rate);
    std::vector<double> mix(static_cast<size_t>(std::ceil(TotalLength(recipe) * inner)), 0.0);
    // 1. The voices, each at its own start.
    for (const Voice& v : recipe.voices) RenderVoice(v, mix, inner);
    // 2. Echo, gain, and no offset from zero (a one-pole high-pass at 15 Hz).
    AddEcho(recipe, mix, inner);
    // At 88200 Hz the pole is about 0.99893. Each step is y = x - x_prev + pole * y_prev, which
    // removes any constant offset.
    const double pole = 1 - 2 * kPi * 15.0 / inner;
    double lastIn = 0, lastOut = 0;
    for (double& s : mix) {
        double out = s - lastIn + pole * lastOut;
        lastIn = s;
        lastOut = out;
        s = out * recipe.gain;
    }
    // 3. A short fade at the end, so a cut-off tail does not click.
    size_t fade = std::min(mix.size(), static_cast<size_t>(recipe.fadeout * inner));
    // The ramp reaches 0 at the last sample: with a fade of 4, the last four samples are scaled by
    // 0, 1/4, 2/4 and 3/4. A fadeout of 0 changes nothing.
    for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    // 4. Down to the output rate, then to the wanted peak: what the output rate cannot
    // carry must not count.
    std::vector<float> out = Resample(mix, inner, rate);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A normalize value above 0 scales the peak to that value. Silence, or normalize 0, leaves the
    // level as it is, and the clamp still bounds every sample to ±1.
    const float scale = recipe.normalize > 0 && peak > 0 ? static_cast<float>(recipe.normalize) / peak : 1.0f;
    for (float& s : out) s = std::clamp(s * scale, -1.0f, 1.0f);
    return out;
}

// Writes a 44-byte header with little-endian fields. The RIFF size counts the padded data, while
// the data chunk gives the unpadded size, with the pad byte following. 8-bit samples are unsigned
// around 128 (1 gives 255, -1 gives 1), and 16-bit samples are signed.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int bits) {
    const int bytesPerSample = bits / 8;
    size_t dataBytes = samples.size() * bytesPerSample;
    const size_t padded = dataBytes + (dataBytes & 1);  // RIFF chunks have even sizes
    std::vector<uint8_t> out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put(static_cast<uint32_t>(36 + padded), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * bytesPerSample), 4);
    put(static_cast<uint32_t>(bytesPerSample), 2);
    put(static_cast<uint32_t>(bits), 2);
    tag("data");
    put(static_cast<uint32_t>(dataBytes), 4);
    for (float s : samples) {
        if (bits == 8)
            put(static_cast<uint32_t>(std::lround(std::clamp(s * 127.0f + 128.0f, 0.0f, 255.0f))), 1);
        else
            put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))), 2);
    }
    if (padded != dataBytes) out.push_back(0);
    return out;
}

// The stream is closed at the end of its block before the rename replaces `path`. A failed rename
// throws std::filesystem::filesystem_error.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw SynthError("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace orvel::synth
