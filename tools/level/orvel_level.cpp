// orvel-level: builds level sources into level records and the level pack, dumps
// records back to source, checks levels and draws their maps.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/files.h"
#include "data/codes.h"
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
    "FILE is a level source (*.lvl), a pack (*.003, LEVEL 0..15 picks one level) or a level record.\n"
    "build and check run every check; build writes nothing after an error unless --force is given.\n"
    "Codes are compared with the pack and the *.map files of the data folder (--data DIR, else\n"
    "$ORVEL_DATA, else the current folder when it holds orvel.003, else the build's data folder)\n"
    "and of the folders of the files checked or built.\n";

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
    int PackLevel = -1;                // its level number inside a pack
    bool Readable = true;              // false: the record is no level at all, nothing more is checked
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
std::string_view Text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A source is named *.lvl; a text file under another name is one too, which is
// said once instead of reading it as a record full of nonsense. Only a .map
// file the game would read stays an error.
bool TextInsteadOfRecord(const std::string& path, const std::vector<uint8_t>& bytes, std::vector<Level>& levels) {
    if (IsPack(path) || !LooksLikeLevelSource(Text(bytes))) return false;
    if (EndsWith(path, ".map")) {
        Level level{path, path, {}, std::nullopt, {}};
        level.Problems.push_back({0, 0, "this .map file is text, a level source: the game reads it as a binary record; "
                                        "build it with 'orvel-level build SOURCE.lvl -o LEVEL.map'", false});
        level.Readable = false;
        levels.push_back(std::move(level));
        return true;
    }
    ParsedSource parsed = ParseLevelSource(Text(bytes));
    parsed.Errors.insert(parsed.Errors.begin(), {0, 0, "a text file, read as a level source (name sources *.lvl)", true});
    levels.push_back({path, path, parsed.Record, parsed.Where, parsed.Errors});
    return true;
}

std::vector<Level> LoadLevels(const std::string& path, std::optional<int> only) {
    std::vector<Level> levels;
    if (IsSource(path)) {
        if (only) throw UsageError{"a level source holds one level; LEVEL is for packs"};
        auto bytes = ReadInput(path);
        if (!bytes) return levels;
        ParsedSource parsed = ParseLevelSource(Text(*bytes));
        levels.push_back({path, path, parsed.Record, parsed.Where, parsed.Errors});
        return levels;
    }
    auto bytes = ReadInput(path);
    if (!bytes) return levels;
    if (TextInsteadOfRecord(path, *bytes, levels)) {
        if (only) throw UsageError{"a level source holds one level; LEVEL is for packs"};
        return levels;
    }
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
        levels.back().PackLevel = k;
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

// ---- the code search ----

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Where the game's data is: the pack and the example levels. The same order the
// game looks in, with the build tree's data/ last for a tool run from the build.
std::optional<std::string> DataFolder(const std::optional<std::string>& option) {
    if (option) return option;
    if (const char* env = std::getenv("ORVEL_DATA"); env && *env) return std::string(env);
    std::error_code error;
    if (std::filesystem::is_regular_file("orvel.003", error)) return std::string(".");
#ifdef ORVEL_BUILD_DATA_DIR
    if (std::filesystem::is_directory(ORVEL_BUILD_DATA_DIR, error)) return std::string(ORVEL_BUILD_DATA_DIR);
#endif
    return std::nullopt;
}

// The code of a record read from its first bytes; nothing for a record too short
// to have one (the game passes over it).
std::optional<uint32_t> CodeAt(const std::vector<uint8_t>& bytes, size_t offset) {
    if (offset + kTitleOffset > bytes.size()) return std::nullopt;
    return ByteReader(std::span<const uint8_t>(bytes).subspan(offset + kCodeOffset)).U24();
}

// The sixteen codes of the pack in `folder`, as the game reads them.
void AddPackCodes(const std::string& folder, std::vector<CodeHolder>& holders, const std::set<int>& checked) {
    auto bytes = ReadFileBytes((std::filesystem::path(folder) / "orvel.003").string(), 0, kMaxInputSize);
    if (!bytes || bytes->size() < static_cast<size_t>(kPackHeaderSize)) return;
    ByteReader header(*bytes);
    uint64_t offset = kPackHeaderSize;
    for (int k = 0; k < kPackLevels; ++k) {
        int32_t size = header.I32();
        auto code = CodeAt(*bytes, offset);
        if (code && !checked.count(k)) holders.push_back({"pack level " + std::to_string(k), *code, k, "", false, 0});
        offset += static_cast<uint32_t>(size);
    }
}

bool IsUserLevelName(const std::string& name) { return EndsWith(name, ".map") && name.size() <= 32; }

// The user level files of `folders` that the code search sees beside the checked
// levels; a name met again (or a checked level's) hides the later file.
void AddUserLevels(const std::vector<std::string>& folders, std::vector<CodeHolder>& holders, std::set<std::string> names) {
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<std::string> found;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            std::error_code typeError;
            if (IsUserLevelName(name) && it->is_regular_file(typeError)) found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        for (const std::string& name : found) {
            if (!names.insert(name).second) continue;
            auto bytes = ReadFileBytes((std::filesystem::path(folder) / name).string(), 0, kTitleOffset);
            auto code = bytes ? CodeAt(*bytes, 0) : std::nullopt;
            if (code) holders.push_back({name + " in " + folder, *code, -1, name, false, 0});
        }
    }
}

// A source named levelNN.lvl whose code is that of the pack's level NN is that
// level of the game being worked on, not a user level copied from it.
int PackLevelOfSource(const std::string& path, const LevelRecord& record, const std::vector<CodeHolder>& pack) {
    std::string name = FileNameOf(path);
    if (name.size() != 11 || name.rfind("level", 0) != 0 || !std::isdigit(static_cast<unsigned char>(name[5])) ||
        !std::isdigit(static_cast<unsigned char>(name[6])) || !IsSource(name))
        return -1;
    int k = std::stoi(name.substr(5, 2));
    for (const CodeHolder& h : pack)
        if (h.PackLevel == k && h.Code == record.Code) return k;
    return -1;
}

// The checked levels with the levels in place around them, and the clashes of
// their codes told. `fileNames[i]` is the name level i goes by as a user level
// ("" when the game never searches it); `folders` are the folders it will sit in.
void CheckCodesAround(const std::vector<Level>& levels, const std::vector<std::string>& fileNames,
                      std::vector<std::string> folders, const std::optional<std::string>& data) {
    bool packChecked = std::any_of(levels.begin(), levels.end(), [](const Level& l) { return l.PackLevel >= 0; });
    std::vector<CodeHolder> pack;
    if (data && !packChecked) AddPackCodes(*data, pack, {});
    std::vector<CodeHolder> holders;
    std::vector<size_t> levelOf;  // holder index -> level index
    std::set<int> packTaken;
    std::set<std::string> names;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        if (!level.Readable) continue;
        int packLevel = level.PackLevel >= 0 ? level.PackLevel : PackLevelOfSource(level.File, level.Record, pack);
        if (packLevel < 0 && !IsUserLevelName(fileNames[i])) continue;
        int line = level.Where ? level.Where->Code : 0;
        std::string name = packLevel >= 0 ? "pack level " + std::to_string(packLevel) : fileNames[i];
        holders.push_back({name, level.Record.Code, packLevel, packLevel >= 0 ? "" : fileNames[i], true, line});
        levelOf.push_back(i);
        if (packLevel >= 0) packTaken.insert(packLevel);
        // The file a level is built into, or is read from, is that level, not a rival
        // (a source taken as a pack level still has one when built into a .map).
        if (!fileNames[i].empty()) names.insert(fileNames[i]);
    }
    for (const CodeHolder& h : pack)
        if (!packTaken.count(h.PackLevel)) holders.push_back(h);
    if (data) folders.push_back(*data);
    std::vector<std::string> unique;
    std::set<std::filesystem::path> seen;
    for (const std::string& f : folders)
        if (seen.insert(std::filesystem::weakly_canonical(f)).second) unique.push_back(f);
    AddUserLevels(unique, holders, names);
    for (const auto& [k, d] : CheckCodes(holders)) Print(levels[levelOf[k]].Label, d);
}

// ---- commands ----

struct Args {
    std::vector<std::string> Files;
    std::optional<std::string> Output;
    std::optional<int> Level;
    std::optional<std::string> Data;
    bool Force = false;
    int Scale = 2;
};

Args ParseArgs(int argc, char** argv, bool levelArgument) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "-o" || s == "--scale" || s == "--data") {
            if (i + 1 >= argc) throw UsageError{s + " needs a value"};
            std::string v = argv[++i];
            if (s == "-o") {
                a.Output = v;
            } else if (s == "--data") {
                a.Data = v;
            } else {
                try {
                    a.Scale = std::stoi(v);
                } catch (...) {
                    a.Scale = 0;
                }
                if (a.Scale < 1 || a.Scale > 16) throw UsageError{"--scale is 1..16"};
            }
        } else if (s == "--force") {
            a.Force = true;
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

// Everything `check` tells about one level: what reading it found and, when it
// could be read, what the linter finds. False when it cannot be used at all.
bool CheckOne(const Level& level) {
    int before = errorCount;
    PrintProblems(level);
    bool readable = level.Readable && (errorCount == before || !level.Where);  // a source with errors goes no further
    if (readable)
        for (const Diagnostic& d : CheckLevel(level.Record, level.Where ? &*level.Where : nullptr)) Print(level.Label, d);
    return readable;
}

int Build(const Args& a) {
    if (!a.Output) throw UsageError{"build needs -o OUTPUT"};
    bool pack = IsPack(*a.Output);
    if (pack && a.Files.size() != kPackLevels)
        throw UsageError{"a pack is built from 16 sources, level 0 first; " + std::to_string(a.Files.size()) + " given"};
    if (!pack && a.Files.size() != 1) throw UsageError{"a level record is built from one source (a pack's name ends in .003)"};
    // 1. Read every source; a source that does not read builds nothing, even forced.
    std::vector<Level> levels;
    bool sourcesRead = true;
    for (const std::string& file : a.Files) {
        if (IsPack(file)) throw UsageError{file + " is not a level source (*.lvl)"};
        std::vector<Level> loaded = LoadLevels(file, std::nullopt);
        if (loaded.empty()) return 1;
        Level& level = loaded[0];
        if (!level.Where) {
            if (level.Readable) Print(file, {0, 0, "is a binary level record, not a source ('orvel-level dump' makes one)", false});
            PrintProblems(level);
            return 1;
        }
        if (pack) level.PackLevel = static_cast<int>(levels.size());
        sourcesRead = CheckOne(level) && sourcesRead;
        levels.push_back(std::move(level));
    }
    if (!sourcesRead) return 1;
    // 2. The codes among the levels in place.
    std::vector<std::string> names(levels.size(), pack ? "" : FileNameOf(*a.Output));
    CheckCodesAround(levels, names, {FolderOf(*a.Output)}, DataFolder(a.Data));
    // 3. Errors stop the build unless forced.
    if (errorCount > 0 && !a.Force) {
        std::cerr << "orvel-level: " << *a.Output << " not written: " << errorCount
                  << (errorCount == 1 ? " error" : " errors") << " (--force writes it all the same)\n";
        return 1;
    }
    std::vector<std::vector<uint8_t>> records;
    for (const Level& level : levels) records.push_back(SerializeLevelRecord(level.Record));
    std::vector<uint8_t> out = pack ? BuildPack(records) : records[0];
    if (!WriteOutput(*a.Output, std::string(out.begin(), out.end()))) return 1;
    if (errorCount > 0) std::cerr << "orvel-level: " << *a.Output << " written with its errors (--force)\n";
    return 0;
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
    std::vector<Level> readable;
    std::vector<std::string> names, folders;
    for (Level& level : all) {
        if (!CheckOne(level)) continue;
        if (level.PackLevel < 0) PrintSandboxWarnings(level);
        // A source becomes the .map of its name; any other file is searched by its own name.
        std::string name = FileNameOf(level.File);
        if (level.Where && EndsWith(name, ".lvl")) name = name.substr(0, name.size() - 4) + ".map";
        names.push_back(level.PackLevel >= 0 ? "" : name);
        folders.push_back(FolderOf(level.File));
        readable.push_back(std::move(level));
    }
    // Codes are looked up among all levels at once: two levels with one code hide one of them.
    CheckCodesAround(readable, names, folders, DataFolder(a.Data));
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
