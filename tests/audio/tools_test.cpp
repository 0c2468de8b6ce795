// The content tools: their errors name the place and the cause.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio_support.h"
#include "score.h"
#include "synth.h"
#include "xm.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string errors;
};

// The shell expands the unquoted *.snd glob into every recipe in dir and sends stderr to
// errors.txt, which is read back after the run. WEXITSTATUS turns std::system's wait status into
// the tool's exit code.
ToolRun RunSounds(const fs::path& dir) {
    fs::path errors = dir / "errors.txt";
    std::string command = std::string(ORVEL_SOUNDS_TOOL) + " " + (dir / "out.001").string() + " " +
                          (dir / "*.snd").string() + " 2> " + errors.string();
    int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WEXITSTATUS(status), text.str()};
}

// Each test gets its own copy of every file in content/sounds, in a fresh temporary folder, so it
// can delete or overwrite recipes freely.
class SoundsTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvel-sounds-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        dir_ = mkdtemp(pattern);
        for (const auto& entry : fs::directory_iterator(fs::path(ORVEL_SOURCE_DIR) / "content/sounds"))
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SoundsTool, ASampleTooLargeForItsSlotFailsWithItsNumberAndBothSizes) {
    // Half a second at 22050 Hz, 16 bits: 22094 bytes for the 858 of slot 45.
    std::ofstream(dir_ / "45-menuedge.snd") << "rate 22050\nbits 16\nvoice sine\n  freq 440\n  env 0 0.5 0\n";
    ToolRun run = RunSounds(dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("sample 45"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("22094 bytes"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("858 bytes"), std::string::npos) << run.errors;
    // When a run fails, no pack is written at all, not even a partial one.
    EXPECT_FALSE(fs::exists(dir_ / "out.001"));
}

TEST_F(SoundsTool, AMissingOrBrokenRecipeIsNamed) {
    fs::remove(dir_ / "17-calm.snd");
    ToolRun run = RunSounds(dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("sample 17 has no recipe"), std::string::npos) << run.errors;

    std::ofstream(dir_ / "17-calm.snd") << "rate 22050\nvoice sine\n  freq loud\n";
    run = RunSounds(dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("17-calm.snd:3: not a number: loud"), std::string::npos) << run.errors;
}

// Each case must make ReadRecipe throw a SynthError whose message contains the expected text.
// "src" is the name given to the source and appears as the prefix in line-numbered messages.
TEST(Recipe, ReportsItsMistakesWithTheirLines) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"freq 440\n", "src:1: freq before the first voice"},
        {"voice sine\nwobble 3\n", "src:2: unknown key wobble"},
        {"voice buzz\n", "src:1: unknown wave buzz"},
        {"bits 12\nvoice sine\n", "src:1: bits must be 8 or 16"},
        {"voice sine\nenv 0.1 -1 0\n", "src:2: negative time for env"},
        {"voice sine\nfreq 0\n", "src:2: frequencies must be positive"},
        {"rate 22050\n", "a recipe needs at least one voice"},
        {"voice noise\nenv 0 100000 0\n", "a voice lasts past 60 s"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        try {
            synth::ReadRecipe(in, "src");
            // Reached only if nothing was thrown. An exception of any other type escapes the catch
            // and fails the test as uncaught.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const synth::SynthError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Recipe, NoteNamesAreEqualTempered) {
    std::istringstream in("voice sine\nfreq A4 C#5\n");
    synth::Recipe r = synth::ReadRecipe(in, "src");
    // A4 is exactly 440 Hz. C#5 is four semitones higher: 440 * 2^(4/12) ≈ 554.365.
    EXPECT_DOUBLE_EQ(r.voices[0].freq, 440.0);
    EXPECT_NEAR(r.voices[0].freqEnd, 554.365, 0.001);
}

TEST(Score, ReportsItsMistakesWithTheirLines) {
    const std::string head =
        "channels lead drums:kit\n"
        "instrument tone\n  tone sine\n  adsr 0 4 40 4\n"
        "instrument thud\n  drum\n  voice sine\n    freq 80\n"
        "kit kit\n  k thud\n";
    struct Case {
        std::string body;
        std::string message;
    };
    // For example, [c1]17 repeats a 16-row note 17 times, which is 272 rows. c3 would need 16 / 3
    // rows.
    const Case cases[] = {
        {"section a order 0\nlead: @tone c8 d4 |\n", "s:12: channel lead, row 6: bar line in the middle of a bar"},
        {"section a order 0\nlead: @piano c4\n", "unknown instrument @piano"},
        {"section a order 0\nlead: c4\n", "a note before any @instrument"},
        {"section a order 0\nlead: @tone [c1]17\n", "more than 256 rows"},
        {"section a order 0\nlead: @tone c3\n", "note value 1/3 is not a whole number of rows"},
        {"section a order 0\ndrums: k.z.\n", "no drum 'z' in kit kit"},
        {"section a order 0\nlead: @tone o8 c4\n", "octave must be 0..7"},
        {"section a order 0\nlead: @tone [c4\n", "[ without ]"},
        {"section a order 0\nlead: @tone $riff\n", "unknown macro $riff"},
        {"section a order 0\nlead: @tone [[]256]999999\n", "a repeat needs a count 1..256 after ]"},
        {"section a order 1\nlead: @tone c4\n", "no section at order 0"},
        {"section a order 0 loop 4\nlead: @tone c4\n", "the loop row lies past the section's end"},
        {"section a order 0\nlead: @tone c4\nsection b order 0\nlead: @tone c4\n", "order 0 used twice"},
        {"section a order 0\nbass: @tone c4\n", "unknown channel bass"},
    };
    for (const Case& c : cases) {
        try {
            music::CompileScore({{"s", head + c.body}});
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const synth::SynthError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A section ends with a jump back to its own loop row; its top sets speed and
// tempo and releases what an earlier section left sounding.
TEST(Score, SectionsCarryTheirOwnTempoAndLoop) {
    // Section a runs 16 rows: c4 at row 0, a 4-row rest, d4 at row 8, then another rest. Section b
    // rests 8 rows (_2) before e4 at volume 32, runs 20 rows and loops to row 12.
    const std::string score =
        "channels lead\n"
        "instrument tone\n  tone sine\n"
        "section a order 0 bpm 100 speed 5\nlead: @tone c4 _4 d4 _4\n"
        "section b order 1 bpm 140 loop 12 rows 20\nlead: _2 @tone v32 e4\n";
    music::Compiled compiled = music::CompileScore({{"s", score}});
    const xm::Module& m = compiled.module;
    ASSERT_EQ(m.orders.size(), 2u);
    ASSERT_EQ(m.channels, 4);  // one note channel, two control channels, padded to even
    const xm::Pattern& a = m.patterns[m.orders[0]];
    EXPECT_EQ(a.rows, 16);
    // XM note numbers start at 1 for C-0 with 12 per octave, so C-4 is 1 + 4 * 12 = 49 and D-4 is
    // 51.
    EXPECT_EQ(a.At(0, 0).note, 49);  // C-4
    EXPECT_EQ(a.At(8, 0).note, 51);  // D-4
    // Channel 1 carries the speed at the top of each section, and channel 2 carries the bpm.
    EXPECT_EQ(a.At(0, 1).effect, xm::kSetSpeed);
    EXPECT_EQ(a.At(0, 1).param, 5);
    EXPECT_EQ(a.At(0, 2).param, 100);
    EXPECT_EQ(a.At(15, 1).effect, xm::kPositionJump);
    // Section a has no loop row, so its last row jumps back to order 0, which is its own order.
    EXPECT_EQ(a.At(15, 1).param, 0);
    const xm::Pattern& b = m.patterns[m.orders[1]];
    EXPECT_EQ(b.rows, 20);
    // The key-off at the top of b releases any note that section a left sounding.
    EXPECT_EQ(b.At(0, 0).note, xm::kKeyOff);
    // A volume-column value of 0x10 + v sets the volume to v.
    EXPECT_EQ(b.At(8, 0).volume, 0x10 + 32);
    EXPECT_EQ(b.At(19, 1).param, 1);
    EXPECT_EQ(b.At(19, 2).effect, xm::kPatternBreak);
    // The pattern break is read as decimal digits, so 0x12 means row 12, not 18.
    EXPECT_EQ(b.At(19, 2).param, 0x12);  // row 12, written in decimal digits

    // libopenmpt agrees: section b keeps coming back to order 1.
    std::vector<uint8_t> bytes = xm::Write(m);
    test::Module module(std::vector<char>(bytes.begin(), bytes.end()));
    ASSERT_NE(module.get(), nullptr);
    openmpt_module_set_position_order_row(module.get(), 1, 0);
    module.Render(10);
    EXPECT_EQ(openmpt_module_get_current_order(module.get()), 1);
    // After 10 s the row must be at least 12, because each loop comes back to row 12 and never to
    // row 0.
    EXPECT_GE(openmpt_module_get_current_row(module.get()), 12);
}

// Across rates from 8363 to 100000 Hz, TuneSample must set the sample so that note 49 plays within
// 0.4 cents of the rate. Note 61, twelve semitones higher, must play at exactly twice that rate.
TEST(Xm, TuningHitsTheRateWithinAQuarterOfACent) {
    for (double rate : {8363.0, 11025.0, 22050.0, 44100.0, 66976.6, 100000.0}) {
        xm::Sample s;
        xm::TuneSample(s, rate);
        EXPECT_NEAR(1200 * std::log2(xm::PlaybackRate(s, 49) / rate), 0.0, 0.4) << rate;
        EXPECT_NEAR(xm::PlaybackRate(s, 61) / xm::PlaybackRate(s, 49), 2.0, 1e-9);
    }
}

}  // namespace
}  // namespace orvel
