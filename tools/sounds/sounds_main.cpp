// orvel-sounds: builds the sample pack from one recipe per sample.
//
//   orvel-sounds [--wav DIR] OUTPUT RECIPE...
//
// Each recipe file is named after its sample number ("12-explosion.snd"). Every
// number 1..53 needs exactly one recipe. The WAV of sample n is placed at its fixed
// offset; the bytes between two samples are zero. A sample larger than the room up
// to the next offset is an error naming the sample and both sizes. With --wav each
// WAV is also written to DIR for listening.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "app/game_state.h"
#include "audio/audio.h"
#include "synth.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

int SampleNumber(const fs::path& file) {
    std::string name = file.filename().string();
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    if (digits == 0 || digits > 3) return 0;
    return std::stoi(name.substr(0, digits));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path wavDir;
    if (args.size() >= 2 && args[0] == "--wav") {
        wavDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: orvel-sounds [--wav DIR] OUTPUT RECIPE...\n";
        return 2;
    }
    try {
        std::map<int, fs::path> recipes;
        for (size_t i = 1; i < args.size(); ++i) {
            int n = SampleNumber(args[i]);
            if (n < 1 || n > kSampleCount)
                throw synth::SynthError(args[i] + ": the name must start with a sample number 1.." +
                                        std::to_string(kSampleCount));
            if (!recipes.emplace(n, args[i]).second)
                throw synth::SynthError(args[i] + ": sample " + std::to_string(n) + " has two recipes");
        }
        for (int n = 1; n <= kSampleCount; ++n)
            if (!recipes.count(n)) throw synth::SynthError("sample " + std::to_string(n) + " has no recipe");

        std::vector<uint8_t> pack;
        int failures = 0;
        for (const auto& [n, path] : recipes) {
            std::ifstream in(path);
            if (!in) throw synth::SynthError("cannot read " + path.string());
            synth::Recipe recipe = synth::ReadRecipe(in, path.string());
            std::vector<uint8_t> wav = synth::EncodeWav(synth::Render(recipe), recipe.rate, recipe.bits);
            if (!wavDir.empty()) synth::WriteFile((wavDir / path.filename().replace_extension(".wav")).string(), wav);
            if (n < kSampleCount && wav.size() > SampleOffsets[n + 1] - SampleOffsets[n]) {
                std::cerr << "orvel-sounds: sample " << n << " (" << path.string() << ") is " << wav.size()
                          << " bytes, its slot only " << SampleOffsets[n + 1] - SampleOffsets[n] << " bytes\n";
                ++failures;
                continue;
            }
            pack.resize(SampleOffsets[n], 0);
            pack.insert(pack.end(), wav.begin(), wav.end());
        }
        if (failures > 0) return 1;
        synth::WriteFile(args[0], pack);
    } catch (const std::exception& e) {
        std::cerr << "orvel-sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
