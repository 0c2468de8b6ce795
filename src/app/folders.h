// Where the game's files are: the data folder it reads and the player's folders
// it writes. Every file the game opens gets its path from the functions here.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {
struct GameState;

// The three folders of one run. An empty folder is the current directory, which
// is the single-folder mode of orvel-sim (and of a state nobody has placed).
struct Folders {
    std::string Data;      // read only: orvel.001, .002, .003, orvel.xm, the example user levels
    std::string Settings;  // orvel.ini
    std::string Player;    // orvel.hs, err.txt, replays/, the player's own user levels
    // A player's folder that cannot be written is reported once a run.
    bool WriteFailureReported = false;
};

// What the folder lookup looks at, gathered by the program entry so that the
// lookup itself needs no environment. Empty strings are "not given".
struct FolderSources {
    std::string DirOption;       // --dir DIR: one folder for everything
    std::string DataOption;      // --data DIR
    std::string DataVariable;    // $ORVEL_DATA
    std::string Executable;      // the running program's own path (/proc/self/exe)
    std::string InstalledData;   // the installed data folder relative to the executable's folder
    std::string Home;            // $HOME, or the password database's home folder
    std::string ConfigHome;      // $XDG_CONFIG_HOME
    std::string DataHome;        // $XDG_DATA_HOME
};

// The file whose presence marks a data folder: the level pack.
inline constexpr const char* kDataMarker = "orvel.003";

// The folders of a run.
// Data: DataOption, else DirOption when it holds kDataMarker (a portable folder
// of everything), else DataVariable, else InstalledData beside the executable,
// else data/ beside it (the build tree), the last two only when they hold
// kDataMarker. A folder named by option or variable must exist.
// Settings and player's files: DirOption when given; otherwise ConfigHome/orvel
// and DataHome/orvel, each variable only when it is an absolute path, else
// Home/.config/orvel and Home/.local/share/orvel. Folders come back absolute.
// Nothing, and `error` says why, when no data folder or no home folder is found.
std::optional<Folders> FindFolders(const FolderSources& sources, std::string& error);

// `name` inside `folder` ("" = the current directory: the bare name).
std::string JoinPath(const std::string& folder, std::string_view name);

// The path of a data file (orvel.001, orvel.002, orvel.003, orvel.xm).
std::string DataFile(const GameState& state, std::string_view name);
// The path of orvel.ini.
std::string SettingsFile(const GameState& state);
// The player's folder, where replays/, gamecontrollerdb.txt and the like belong.
const std::string& PlayerFolder(const GameState& state);
// The path of a file in the player's folder (orvel.hs, err.txt, ...).
std::string PlayerFile(const GameState& state, std::string_view name);
// The path of the user level `name`: the player's own file when there is one,
// otherwise the data folder's.
std::string UserLevelFile(const GameState& state, const std::string& name);
// The user level names (`*.map`, any letter case, regular files, at most
// `maxName` characters) of the data folder and the player's folder together,
// each name once, in sorted order.
std::vector<std::string> UserLevelNames(const GameState& state, size_t maxName);

// Writes `data` as `path` (a file of the player's folders): the missing folders
// made first, the file replaced atomically. On failure the first one of the run
// is reported in a message box; the game goes on without the file. True on success.
bool SavePlayerFile(GameState& state, const std::string& path, std::string_view data);
}  // namespace orvel
