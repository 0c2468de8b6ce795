// The game's command line: one table row per option, the parser, and the texts
// of --help and --version.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/folders.h"

namespace orvel {

// What the command line asked for. Options override orvel.ini for this run only.
struct Options {
    bool Help = false;
    bool Version = false;
    bool Captions = false;           // --captions: sound captions whatever orvel.ini says
    std::optional<bool> FullScreen;  // --fullscreen (true) or --window (false)
    std::optional<int32_t> Scale;    // --scale N, 0..kMaxScaleOption; 0 the largest that fits
    std::string Dir;                 // --dir DIR: one folder for every file
    std::string Data;                // --data DIR: the game data
    std::string Replay;              // --replay FILE: only watch that replay
    std::string Level;               // --level FILE: play that level source or .map at once
};

inline constexpr int32_t kMaxScaleOption = 16;

// One option. `Value` names its argument ("N", "DIR"), or is null for an option
// without one. `Apply` stores it in Options and returns "" or the reason the value
// is refused.
struct OptionRow {
    const char* Name;   // "--scale"
    const char* Short;  // "-h", or null
    const char* Value;
    const char* Help;   // one line
    std::string (*Apply)(Options& options, const std::string& value);
};

// Every option of the game, in the order --help lists them.
std::span<const OptionRow> OptionTable();

// Reads the arguments after the program name. An option's value follows it as
// the next argument or after "=" (--scale=3). Nothing, and `error` holds a
// one-line reason, for an unknown option, a missing or refused value, a value
// given to an option that takes none, or any argument that is no option.
std::optional<Options> ParseOptions(std::span<const std::string> args, std::string& error);

// "usage: orvel [OPTION]..." and one line per option.
std::string UsageText();
// The usage, then where the files are: the rules (`installedData` is the data
// folder relative to the program's folder) and, when known, this run's folders.
std::string HelpText(std::string_view installedData, const std::optional<Folders>& found);
// "orvel VERSION" and then each of `details` (the program's build, its
// presentation, ...) on a line of its own.
std::string VersionText(std::string_view version, std::span<const std::string> details);
}  // namespace orvel
