// The score: a text of instruments, drum kits and sections, compiled to one XM
// module. docs/sound.md describes the language.
#pragma once
#include <string>
#include <vector>

#include "xm.h"

namespace orvel::music {

// What the compiler made of each section, for tools and tests.
struct SectionInfo {
    std::string name;
    int order = 0;
    int rows = 0;
    int loopRow = 0;
};

struct Compiled {
    xm::Module module;
    std::vector<SectionInfo> sections;  // by order position
};

// Compiles the score texts (each with its name for messages), in the given order.
// Throws synth::SynthError with "name:line: reason".
Compiled CompileScore(const std::vector<std::pair<std::string, std::string>>& texts);

}  // namespace orvel::music
