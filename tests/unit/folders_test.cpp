// The data folder and the player's folders: where each comes from, and the game's
// files read and written through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/folders.h"
#include "app/game_state.h"
#include "app/settings.h"
#include "data/codes.h"
#include "data/highscores.h"
#include "data/level.h"
#include "level_files.h"
#include "test_support.h"
#include "world/commands.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::TempGameDir;

// Makes any missing parent folders, then writes the text in binary. This creates marker files and
// stands a plain file where a program would be.
void Touch(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every file below `folder`, for checking that nothing was written there.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    // Collects folders as well as files, so a created subfolder would also change the set.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files.insert(entry.path().string());
    return files;
}

// An installed tree (prefix/games/orvel, prefix/share/games/orvel) and a build
// tree (build/orvel, build/data), both with their data, and a home folder.
class FolderLookup : public ::testing::Test {
protected:
    // Each tree holds its program as a plain file and marks its data folder with kDataMarker.
    FolderLookup() {
        Touch(root / "prefix/games/orvel");
        Touch(root / "prefix/share/games/orvel" / kDataMarker);
        Touch(root / "build/orvel");
        Touch(root / "build/data" / kDataMarker);
        // Holds data for a --dir that has a marker.
        Touch(root / "portable" / kDataMarker);
        fs::create_directories(root / "home");
        // A folder that exists but holds no marker.
        fs::create_directories(root / "empty");
        installed.Executable = (root / "prefix/games/orvel").string();
        // InstalledData is relative to the program's folder, so prefix/games with
        // ../share/games/orvel resolves to prefix/share/games/orvel.
        installed.InstalledData = "../share/games/orvel";
        installed.Home = (root / "home").string();
    }
    std::string Path(const char* below) const { return (root / below).string(); }
    // On failure the error is printed and an empty Folders is returned so the case loop continues.
    Folders Find(const FolderSources& sources) {
        std::string error;
        std::optional<Folders> folders = FindFolders(sources, error);
        EXPECT_TRUE(folders) << error;
        return folders.value_or(Folders{});
    }

    TempGameDir dir;
    // root is initialised from dir, so dir has to stay declared above it.
    fs::path root = dir.path();
    FolderSources installed;
};

TEST_F(FolderLookup, DataFolderComesFromEachSourceInOrder) {
    struct Case {
        const char* what;
        std::string dirOption, dataOption, variable, executable;
        std::string want;
    };
    const std::string build = Path("build/orvel"), game = Path("prefix/games/orvel");
    // The --data and ORVEL_DATA cases are accepted even when they name the markerless empty
    // folder, while --dir counts only if it holds the marker. Otherwise the search falls back to
    // the installed layout beside the program, and then to a data folder beside it, as the build
    // tree shows.
    const Case cases[] = {
        {"--data first", Path("portable"), Path("empty"), Path("build/data"), game, Path("empty")},
        {"a --dir with data", Path("portable"), "", Path("build/data"), game, Path("portable")},
        {"a --dir without data", Path("empty"), "", Path("build/data"), game, Path("build/data")},
        {"ORVEL_DATA", "", "", Path("empty"), game, Path("empty")},
        {"installed beside the program", "", "", "", game, Path("prefix/share/games/orvel")},
        {"the build tree", "", "", "", build, Path("build/data")},
    };
    for (const Case& c : cases) {
        FolderSources s = installed;
        s.DirOption = c.dirOption;
        s.DataOption = c.dataOption;
        s.DataVariable = c.variable;
        s.Executable = c.executable;
        EXPECT_EQ(Find(s).Data, c.want) << c.what;
    }
}

TEST_F(FolderLookup, MovedInstallTreeFindsItsOwnData) {
    // The lookup follows wherever the program now is, not the prefix it was set up with.
    fs::rename(root / "prefix", root / "moved");
    FolderSources s = installed;
    s.Executable = Path("moved/games/orvel");
    EXPECT_EQ(Find(s).Data, Path("moved/share/games/orvel"));
}

TEST_F(FolderLookup, MissingDataIsAnErrorThatSaysWhereItLooked) {
    struct Case {
        const char* what;
        std::string dataOption, variable, executable, wantInError;
    };
    // A folder named by --data or ORVEL_DATA that does not exist is an error rather than a step on
    // to the next source.
    const Case cases[] = {
        {"no data beside the program", "", "", Path("empty/orvel"), "--data DIR"},
        {"--data names no folder", Path("nowhere"), "", Path("build/orvel"), "nowhere (--data) does not exist"},
        {"ORVEL_DATA names no folder", "", Path("nowhere"), Path("build/orvel"), "(ORVEL_DATA) does not exist"},
    };
    for (const Case& c : cases) {
        FolderSources s = installed;
        s.DataOption = c.dataOption;
        s.DataVariable = c.variable;
        s.Executable = c.executable;
        std::string error;
        EXPECT_FALSE(FindFolders(s, error)) << c.what;
        EXPECT_NE(error.find(c.wantInError), std::string::npos) << c.what << ": " << error;
    }
    FolderSources s = installed;
    s.Executable = Path("empty/orvel");
    std::string error;
    FindFolders(s, error);
    // For a program in empty/, the error lists the installed data folder and the neighbouring data
    // folder in that order, both with ".." resolved.
    EXPECT_NE(error.find("looked in " + Path("share/games/orvel") + ", " + Path("empty/data")), std::string::npos)
        << error;
}

TEST_F(FolderLookup, PlayerFoldersFollowXdgOrHomeOrDir) {
    struct Case {
        const char* what;
        std::string dirOption, configHome, dataHome;
        std::string wantSettings, wantPlayer;
    };
    // Settings and player folders are ConfigHome and DataHome with orvel appended. A relative
    // value falls back to .config and .local/share below Home, and --dir puts both in that one
    // folder.
    const Case cases[] = {
        {"home defaults", "", "", "", Path("home/.config/orvel"), Path("home/.local/share/orvel")},
        {"XDG folders", "", Path("cfg"), Path("dat"), Path("cfg/orvel"), Path("dat/orvel")},
        {"relative XDG folders are ignored", "", "cfg", "dat", Path("home/.config/orvel"),
         Path("home/.local/share/orvel")},
        {"one folder", Path("empty"), Path("cfg"), Path("dat"), Path("empty"), Path("empty")},
    };
    for (const Case& c : cases) {
        FolderSources s = installed;
        s.DirOption = c.dirOption;
        s.ConfigHome = c.configHome;
        s.DataHome = c.dataHome;
        Folders f = Find(s);
        EXPECT_EQ(f.Settings, c.wantSettings) << c.what;
        EXPECT_EQ(f.Player, c.wantPlayer) << c.what;
    }
    FolderSources homeless = installed;
    // With no Home and none of the other sources, FindFolders fails and its error points to --dir.
    homeless.Home.clear();
    std::string error;
    EXPECT_FALSE(FindFolders(homeless, error));
    EXPECT_NE(error.find("--dir"), std::string::npos) << error;
}

// A game on split folders: data (with the starting settings), settings, player.
class SplitFolders : public ::testing::Test {
protected:
    SplitFolders() {
        // The aggregate order is data, settings, player, matching the settings file below
        // config/orvel and the high scores below share/orvel further down.
        w.s.folders = Folders{(dir.path() / "data").string(), (dir.path() / "config/orvel").string(),
                              (dir.path() / "share/orvel").string()};
        // The starting settings use CRLF lines and a comment, which the saved copy has to keep.
        Touch(dir.path() / "data/orvel.ini", "; starting settings\r\n[Sound]\r\nDevice=1\r\n");
        Touch(dir.path() / "data" / kDataMarker);
    }
    // A user level file whose code is `code`.
    static void UserLevel(const fs::path& file, const std::string& code) {
        // The code's value goes into three bytes at offset 848, lowest byte first; the remaining
        // bytes stay zero.
        std::vector<uint8_t> bytes(900, 0);
        uint32_t v = static_cast<uint32_t>(CodeValue(code));
        for (int i = 0; i < 3; ++i) bytes[848 + i] = static_cast<uint8_t>(v >> (8 * i));
        fs::create_directories(file.parent_path());
        test::WriteFile(file.string(), bytes);
    }
    TempGameDir dir;
    test::World w;
};

TEST_F(SplitFolders, NewPlayerStartsFromTheDataSettingsAndNothingIsWrittenToTheData) {
    // The data folder is snapshotted before every loader and writer runs.
    std::set<std::string> before = FilesBelow(dir.path() / "data");
    LoadSettings(w.s);
    EXPECT_EQ(w.s.SoundDevice, 1);
    SaveSettings(w.s);
    w.s.HighScoreList = {"name=AB"};
    SaveHighScores(w.s);
    DumpScript(w.s);
    // Settings, high scores and the script dump all went elsewhere, so nothing under data changed.
    EXPECT_EQ(FilesBelow(dir.path() / "data"), before);
    std::string saved = dir.Read("config/orvel/orvel.ini");
    // The first save starts from the starting file's text, so its comment and values carry over.
    EXPECT_NE(saved.find("; starting settings"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Device=1"), std::string::npos) << saved;
    EXPECT_TRUE(fs::exists(dir.path() / "share/orvel/orvel.hs"));
    EXPECT_TRUE(fs::exists(dir.path() / "share/orvel/err.txt"));
    // No writer failed, so none of them showed a message box.
    for (const std::string& event : w.host.TakeEvents()) EXPECT_EQ(event.find("messagebox"), std::string::npos) << event;
    // From now on the player's own file counts.
    Touch(dir.path() / "config/orvel/orvel.ini", "[Sound]\r\nDevice=0\r\n");
    // Once the settings folder holds orvel.ini, LoadSettings reads it instead of the data folder's
    // file.
    LoadSettings(w.s);
    EXPECT_EQ(w.s.SoundDevice, 0);
}

TEST_F(SplitFolders, UnwritablePlayerFolderIsReportedOnceAndTheGameGoesOn) {
    // A folder below a plain file can be made by nobody, root included.
    Touch(dir.path() / "blocked");
    w.s.folders.Settings = (dir.path() / "blocked/config").string();
    w.s.folders.Player = (dir.path() / "blocked/share").string();
    LoadSettings(w.s);
    // Events from loading are discarded so that only the save attempts are counted.
    w.host.TakeEvents();
    SaveSettings(w.s);
    SaveHighScores(w.s);
    DumpScript(w.s);
    std::vector<std::string> events = w.host.TakeEvents();
    // Three failing saves give exactly one message, and it names the settings folder.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("messagebox \"ORVEL\" \"Cannot save in " + dir.path().string() + "/blocked/config"),
              std::string::npos)
        << events[0];
}

TEST_F(SplitFolders, UserLevelsComeFromBothFoldersAndThePlayersFileHidesTheData) {
    // b.map exists in both folders, and c.MAP shows that an upper-case extension is still listed.
    UserLevel(dir.path() / "data/b.map", "DATA");
    UserLevel(dir.path() / "data/a.map", "AAAA");
    UserLevel(dir.path() / "share/orvel/b.map", "MINE");
    UserLevel(dir.path() / "share/orvel/c.MAP", "CCCC");
    // Names from both folders come back merged, sorted and without duplicates.
    EXPECT_EQ(UserLevelNames(w.s, 32), (std::vector<std::string>{"a.map", "b.map", "c.MAP"}));
    EXPECT_EQ(UserLevelFile(w.s, "b.map"), (dir.path() / "share/orvel/b.map").string());
    EXPECT_EQ(UserLevelFile(w.s, "a.map"), (dir.path() / "data/a.map").string());
    struct Case {
        const char* code;
        int32_t result;
        const char* name;
    };
    // Code 51 looks up the level whose code is EntryText, answers 1 and records its name. DATA is
    // only in the data folder's b.map, which the player's b.map hides, so the search fails. The
    // name then stays c.MAP from the previous case, so the case order matters.
    for (Case c : {Case{"AAAA", 1, "a.map"}, Case{"MINE", 1, "b.map"}, Case{"CCCC", 1, "c.MAP"},
                   Case{"DATA", -1, "c.MAP"}}) {  // a failed search leaves the last level chosen
        w.s.EntryText = c.code;
        EXPECT_EQ(GameCommand(w.s, 51), c.result) << c.code;
        EXPECT_EQ(w.s.UserLevelName, c.name) << c.code;
    }
}

}  // namespace
}  // namespace orvel
