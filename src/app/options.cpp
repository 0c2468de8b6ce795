/*
 * Parses command-line arguments against one fixed table of rows. Each row carries its long and
 * short names, the placeholder for its value, a help line, and an Apply function that checks the
 * value and stores it in Options. ParseOptions finds the row for each argument and takes the value
 * either after "=" or from the next argument. The row's Apply then accepts or refuses it, and
 * parsing stops at the first error. The same table drives UsageText, so help lines follow table
 * order. HelpText adds where the files live and, when given, this run's folders.
 */
#include "app/options.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace orvel {

namespace {

std::string TakeScale(Options& o, const std::string& value) {
    int32_t scale = -1;
    // from_chars must consume the whole text. "3x" stops early, "" and "+3" fail, and a number too
    // large for int32_t sets an error, so each of these is refused.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc() || end != value.data() + value.size() || scale < 0 || scale > kMaxScaleOption)
        return "a whole number from 0 to " + std::to_string(kMaxScaleOption);
    o.Scale = scale;
    return "";
}

std::string TakeFolder(std::string& field, const std::string& value) {
    // Only an empty name is refused here; any other text is stored as given.
    if (value.empty()) return "an empty folder name";
    field = value;
    return "";
}

std::string TakeFile(std::string& field, const std::string& value) {
    if (value.empty()) return "an empty file name";
    field = value;
    return "";
}

// Rows without a value placeholder ignore the value string. When an option repeats, the last one
// wins because each Apply overwrites its field, so "--window --fullscreen" gives FullScreen true.
constexpr std::array<OptionRow, 10> kOptions = {{
    {"--help", "-h", nullptr, "show this help and where the files are",
     [](Options& o, const std::string&) { o.Help = true; return std::string(); }},
    {"--version", nullptr, nullptr, "show the version",
     [](Options& o, const std::string&) { o.Version = true; return std::string(); }},
    {"--fullscreen", nullptr, nullptr, "start in full screen",
     [](Options& o, const std::string&) { o.FullScreen = true; return std::string(); }},
    {"--window", nullptr, nullptr, "start in a window",
     [](Options& o, const std::string&) { o.FullScreen = false; return std::string(); }},
    {"--captions", nullptr, nullptr, "show captions of the sounds during play",
     [](Options& o, const std::string&) { o.Captions = true; return std::string(); }},
    {"--scale", nullptr, "N", "window enlarged N times (0: the largest that fits)", TakeScale},
    {"--dir", nullptr, "DIR", "keep settings, scores and your levels in DIR",
     [](Options& o, const std::string& v) { return TakeFolder(o.Dir, v); }},
    {"--data", nullptr, "DIR", "read the game data from DIR",
     [](Options& o, const std::string& v) { return TakeFolder(o.Data, v); }},
    {"--level", nullptr, "FILE", "play a level (.lvl source or .map) at once; F5 reads it again",
     [](Options& o, const std::string& v) { return TakeFile(o.Level, v); }},
    {"--replay", nullptr, "FILE", "watch a recorded run, then quit",
     [](Options& o, const std::string& v) { return TakeFile(o.Replay, v); }},
}};

const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions)
        if (name == row.Name || (row.Short && name == row.Short)) return &row;
    return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::span<const OptionRow> OptionTable() { return kOptions; }

std::optional<Options> ParseOptions(std::span<const std::string> args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        // 1. The option's name, and a value joined to it with "=".
        const std::string& arg = args[i];
        // Only arguments starting with "--" may carry "=value"; rfind at position 0 tests that
        // prefix. "-h=1" keeps its whole text as the name and is reported as unknown.
        // "--scale=3=4" splits at the first '=' and passes "3=4".
        size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        std::string name = arg.substr(0, equals);
        // A lone "-", or any text not starting with '-', is reported as an unexpected argument
        // rather than an unknown option.
        const OptionRow* row = arg.size() > 1 && arg[0] == '-' ? FindOption(name) : nullptr;
        if (!row) {
            error = (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + Quoted(arg);
            return std::nullopt;
        }
        // 2. The value: joined, or the next argument.
        std::string value;
        if (equals != std::string::npos) {
            if (!row->Value) {
                error = "option " + Quoted(name) + " takes no value";
                return std::nullopt;
            }
            // An empty joined value such as "--dir=" is still passed on, and the row's Apply
            // decides; TakeFolder refuses it.
            value = arg.substr(equals + 1);
        } else if (row->Value) {
            if (i + 1 >= args.size()) {
                error = "option " + Quoted(name) + " needs a value (" + row->Value + ")";
                return std::nullopt;
            }
            // The next argument is always taken as the value, even when it starts with '-', so
            // "--dir --help" sets Dir to "--help".
            value = args[++i];
        }
        // 3. The row's own check.
        std::string refused = row->Apply(options, value);
        if (!refused.empty()) {
            error = "bad value " + Quoted(value) + " for " + name + ": " + refused;
            return std::nullopt;
        }
    }
    return options;
}

std::string UsageText() {
    std::string text = "usage: orvel [OPTION]...\n";
    for (const OptionRow& row : kOptions) {
        // A row without a short name is padded with four spaces so long names line up: "-h,
        // --help" above "    --version".
        std::string left = std::string(row.Short ? row.Short : "  ") + (row.Short ? ", " : "  ") + row.Name;
        if (row.Value) left += std::string(" ") + row.Value;
        char line[160];
        // %-20s pads the left column to 20 characters so the help texts start in one column.
        // snprintf cuts a line longer than 159 characters.
        std::snprintf(line, sizeof line, "  %-20s %s\n", left.c_str(), row.Help);
        text += line;
    }
    return text;
}

std::string HelpText(std::string_view installedData, const std::optional<Folders>& found) {
    std::string text = "ORVEL, a maze action game.\n\n" + UsageText();
    text += "\nFiles:\n"
            "  game data (read only)  --data DIR, else $ORVEL_DATA, else " + std::string(installedData) +
            " beside the program\n"
            "  settings               $XDG_CONFIG_HOME/orvel/orvel.ini (~/.config/orvel/orvel.ini)\n"
            "  your files             $XDG_DATA_HOME/orvel/ (~/.local/share/orvel/): high scores orvel.hs,\n"
            "                         replays/, err.txt and your own levels (*.map)\n"
            "  with --dir DIR the settings and your files are all in DIR.\n";
    // Without `found`, only the general rules are printed.
    if (found) {
        text += "\nThis run:\n"
                "  game data  " + found->Data + "\n"
                "  settings   " + found->Settings + "\n"
                "  your files " + found->Player + "\n";
    }
    return text;
}

std::string VersionText(std::string_view version, std::span<const std::string> details) {
    std::string text = "orvel " + std::string(version) + "\n";
    for (const std::string& line : details) text += line + "\n";
    return text;
}

}  // namespace orvel
