// orvel-music: compiles the score files into the music module.
//
//   orvel-music [--list] OUTPUT SCORE...
//
// The score files are read in the order given (instruments may be used before
// they are defined). With --list the sections are printed: order, name, rows, loop row.
#include <fstream>
#include <iostream>
#include <sstream>

#include "score.h"
#include "synth.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool list = !args.empty() && args[0] == "--list";
    if (list) args.erase(args.begin());
    if (args.size() < 2) {
        std::cerr << "usage: orvel-music [--list] OUTPUT SCORE...\n";
        return 2;
    }
    try {
        std::vector<std::pair<std::string, std::string>> texts;
        for (size_t i = 1; i < args.size(); ++i) {
            std::ifstream in(args[i]);
            if (!in) throw orvel::synth::SynthError("cannot read " + args[i]);
            std::ostringstream text;
            text << in.rdbuf();
            texts.emplace_back(args[i], text.str());
        }
        orvel::music::Compiled compiled = orvel::music::CompileScore(texts);
        std::vector<uint8_t> bytes = orvel::xm::Write(compiled.module);
        orvel::synth::WriteFile(args[0], bytes);
        if (list)
            for (const auto& s : compiled.sections)
                std::cout << s.order << " " << s.name << " rows " << s.rows << " loop " << s.loopRow << "\n";
    } catch (const std::exception& e) {
        std::cerr << "orvel-music: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
