// Helpers for the sound tests: files, levels of 16-bit audio, a module renderer.
#pragma once
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace orvel::test {

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Root mean square of 16-bit values, as a fraction of full scale.
inline double Rms(const int16_t* v, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += static_cast<double>(v[i]) * v[i];
    return n ? std::sqrt(sum / n) / 32768.0 : 0.0;
}

inline double Peak(const int16_t* v, size_t n) {
    int peak = 0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(v[i])));
    return peak / 32768.0;
}

// A module loaded with libopenmpt, repeating for ever as the game plays it.
class Module {
public:
    explicit Module(const std::vector<char>& bytes) {
        mod_ = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                  openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
        if (mod_) openmpt_module_set_repeat_count(mod_, -1);
    }
    ~Module() {
        if (mod_) openmpt_module_destroy(mod_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    openmpt_module* get() const { return mod_; }
    // `seconds` of mono at `rate` Hz from where the module stands.
    std::vector<int16_t> Render(double seconds, int rate = 44100) {
        std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
        out.resize(openmpt_module_read_mono(mod_, rate, out.size(), out.data()));
        return out;
    }

private:
    openmpt_module* mod_ = nullptr;
};

// The fundamental frequency of a steady tone, by autocorrelation between
// `low` and `high` Hz, refined between lags.
inline double Pitch(const std::vector<int16_t>& x, int rate, double low, double high) {
    auto corr = [&](int lag) {
        double s = 0;
        for (size_t i = 0; i + lag < x.size(); ++i) s += static_cast<double>(x[i]) * x[i + lag];
        return s;
    };
    int first = static_cast<int>(rate / high), last = static_cast<int>(rate / low);
    int best = first;
    double bestValue = -1e300;
    for (int lag = first; lag <= last; ++lag) {
        double c = corr(lag);
        if (c > bestValue) bestValue = c, best = lag;
    }
    double a = corr(best - 1), b = bestValue, c = corr(best + 1);
    double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return rate / (best + shift);
}

}  // namespace orvel::test
