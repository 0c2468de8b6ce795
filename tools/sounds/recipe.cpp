// The recipe text: one "key values" line at a time.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "synth.h"

namespace orvel::synth {

// Splits a line at whitespace into words. A '#' that begins a word ends the line, but a '#' inside
// a word is kept. So "freq C#5 # low" gives "freq" and "C#5", and a line that starts with '#'
// gives no words at all.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == '#' && word.empty()) break;  // a comment starts a word; C#5 is a note
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Parses the whole word as a double, or throws a SynthError whose message starts with `where`.
// Trailing text is rejected because `used` must reach the word's end: "1.5s" stops at 3 of 4
// characters. "inf" and "nan" parse but fail the isfinite test. When stod throws (no digits, or
// out of range), `used` is set to 0, which forces the same error.
double Number(const std::string& word, const std::string& where) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || !std::isfinite(value)) throw SynthError(where + ": not a number: " + word);
    return value;
}

namespace {

// The limit Finish enforces on each voice's end, on the length key and on the echo delay.
constexpr int kMaxSeconds = 60;

// A frequency in Hz, or a note name such as A4, C#5 or Eb3 (A4 = 440 Hz).
double Frequency(const std::string& word, const std::string& where) {
    // Semitones from A in the same octave. C#5 traces as C = -9, '#' gives -8, then 12 * (5 - 4)
    // gives 4, so 440 * 2^(4/12) ≈ 554.4 Hz. Eb3 gives 440 * 2^((-6 - 12) / 12) ≈ 155.6 Hz.
    static const std::map<char, int> kSteps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    char letter = word.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    // A lowercase letter counts as a note letter after toupper. Only a lowercase 'b' after the
    // letter means flat.
    if (kSteps.count(letter) && word.size() >= 2) {
        int semis = kSteps.at(letter);
        size_t i = 1;
        if (word[i] == '#') ++semis, ++i;
        else if (word[i] == 'b') --semis, ++i;
        // Exactly one octave digit must end the word. Words such as "A", "Ab" or "A10" fall
        // through to Number, which rejects them.
        if (i + 1 == word.size() && std::isdigit(static_cast<unsigned char>(word[i])))
            return 440.0 * std::pow(2.0, (semis + 12 * (word[i] - '4')) / 12.0);
    }
    return Number(word, where);
}

// Names are case-sensitive; "pulse" is another name for the square wave.
Wave WaveNamed(const std::string& name, const std::string& where) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},       {"square", Wave::Square},
                                                       {"pulse", Wave::Square}, {"noise", Wave::Noise}};
    auto it = kWaves.find(name);
    if (it == kWaves.end()) throw SynthError(where + ": unknown wave " + name);
    return it->second;
}

// Each pair bounds how many values may follow the key, and Line checks this before any value is
// read. For steps and arp the first value is the step time, so they take 1 to 63 offsets.
const std::map<std::string, std::pair<size_t, size_t>>& VoiceKeys() {
    // key -> least and most value count
    static const std::map<std::string, std::pair<size_t, size_t>> keys = {
        {"at", {1, 1}},       {"env", {3, 3}},       {"attack", {1, 1}},   {"sustain", {1, 1}},
        {"decay", {1, 1}},    {"curve", {1, 1}},     {"punch", {1, 1}},    {"volume", {1, 1}},
        {"freq", {1, 3}},     {"steps", {2, 64}},    {"arp", {2, 64}},     {"repeat", {1, 1}},
        {"vibrato", {2, 2}},  {"tremolo", {2, 2}},   {"duty", {1, 2}},     {"fm", {2, 3}},
        {"lowpass", {1, 2}},  {"highpass", {1, 2}},  {"bandpass", {1, 2}}, {"resonance", {1, 1}},
        {"seed", {1, 1}}};
    return keys;
}

// "voice" is listed here so that it passes the key and count checks before any voice exists; Line
// handles it before the global branch.
const std::map<std::string, std::pair<size_t, size_t>>& GlobalKeys() {
    static const std::map<std::string, std::pair<size_t, size_t>> keys = {
        {"rate", {1, 1}}, {"bits", {1, 1}},    {"normalize", {1, 1}}, {"gain", {1, 1}},
        {"length", {1, 1}}, {"fadeout", {1, 1}}, {"echo", {3, 3}},      {"voice", {1, 1}}};
    return keys;
}

}  // namespace

// Always throws, prefixing the reason with the source name and line number; no caller goes on
// after it.
void RecipeReader::Fail(int lineNumber, const std::string& reason) const {
    throw SynthError(source_ + ":" + std::to_string(lineNumber) + ": " + reason);
}

// Returns false only for a key that is in neither table, leaving that error to the caller. Blank
// and comment-only lines return true, and every other line either applies its values or throws.
bool RecipeReader::Line(const std::string& line, int lineNumber) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& key = w[0];
    const std::string where = source_ + ":" + std::to_string(lineNumber);
    const bool global = GlobalKeys().count(key) != 0;
    if (!global && !VoiceKeys().count(key)) return false;
    auto [least, most] = global ? GlobalKeys().at(key) : VoiceKeys().at(key);
    // w holds at least the key here, so w.size() - 1 cannot wrap.
    if (w.size() - 1 < least || w.size() - 1 > most) Fail(lineNumber, "wrong number of values for " + key);
    // Finish reports its errors at this line, the last line that held a key.
    lastLine_ = lineNumber;
    auto num = [&](size_t i) { return Number(w[i], where); };
    auto time = [&](size_t i) {
        double t = num(i);
        if (t < 0) Fail(lineNumber, "negative time for " + key);
        return t;
    };
    Recipe& r = recipe_;
    // Every later voice key changes only the newest voice. Its default seed is 7919 times the
    // voice count (7919 for the first voice, 15838 for the second), so voices differ unless a seed
    // line overrides it.
    if (key == "voice") {
        r.voices.emplace_back();
        r.voices.back().wave = WaveNamed(w[1], where);
        r.voices.back().seed = static_cast<uint32_t>(r.voices.size() * 7919);
        return true;
    }
    if (global) {
        if (key == "rate") r.rate = static_cast<int>(num(1));
        else if (key == "bits") r.bits = static_cast<int>(num(1));
        else if (key == "normalize") r.normalize = num(1);
        else if (key == "gain") r.gain = num(1);
        else if (key == "length") r.length = time(1);
        else if (key == "fadeout") r.fadeout = time(1);
        else if (key == "echo") r.echoDelay = time(1), r.echoFeedback = num(2), r.echoMix = num(3);
        // These checks run after every global key against the whole recipe, so an earlier bad
        // value is caught again here. The rate is truncated, so 22050.7 becomes 22050. Feedback
        // must stay below 1 so the echo dies away.
        if (r.rate < 4000 || r.rate > 96000) Fail(lineNumber, "rate must be 4000..96000");
        if (r.bits != 8 && r.bits != 16) Fail(lineNumber, "bits must be 8 or 16");
        if (r.echoFeedback < 0 || r.echoFeedback >= 1) Fail(lineNumber, "echo feedback must be 0..0.99");
        return true;
    }
    // Voice keys need a voice to change; a recipe must open its first voice before using them.
    if (r.voices.empty()) Fail(lineNumber, key + " before the first voice");
    Voice& v = r.voices.back();
    if (key == "at") v.at = time(1);
    else if (key == "env") v.attack = time(1), v.sustain = time(2), v.decay = time(3);
    else if (key == "attack") v.attack = time(1);
    else if (key == "sustain") v.sustain = time(1);
    else if (key == "decay") v.decay = time(1);
    else if (key == "curve") v.curve = time(1);
    else if (key == "punch") v.punch = num(1);
    else if (key == "volume") v.volume = num(1);
    else if (key == "repeat") v.repeat = time(1);
    else if (key == "seed") v.seed = static_cast<uint32_t>(num(1));
    else if (key == "resonance") v.resonance = std::clamp(num(1), 0.0, 0.98);
    else if (key == "freq") {
        // An end frequency and a glide time are optional; -1 marks them as absent, and Sweep and
        // PitchAt in synth.cpp read that as no sweep and a whole-voice glide.
        v.freq = Frequency(w[1], where);
        v.freqEnd = w.size() > 2 ? Frequency(w[2], where) : -1;
        v.glide = w.size() > 3 ? time(3) : -1;
        if (v.freq <= 0 || (w.size() > 2 && v.freqEnd <= 0)) Fail(lineNumber, "frequencies must be positive");
    } else if (key == "steps" || key == "arp") {
        // The first value is the step time and the rest are semitone offsets, which replace any
        // earlier list. arp cycles through them, while steps stays on the last one.
        v.stepTime = time(1);
        v.steps.clear();
        for (size_t i = 2; i < w.size(); ++i) v.steps.push_back(num(i));
        v.stepsCycle = key == "arp";
        if (v.stepTime <= 0) Fail(lineNumber, "step time must be positive");
    } else if (key == "vibrato") v.vibratoDepth = num(1), v.vibratoRate = num(2);
    else if (key == "tremolo") v.tremoloDepth = std::clamp(num(1), 0.0, 1.0), v.tremoloRate = num(2);
    else if (key == "duty") v.duty = num(1), v.dutyEnd = w.size() > 2 ? num(2) : -1;
    else if (key == "fm") v.fmRatio = num(1), v.fmIndex = num(2), v.fmIndexEnd = w.size() > 3 ? num(3) : -1;
    else {
        // Only lowpass, highpass and bandpass reach this branch, because every other voice key has
        // its own case above.
        v.filter = key == "lowpass" ? FilterKind::LowPass : key == "highpass" ? FilterKind::HighPass
                                                                              : FilterKind::BandPass;
        v.cutoff = Frequency(w[1], where);
        v.cutoffEnd = w.size() > 2 ? Frequency(w[2], where) : -1;
    }
    return true;
}

// Checks the recipe as a whole and returns a copy. With no key lines at all, lastLine_ keeps
// whatever value RecipeReader gave it, and errors are reported there.
Recipe RecipeReader::Finish() {
    if (recipe_.voices.empty()) Fail(lastLine_, "a recipe needs at least one voice");
    for (const Voice& v : recipe_.voices) {
        if (v.Length() <= 0) Fail(lastLine_, "a voice has no length (attack, sustain and decay all 0)");
        if (v.at + v.Length() > kMaxSeconds) Fail(lastLine_, "a voice lasts past " + std::to_string(kMaxSeconds) + " s");
    }
    if (recipe_.length > kMaxSeconds || recipe_.echoDelay > kMaxSeconds)
        Fail(lastLine_, "a sound may last at most " + std::to_string(kMaxSeconds) + " s");
    return recipe_;
}

// Feeds every line numbered from 1. An unknown key is reported here, where w is never empty
// because Line returns true for empty lines.
Recipe ReadRecipe(std::istream& in, const std::string& source) {
    RecipeReader reader(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!reader.Line(line, number)) {
            std::vector<std::string> w = Words(line);
            throw SynthError(source + ":" + std::to_string(number) + ": unknown key " + w[0]);
        }
    }
    return reader.Finish();
}

}  // namespace orvel::synth
