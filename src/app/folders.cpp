/*
 * Resolves the run's data, settings and player folders from the gathered sources, then builds file
 * paths from them. FindFolders settles the data folder first through FindDataFolder, then takes
 * either the single --dir folder or the two XDG folders from UserFolder. The path helpers read
 * `state.folders`, which FindFolders' result fills. User levels are gathered from the data and
 * player folders into one sorted set, and SavePlayerFile makes missing folders, writes through
 * WriteFileAtomically and reports only the first failure of a run in the host's message box.
 */
#include "app/folders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/files.h"
#include "app/game_state.h"
#include "app/main_window.h"
#include "host/host.h"

namespace orvel {

namespace fs = std::filesystem;

namespace {

// The error_code overloads make a missing or unreadable path answer false instead of throwing.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool HoldsData(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kDataMarker, error);
}

std::string Absolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // If the absolute path cannot be formed, the given path is normalised as it stands.
    return (error ? path : absolute).lexically_normal().string();
}

// The data folder, or nothing with the reason in `error`.
std::optional<std::string> FindDataFolder(const FolderSources& s, std::string& error) {
    // 1-3. A folder named by the player must exist and is taken as it is; a single
    //      folder that holds the game data is its own data folder.
    auto named = [&](const std::string& given, const char* what) -> std::optional<std::string> {
        // A named folder only has to exist; it is not checked for kDataMarker.
        if (IsFolder(given)) return Absolute(given);
        error = std::string("the data folder ") + given + " (" + what + ") does not exist";
        return std::nullopt;
    };
    if (!s.DataOption.empty()) return named(s.DataOption, "--data");
    // --data wins over --dir, which wins over ORVEL_DATA; a --dir folder without the level pack
    // falls through silently to the variable.
    if (!s.DirOption.empty() && HoldsData(s.DirOption)) return Absolute(s.DirOption);
    if (!s.DataVariable.empty()) return named(s.DataVariable, "ORVEL_DATA");
    // 4-5. The installed tree beside the executable, then the build tree's data/.
    fs::path programFolder = fs::path(s.Executable).parent_path();
    std::vector<fs::path> candidates;
    // An empty executable path gives no candidates, so the error then ends with "; name it with
    // --data DIR" and lists nothing.
    if (!s.Executable.empty()) {
        if (!s.InstalledData.empty()) candidates.push_back(programFolder / s.InstalledData);
        candidates.push_back(programFolder / "data");
    }
    for (const fs::path& candidate : candidates)
        if (HoldsData(candidate)) return Absolute(candidate);
    error = "cannot find the game data";
    for (size_t i = 0; i < candidates.size(); ++i)
        error += (i == 0 ? " (looked in " : ", ") + candidates[i].lexically_normal().string();
    error += candidates.empty() ? "; name it with --data DIR" : "); name it with --data DIR";
    return std::nullopt;
}

// XDG base folders count only when they are absolute paths.
std::optional<std::string> UserFolder(const std::string& variable, const std::string& home, const char* fallback) {
    // A relative XDG value is ignored and the home folder fallback is used instead.
    if (!variable.empty() && variable.front() == '/') return Absolute(fs::path(variable) / "orvel");
    if (home.empty()) return std::nullopt;
    return Absolute(fs::path(home) / fallback / "orvel");
}

bool IsMapName(const std::string& name) {
    if (name.size() < 4) return false;
    // The last four characters are lowered, so "Cave.MAP" matches; a name shorter than four
    // characters never does.
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".map";
}

void AddUserLevels(const std::string& folder, size_t maxName, std::set<std::string>& names) {
    std::error_code error;
    // An empty folder means the current directory.
    fs::path where = folder.empty() ? fs::path(".") : fs::path(folder);
    // Any error opening or advancing the listing ends it quietly, so an unreadable folder adds no
    // names.
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // `maxName` is compared with the whole file name, ".map" included.
        if (!IsMapName(name) || name.size() > maxName) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.insert(name);
    }
}

}  // namespace

std::optional<Folders> FindFolders(const FolderSources& sources, std::string& error) {
    // 1. The data folder.
    Folders folders;
    std::optional<std::string> data = FindDataFolder(sources, error);
    if (!data) return std::nullopt;
    folders.Data = *data;
    // 2. One folder for the rest, when asked.
    if (!sources.DirOption.empty()) {
        // The --dir folder serves both settings and player files, so HOME and the XDG variables
        // are not consulted.
        folders.Settings = folders.Player = Absolute(sources.DirOption);
        return folders;
    }
    // 3. The XDG folders.
    auto settings = UserFolder(sources.ConfigHome, sources.Home, ".config");
    auto player = UserFolder(sources.DataHome, sources.Home, ".local/share");
    // Both folders are needed; a missing one fails the whole lookup, with the data folder already
    // found but discarded.
    if (!settings || !player) {
        error = "cannot find your home folder (HOME is not set); name a folder with --dir DIR";
        return std::nullopt;
    }
    folders.Settings = *settings;
    folders.Player = *player;
    return folders;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    return (fs::path(folder) / name).string();
}

std::string DataFile(const GameState& state, std::string_view name) { return JoinPath(state.folders.Data, name); }

std::string SettingsFile(const GameState& state) { return JoinPath(state.folders.Settings, "orvel.ini"); }

const std::string& PlayerFolder(const GameState& state) { return state.folders.Player; }

std::string PlayerFile(const GameState& state, std::string_view name) {
    return JoinPath(state.folders.Player, name);
}

std::string UserLevelFile(const GameState& state, const std::string& name) {
    std::string own = PlayerFile(state, name);
    std::error_code error;
    // An error from exists counts as absent, so the data folder's copy is returned.
    if (fs::exists(own, error)) return own;
    return DataFile(state, name);
}

std::vector<std::string> UserLevelNames(const GameState& state, size_t maxName) {
    std::set<std::string> names;
    AddUserLevels(state.folders.Data, maxName, names);
    // The second scan is skipped when both folders are the same; otherwise the set keeps one copy
    // of a name found in both.
    if (state.folders.Player != state.folders.Data) AddUserLevels(state.folders.Player, maxName, names);
    return {names.begin(), names.end()};
}

bool SavePlayerFile(GameState& state, const std::string& path, std::string_view data) {
    // 1. The folder, made on the first write.
    fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    // A failure to make the folder skips the write and goes straight to the report.
    if (!folder.empty()) fs::create_directories(folder, error);
    // 2. The file, whole or not at all.
    if (!error && WriteFileAtomically(path, data)) return true;
    // 3. Told once; the game goes on without it.
    if (!state.folders.WriteFailureReported && state.host) {
        state.folders.WriteFailureReported = true;
        std::string where = folder.empty() ? std::string("the game folder") : folder.string();
        state.host->MessageBox(kApplicationTitle,
                               "Cannot save in " + where + ".\rThe game goes on without saving your files.");
    }
    return false;
}

}  // namespace orvel
