// The level linter: what makes a level broken (errors) and what a designer would
// want to be told (warnings).
#pragma once
#include <string>
#include <vector>

#include "data/level_record.h"
#include "data/level_source.h"

namespace orvel {

// Checks one level. `where` (may be null for levels read from binary files) lets
// the messages name source lines and columns; otherwise they name cells, actors
// and texts by number.
std::vector<Diagnostic> CheckLevel(const LevelRecord& record, const SourcePositions* where);

// A level that the code entry may find. The game searches the pack first (a
// higher level winning a shared code), then the user level files in sorted name
// order; a level that another is found before can never be reached by its code.
struct CodeHolder {
    std::string Name;      // for messages: "pack level 3", "cellar.map", "cellar.map in data/"
    uint32_t Code = 0;
    int PackLevel = -1;    // 0..15 for a level of the pack; -1 for a user level file
    std::string FileName;  // a user level file's name, which orders the search
    bool Checked = false;  // messages are given about checked levels only
    int CodeLine = 0;      // the source line of its code; 0 when unknown
};
// For each checked level that is hidden by another level, or that hides an
// unchecked one: its index in `levels` and the error. A pair of checked levels is
// told once, at the one hidden.
std::vector<std::pair<size_t, Diagnostic>> CheckCodes(const std::vector<CodeHolder>& levels);
}  // namespace orvel
