// The game's command line: every option, and the refusals.
#include <gtest/gtest.h>

#include "app/options.h"

namespace orvel {
namespace {

// Wraps ParseOptions so a case can ignore the reason or read it; the reason is copied out even
// when parsing succeeds.
std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string reason;
    std::optional<Options> options = ParseOptions(args, reason);
    if (error) *error = reason;
    return options;
}

TEST(CommandLine, EachOptionSetsItsField) {
    EXPECT_TRUE(Parse({})) << "no options";
    EXPECT_TRUE(Parse({"--help"})->Help);
    EXPECT_TRUE(Parse({"-h"})->Help);
    EXPECT_TRUE(Parse({"--version"})->Version);
    EXPECT_EQ(Parse({"--fullscreen"})->FullScreen, true);
    EXPECT_EQ(Parse({"--window"})->FullScreen, false);
    // Of --fullscreen and --window, the later one wins.
    EXPECT_EQ(Parse({"--fullscreen", "--window"})->FullScreen, false) << "the last one counts";
    // When neither option is given the field stays nullopt, which is distinct from the false set
    // by --window.
    EXPECT_EQ(Parse({})->FullScreen, std::nullopt);
    // Both the "--scale N" and "--scale=N" forms are read, and the ends of the range, 0 and 16,
    // are accepted.
    EXPECT_EQ(Parse({"--scale", "3"})->Scale, 3);
    EXPECT_EQ(Parse({"--scale=0"})->Scale, 0);
    EXPECT_EQ(Parse({"--scale", "16"})->Scale, 16);
    EXPECT_EQ(Parse({})->Scale, std::nullopt);
    EXPECT_EQ(Parse({"--dir", "/tmp/game"})->Dir, "/tmp/game");
    EXPECT_EQ(Parse({"--data=/usr/share/games/orvel"})->Data, "/usr/share/games/orvel");
    // --data takes the next argument as its value, even though that argument starts with two
    // dashes.
    std::optional<Options> all = Parse({"--window", "--scale", "2", "--dir", "d", "--data", "--x"});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Data, "--x") << "a value is taken as it is, even one that looks like an option";
}

TEST(CommandLine, RefusalsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each reason is compared as whole text, naming the option and, for bad values, the accepted
    // range or form.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"level.map"}, "unexpected argument 'level.map'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--scale"}, "option '--scale' needs a value (N)"},
        {{"--dir"}, "option '--dir' needs a value (DIR)"},
        {{"--scale", "x"}, "bad value 'x' for --scale: a whole number from 0 to 16"},
        {{"--scale", "17"}, "bad value '17' for --scale: a whole number from 0 to 16"},
        {{"--scale", "-1"}, "bad value '-1' for --scale: a whole number from 0 to 16"},
        {{"--scale=2x"}, "bad value '2x' for --scale: a whole number from 0 to 16"},
        {{"--scale", ""}, "bad value '' for --scale: a whole number from 0 to 16"},
        {{"--data="}, "bad value '' for --data: an empty folder name"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--window", "--fullscreen=1"}, "option '--fullscreen' takes no value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.reason;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(CommandLine, HelpListsEveryOptionAndTheFolders) {
    std::string usage = UsageText();
    // rfind at position 0 tests for a prefix, so the usage line must open the text.
    EXPECT_EQ(usage.rfind("usage: orvel [OPTION]...\n", 0), 0u) << usage;
    // Every row of OptionTable must be named in the usage.
    for (const OptionRow& row : OptionTable()) EXPECT_NE(usage.find(row.Name), std::string::npos) << row.Name;
    EXPECT_NE(usage.find("--scale N"), std::string::npos) << usage;

    std::string general = HelpText("../share/games/orvel", std::nullopt);
    EXPECT_NE(general.find(usage), std::string::npos);
    for (const char* words : {"$ORVEL_DATA", "../share/games/orvel", "$XDG_CONFIG_HOME/orvel/orvel.ini",
                              "~/.local/share/orvel/", "replays/", "orvel.hs"})
        EXPECT_NE(general.find(words), std::string::npos) << words;
    // Without folders, the help has no "This run" part; with them, it lists game data, settings
    // and your files in one aligned block.
    EXPECT_EQ(general.find("This run"), std::string::npos);
    std::string here = HelpText("../share/orvel", Folders{"/d", "/c/orvel", "/p/orvel"});
    EXPECT_NE(here.find("This run:\n  game data  /d\n  settings   /c/orvel\n  your files /p/orvel\n"),
              std::string::npos)
        << here;
}

TEST(CommandLine, VersionHasRoomForMoreLines) {
    // The version line comes first, then each detail on its own line, each ending in a newline.
    EXPECT_EQ(VersionText("1.2.3", {}), "orvel 1.2.3\n");
    std::vector<std::string> details = {"SDL 2.26.5", "presentation: software"};
    EXPECT_EQ(VersionText("1.2.3", details), "orvel 1.2.3\nSDL 2.26.5\npresentation: software\n");
}

}  // namespace
}  // namespace orvel
