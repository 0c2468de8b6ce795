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

// The level in the pack: codes must be distinct. `names` label the levels in messages.
struct PackMember {
    std::string Name;
    const LevelRecord* Record;
    int CodeLine;  // 0 when unknown
};
std::vector<std::pair<size_t, Diagnostic>> CheckPackCodes(const std::vector<PackMember>& levels);
}  // namespace orvel
