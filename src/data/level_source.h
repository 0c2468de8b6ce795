// The level source: a level record as plain text that a person reads and edits.
// Header lines, a legend, the 29x29 map drawn in characters, actors, texts, the
// script in assembly language and, rarely, trailing bytes. docs/levels.md
// describes it for level designers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/level_record.h"
#include "data/script_asm.h"

namespace orvel {

// Where each part of a level came from in its source, for messages.
struct SourcePositions {
    int Title = 0, Code = 0, Time = 0, Health = 0, Energy = 0, Zoom = 0, Par = 0, Music = 0, DoneMusic = 0;
    std::array<int, 29> RowLine{};    // line of map row y
    std::array<int, 29> RowColumn{};  // column of its first cell; cell x is at RowColumn[y] + x
    std::vector<int> ActorLines;
    std::vector<int> TextLines;
    std::vector<int> ScriptLines;     // line of each script word written in the source
};

struct ParsedSource {
    LevelRecord Record;
    SourcePositions Where;
    std::vector<Diagnostic> Errors;  // empty when the source is a level
};

ParsedSource ParseLevelSource(std::string_view text);

// Whether a file's bytes are text (a level source) rather than a binary level
// record: no control bytes but tab and line ends. Every record holds some, if
// only in its zero cells and fields.
bool LooksLikeLevelSource(std::string_view bytes);

// The source text of a record; parsing it gives the record back.
std::string WriteLevelSource(const LevelRecord& record);

// The character that stands for cell type `type` when no legend says otherwise (a
// UTF-8 string; empty for types without one). Teleport letters stand for themselves.
std::string_view DefaultCellChar(uint8_t type);

// A string as written in a source: double quotes, \" \\ \n (the line break, byte 13)
// and \xHH for other bytes outside 0x20..0x7E.
std::string QuoteSourceString(std::string_view bytes);
}  // namespace orvel
