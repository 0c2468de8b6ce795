// orvel-level: builds level sources into level records and the level pack, dumps
// records back to source, checks levels and draws their maps.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/files.h"
#include "data/level_check.h"
#include "data/level_names.h"
#include "data/level_record.h"
#include "data/level_source.h"
#include "render.h"
#include "script/sandbox.h"

namespace orvel {
namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  orvel-level build SOURCE.lvl -o LEVEL.map        one level record (a user level file)\n"
    "  orvel-level build -o orvel.003 SOURCE.lvl x16    the level pack, level 0 first\n"
    "  orvel-level dump FILE [LEVEL] [-o OUT.lvl]       a record, .map or pack level back to source\n"
    "  orvel-level check FILE...                        sources, .map files or packs\n"
    "  orvel-level render FILE [LEVEL] -o OUT.png [--scale N]\n"
    "FILE is a level source (*.lvl), a pack (*.003, LEVEL 0..15 picks one level) or a level record.\n";

constexpr size_t kMaxInputSize = 16 << 20;  // no level file comes near this

struct UsageError {
    std::string Message;
};

struct Level {
    std::string Label;  // for messages: the file, with "(level k)" inside a pack
    std::string File;
    LevelRecord Record;
    std::optional<SourcePositions> Where;
    std::vector<Diagnostic> Problems;  // found while reading
};

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}
bool IsSource(const std::string& path) { return EndsWith(path, ".lvl"); }
bool IsPack(const std::string& path) { return EndsWith(path, ".003"); }

int errorCount = 0;

void Print(const std::string& label, const Diagnostic& d) {
    std::string where = label;
    if (d.Line > 0) (where += ':') += std::to_string(d.Line);
    if (d.Line > 0 && d.Column > 0) (where += ':') += std::to_string(d.Column);
    std::cerr << where << (d.Warning ? ": warning: " : ": error: ") << d.Message << "\n";
    if (!d.Warning) ++errorCount;
}

std::optional<std::vector<uint8_t>> ReadInput(const std::string& path) {
    auto bytes = ReadFileBytes(path, 0, kMaxInputSize + 1);
    if (!bytes) {
        Print(path, {0, 0, "cannot be read", false});
        return std::nullopt;
    }
    if (bytes->size() > kMaxInputSize) {
        Print(path, {0, 0, "is far too large to be a level file", false});
        return std::nullopt;
    }
    return bytes;
}

// A record's bytes as the loader reads them; `available` counts the bytes the loader
// may read from the record's start on (in a pack it reads on into the next record).
Level FromRecordBytes(std::string label, std::string file, std::span<const uint8_t> record, size_t available) {
    Level level{std::move(label), std::move(file), {}, std::nullopt, {}};
    ParsedRecord parsed = ParseLevelRecord(record);
    level.Record = parsed.Record;
    if (parsed.Truncated)
        level.Problems.push_back({0, 0,
                                  "the record has " + std::to_string(record.size()) + " bytes but its fields need " +
                                      std::to_string(parsed.End) +
                                      (available > record.size() ? "; the game reads on into the next level"
                                                                 : "; the game reads the missing fields as 0"),
                                  false});
    else
        level.Record.Trailer.assign(record.begin() + static_cast<std::ptrdiff_t>(parsed.End), record.end());
    if (!level.Record.Trailer.empty())
        level.Problems.push_back({0, 0, std::to_string(level.Record.Trailer.size()) +
                                            " bytes after the record are never read", true});
    return level;
}

// The levels in a file: one for a source or record, sixteen (or the one asked for) in a pack.
std::vector<Level> LoadLevels(const std::string& path, std::optional<int> only) {
    std::vector<Level> levels;
    if (IsSource(path)) {
        if (only) throw UsageError{"a level source holds one level; LEVEL is for packs"};
        auto bytes = ReadInput(path);
        if (!bytes) return levels;
        ParsedSource parsed = ParseLevelSource(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        levels.push_back({path, path, parsed.Record, parsed.Where, parsed.Errors});
        return levels;
    }
    auto bytes = ReadInput(path);
    if (!bytes) return levels;
    if (!IsPack(path)) {
        if (only) throw UsageError{"LEVEL is for packs (*.003)"};
        levels.push_back(FromRecordBytes(path, path, *bytes, bytes->size()));
        std::vector<Diagnostic>& problems = levels.back().Problems;
        if (bytes->size() < kTitleOffset)
            problems.push_back({0, 0, "a user level file shorter than 851 bytes has no code: the code search passes over it", false});
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (!EndsWith(name, ".map"))
            problems.push_back({0, 0, "the game looks for user levels in *.map files only", true});
        else if (name.size() > 32)
            problems.push_back({0, 0, "the code search passes over file names longer than 32 characters", true});
        return levels;
    }
    if (bytes->size() < static_cast<size_t>(kPackHeaderSize)) {
        Print(path, {0, 0, "is shorter than the 64-byte pack header", false});
        return levels;
    }
    ByteReader header(*bytes);
    int64_t offset = kPackHeaderSize;
    for (int k = 0; k < kPackLevels; ++k) {
        int32_t size = header.I32();
        std::string label = path + " (level " + std::to_string(k) + ")";
        int64_t start = offset;
        offset += size;
        if (only && *only != k) continue;
        if (size < 0 || start + size > static_cast<int64_t>(bytes->size())) {
            Print(label, {0, 0, "the header gives " + std::to_string(size) + " bytes at offset " + std::to_string(start) +
                                    " but the file has " + std::to_string(bytes->size()), false});
            continue;
        }
        std::span<const uint8_t> all(*bytes);
        levels.push_back(FromRecordBytes(label, path, all.subspan(static_cast<size_t>(start), static_cast<size_t>(size)),
                                         bytes->size() - static_cast<size_t>(start)));
    }
    if (!only && offset < static_cast<int64_t>(bytes->size()))
        Print(path, {0, 0, std::to_string(bytes->size() - offset) + " bytes after the last level are never read", true});
    return levels;
}

bool WriteOutput(const std::string& path, const std::string& data) {
    if (WriteFileAtomically(path, data)) return true;
    Print(path, {0, 0, "cannot be written", false});
    return false;
}

// ---- commands ----

struct Args {
    std::vector<std::string> Files;
    std::optional<std::string> Output;
    std::optional<int> Level;
    int Scale = 2;
};

Args ParseArgs(int argc, char** argv, bool levelArgument) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "-o" || s == "--scale") {
            if (i + 1 >= argc) throw UsageError{s + " needs a value"};
            std::string v = argv[++i];
            if (s == "-o") {
                a.Output = v;
            } else {
                try {
                    a.Scale = std::stoi(v);
                } catch (...) {
                    a.Scale = 0;
                }
                if (a.Scale < 1 || a.Scale > 16) throw UsageError{"--scale is 1..16"};
            }
        } else if (!s.empty() && s[0] == '-') {
            throw UsageError{"unknown option " + s};
        } else {
            a.Files.push_back(s);
        }
    }
    if (levelArgument && a.Files.size() == 2) {
        std::string n = a.Files[1];
        bool digits = !n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), ::isdigit);
        if (!digits || std::stoi(n) >= kPackLevels) throw UsageError{"LEVEL is a number 0..15, not '" + n + "'"};
        a.Level = std::stoi(n);
        a.Files.pop_back();
    }
    return a;
}

void PrintProblems(const Level& level) {
    for (const Diagnostic& d : level.Problems) Print(level.Label, d);
}

int Build(const Args& a) {
    if (!a.Output) throw UsageError{"build needs -o OUTPUT"};
    bool pack = IsPack(*a.Output);
    if (pack && a.Files.size() != kPackLevels)
        throw UsageError{"a pack is built from 16 sources, level 0 first; " + std::to_string(a.Files.size()) + " given"};
    if (!pack && a.Files.size() != 1) throw UsageError{"a level record is built from one source (a pack's name ends in .003)"};
    std::vector<std::vector<uint8_t>> records;
    for (const std::string& file : a.Files) {
        if (!IsSource(file)) throw UsageError{file + " is not a level source (*.lvl)"};
        for (const Level& level : LoadLevels(file, std::nullopt)) {
            PrintProblems(level);
            records.push_back(SerializeLevelRecord(level.Record));
        }
    }
    if (errorCount > 0 || records.size() != a.Files.size()) return 1;
    std::vector<uint8_t> out = pack ? BuildPack(records) : records[0];
    return WriteOutput(*a.Output, std::string(out.begin(), out.end())) ? 0 : 1;
}

int Dump(const Args& a) {
    if (a.Files.size() != 1) throw UsageError{"dump takes one file"};
    if (IsPack(a.Files[0]) && !a.Level) throw UsageError{"dump of a pack needs LEVEL 0..15"};
    std::vector<Level> levels = LoadLevels(a.Files[0], a.Level);
    if (levels.empty()) return 1;
    // A damaged record still dumps as the game reads it: its problems are only told.
    for (Diagnostic d : levels[0].Problems) {
        d.Warning = true;
        Print(levels[0].Label, d);
    }
    std::string text = WriteLevelSource(levels[0].Record);
    if (!a.Output) {
        std::cout << text;
        return 0;
    }
    return WriteOutput(*a.Output, text) ? 0 : 1;
}

// A level outside a pack plays as a user level, whose script the game keeps to
// its own play: calls it would refuse are worth a warning.
void PrintSandboxWarnings(const Level& level) {
    if (IsPack(level.File)) return;
    for (const ScriptCall& call : ForbiddenScriptCalls(level.Record.Script)) {
        const auto& lines = level.Where ? level.Where->ScriptLines : std::vector<int>{};
        int line = call.Index < lines.size() ? lines[call.Index] : 0;
        std::string what = call.Code < 0 ? std::string("a game command whose number is computed")
                                         : "game command " + std::to_string(call.Code) + " (" +
                                               std::string(CommandName(call.Code)) + ")";
        Print(level.Label, {line, 0, "script instruction " + std::to_string(call.Index + 1) + " calls " + what +
                                         (call.Code < 0 ? "; in a user level the game refuses the file, score, audio and menu commands"
                                                        : ", which the game refuses to a user level's script"),
                            true});
    }
}

int Check(const Args& a) {
    if (a.Files.empty()) throw UsageError{"check takes one file or more"};
    std::vector<Level> all;
    for (const std::string& file : a.Files)
        for (Level& level : LoadLevels(file, std::nullopt)) all.push_back(std::move(level));
    std::vector<PackMember> members;
    for (const Level& level : all) {
        int before = errorCount;
        PrintProblems(level);
        bool readable = errorCount == before || !level.Where;  // a source with errors is not checked further
        if (readable)
            for (const Diagnostic& d : CheckLevel(level.Record, level.Where ? &*level.Where : nullptr)) Print(level.Label, d);
        if (readable) PrintSandboxWarnings(level);
        if (readable) members.push_back({level.Label, &level.Record, level.Where ? level.Where->Code : 0});
    }
    // Codes are looked up among all levels at once: two levels with one code hide one of them.
    for (const auto& [k, d] : CheckPackCodes(members)) Print(members[k].Name, d);
    if (errorCount == 0) std::cerr << all.size() << (all.size() == 1 ? " level" : " levels") << " checked: no errors\n";
    return errorCount > 0 ? 1 : 0;
}

int Render(const Args& a) {
    if (a.Files.size() != 1 || !a.Output) throw UsageError{"render takes one file and -o OUT.png"};
    if (IsPack(a.Files[0]) && !a.Level) throw UsageError{"render of a pack needs LEVEL 0..15"};
    std::vector<Level> levels = LoadLevels(a.Files[0], a.Level);
    if (levels.empty()) return 1;
    PrintProblems(levels[0]);
    if (errorCount > 0) return 1;
    std::string png = EncodePng(RenderLevel(levels[0].Record, a.Scale));
    if (png.empty()) {
        Print(*a.Output, {0, 0, "the picture could not be encoded", false});
        return 1;
    }
    return WriteOutput(*a.Output, png) ? 0 : 1;
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) {
    using namespace orvel;
    std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "build") return Build(ParseArgs(argc, argv, false));
        if (command == "dump") return Dump(ParseArgs(argc, argv, true));
        if (command == "check") return Check(ParseArgs(argc, argv, false));
        if (command == "render") return Render(ParseArgs(argc, argv, true));
        if (command == "-h" || command == "--help" || command == "help") {
            std::cout << kUsage;
            return 0;
        }
        throw UsageError{command.empty() ? "a command is missing" : "unknown command '" + command + "'"};
    } catch (const UsageError& e) {
        std::cerr << "orvel-level: " << e.Message << "\n" << kUsage;
        return 2;
    }
}
