// Loading a picture with the clock stopped, commands 38 and 39, the credits
// pages, and a failed decode reaching the player.
#include <gtest/gtest.h>

#include <climits>

#include "app/main_window.h"
#include "gfx/framebuffer.h"
#include "gfx/gif.h"
#include "gfx/picture.h"
#include "gif_fixtures.h"
#include "host/headless_host.h"
#include "ui/credits.h"
#include "ui/menu.h"
#include "world/commands.h"

namespace orvel::testing {
namespace {

// Records every change of the timer's enabled state.
class TimerLogHost : public HeadlessHost {
public:
    // Logs the new state before forwarding to the base host, so `timerEnabled` still follows each
    // call and the tests can check both the call order and the final state.
    void SetTimerEnabled(bool enabled) override {
        timerCalls.push_back(enabled);
        HeadlessHost::SetTimerEnabled(enabled);
    }
    std::vector<bool> timerCalls;
};

// A picture whose colours are the palette's own entries `first`, `first`+1, ...
Bytes PaletteGif(int width, int height, int first) {
    // Four global colours copied from BasePalette entries first..first+3, with pixel indices 0..3,
    // so a pixel with index i should draw as frame index first + i.
    GiflibImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < 4; ++i) image.globalColours.push_back(BasePalette[static_cast<size_t>(first + i)]);
    image.pixels = NoisePixels(width, height, 4);
    return GiflibEncode(image);
}

class PictureTest : public ::testing::Test {
protected:
    PictureTest() {
        state.host = &host;
        InitPalette(state);
    }
    // Frame pixel (x, y).
    uint8_t At(int x, int y) const { return state.FrameBuffer[static_cast<size_t>(y) * kScreenWidth + x]; }

    // Declared first, so the fresh directory is the working directory before host and state are
    // built, and it outlives them on teardown.
    TempWorkingDirectory directory;
    TimerLogHost host;
    GameState state;
};

TEST_F(PictureTest, LoadStopsTheClockAndRestartsItAfterwards) {
    // The 1000 filler bytes put the GIF at offset 1000, so offset 0 starts on 0xEE filler and
    // should fail as NotGif.
    Bytes pack(1000, 0xEE);
    Bytes gif = PaletteGif(5, 4, 32);
    pack.insert(pack.end(), gif.begin(), gif.end());
    WriteFile("pack.bin", pack);
    // Dropping the last 8 bytes cuts the GIF short, which should end in UnexpectedEof.
    WriteFile("broken.bin", Bytes(gif.begin(), gif.end() - 8));
    struct Case {
        const char* name;
        bool running;
        const char* file;
        uint64_t offset;
        const char* error;  // "" when the load succeeds
        std::vector<bool> calls;
    };
    // Each load is expected to disable the timer first, and to enable it again only if it was
    // running, even when the load throws.
    const Case cases[] = {
        {"running", true, "pack.bin", 1000, "", {false, true}},
        {"stopped", false, "pack.bin", 1000, "", {false}},
        {"running_bad_data", true, "broken.bin", 0, GifError::UnexpectedEof, {false, true}},
        {"stopped_bad_data", false, "broken.bin", 0, GifError::UnexpectedEof, {false}},
        {"running_no_file", true, "missing.bin", 0, GifError::FileNotFound, {false, true}},
        {"offset_past_the_end", true, "pack.bin", 99999, GifError::UnexpectedEof, {false, true}},
        {"offset_not_a_picture", true, "pack.bin", 0, GifError::NotGif, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.LoadedPicture = Picture{};
        // On a failed load this width must survive. A successful load replaces it with the GIF's
        // width of 5.
        state.LoadedPicture.Width = 77;  // marks the picture from before
        host.timerEnabled = c.running;
        host.timerCalls.clear();
        EXPECT_EQ(GifErrorOf([&] { LoadPicture(state, c.file, c.offset); }), c.error);
        EXPECT_EQ(host.timerCalls, c.calls);
        EXPECT_EQ(host.timerEnabled, c.running);
        // A non-empty error string means the load failed.
        EXPECT_EQ(state.LoadedPicture.Width, *c.error ? 77 : 5);
    }
}

TEST_F(PictureTest, DrawCopiesThePictureInPaletteColours) {
    state.FrameBuffer.fill(7);
    Picture& picture = state.LoadedPicture;
    picture.Width = 3;
    picture.Height = 2;
    picture.Pixels = {0, 1, 2, 2, 1, 0};
    picture.Colours[0] = BasePalette[200];
    picture.Colours[1] = Rgb{250, 0, 250};  // no palette entry has it
    picture.Colours[2] = Rgb{0, 0, 0};
    // The frame index expected for each picture colour index: 0 is palette entry 200 itself, 1 is
    // whatever MatchColour picks for an RGB that no entry holds, and 2 is expected to draw as 0.
    const uint8_t expected[3] = {200, MatchColour(state, Rgb{250, 0, 250}), 0};

    // Command 38 with arguments 8 and 46 draws the loaded picture with its top-left at (8, 46).
    EXPECT_EQ(GameCommand(state, 38, 8, 46), -1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(8 + x, 46 + y), expected[picture.Pixels[y * 3 + x]]) << x << "," << y;
    // The pixels just left of, just right of and just below the 3x2 picture must keep the fill
    // value 7.
    EXPECT_EQ(At(7, 46), 7);
    EXPECT_EQ(At(11, 46), 7);
    EXPECT_EQ(At(8, 48), 7);
}

TEST_F(PictureTest, DrawClipsToTheFrame) {
    Picture& picture = state.LoadedPicture;
    picture.Width = 2;
    picture.Height = 2;
    picture.Pixels = {1, 1, 1, 1};
    picture.Colours[1] = BasePalette[15];
    // The cases imply a 320x240 frame. At (-1, -1) only the picture pixel at (1, 1) lands in the
    // frame, on (0, 0). At (318, 0) all 4 pixels fit. The INT32 and -32768 extremes must paint
    // nothing.
    const struct {
        int32_t left;
        int16_t top;
        int painted;  // pixels inside the frame
    } cases[] = {{-1, -1, 1}, {319, 239, 1}, {318, 0, 4}, {320, 0, 0}, {0, 240, 0},
                 {INT32_MAX, 0, 0}, {INT32_MIN, 0, 0}, {-2, 5, 0}, {0, -32768, 0}};
    for (const auto& c : cases) {
        state.FrameBuffer.fill(0);
        DrawPicture(state, c.left, c.top);
        EXPECT_EQ(std::count(state.FrameBuffer.begin(), state.FrameBuffer.end(), 15), c.painted)
            << c.left << "," << c.top;
    }
}

TEST_F(PictureTest, DiscardLeavesNothingToDraw) {
    WriteFile("p.gif", PaletteGif(4, 4, 16));
    LoadPicture(state, "p.gif", 0);
    // Command 39 discards the picture and resets its width to 0.
    EXPECT_EQ(GameCommand(state, 39, 0, 0), -1);
    EXPECT_EQ(state.LoadedPicture.Width, 0);
    state.FrameBuffer.fill(3);
    GameCommand(state, 38, 8, 46);
    // After a discard, command 38 must leave every frame pixel at its fill value of 3.
    EXPECT_TRUE(std::all_of(state.FrameBuffer.begin(), state.FrameBuffer.end(), [](uint8_t p) { return p == 3; }));
    LoadPicture(state, "p.gif", 0);  // reusable after a discard
    EXPECT_EQ(state.LoadedPicture.Width, 4);
}

// A picture pack with six distinct pages: page p is (10 + p) x (6 + p) in the
// palette ramp starting at 16 (p + 1).
class CreditsTest : public PictureTest {
protected:
    CreditsTest() {
        Bytes pack;
        // `resize` pads with zeros so each page's GIF starts exactly at its CreditPages offset.
        // This needs ascending offsets, each beyond the end of the previous GIF, or resize would
        // truncate it.
        for (size_t page = 0; page < CreditPages.size(); ++page) {
            pack.resize(CreditPages[page], 0);
            // Page p uses the palette ramp from 16 * (p + 1): 16 for page 0, up to 96 for page 5.
            Bytes gif = PaletteGif(10 + static_cast<int>(page), 6 + static_cast<int>(page), 16 * static_cast<int>(page + 1));
            pack.insert(pack.end(), gif.begin(), gif.end());
        }
        WriteFile(kPicturePack, pack);
        // Screen 6 is the one that draws a credits page, as the menu renderer test shows by
        // switching to 7.
        state.Screen = 6;
    }
};

TEST_F(CreditsTest, EachPageDrawsItsPictureOnceAt8_46) {
    for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 11, -1}) {
        SCOPED_TRACE(index);
        // The index wraps modulo 6 into 0..5: -1 gives 5, 11 gives 5, 6 gives 0.
        int page = ((index % 6) + 6) % 6;
        state.PageIndex = index;
        // Clearing the flags leaves PageDrawn unset, so the page is decoded and drawn afresh.
        state.GameFlags = 0;
        state.FrameBuffer.fill(0);
        DrawCreditsPage(state);
        EXPECT_TRUE(state.GameFlags & Flag::PageDrawn);
        ASSERT_EQ(state.LoadedPicture.Width, 10 + page);
        ASSERT_EQ(state.LoadedPicture.Height, 6 + page);
        const Picture& picture = state.LoadedPicture;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x)
                ASSERT_EQ(At(8 + x, 46 + y), 16 * (page + 1) + picture.Pixels[static_cast<size_t>(y * picture.Width + x)]);
        EXPECT_EQ(At(8 + picture.Width, 46), 0);
    }
}

TEST_F(CreditsTest, ADrawnPageIsNotDecodedAgain) {
    DrawCreditsPage(state);
    auto frame = state.FrameBuffer;
    // With the pack gone, any new decode would fail. An unchanged frame and no timer calls show
    // that PageDrawn stopped the second load.
    std::filesystem::remove(kPicturePack);
    host.timerCalls.clear();
    state.PageIndex = 3;  // a page change that did not clear the flag
    DrawCreditsPage(state);
    EXPECT_TRUE(host.timerCalls.empty());
    EXPECT_EQ(state.FrameBuffer, frame);
}

TEST_F(CreditsTest, TheMenuRendererDrawsThePageOnTheCreditsScreenOnly) {
    state.PageIndex = 2;
    DrawMenuScreen(state);
    EXPECT_EQ(state.LoadedPicture.Width, 12);
    EXPECT_NE(At(8, 46), 0);
    state.Screen = 7;
    state.GameFlags = 0;
    state.LoadedPicture = Picture{};
    DrawMenuScreen(state);
    EXPECT_EQ(state.LoadedPicture.Width, 0);
}

// A page that fails to decode is reported once, in a box titled ORVEL, and the
// game goes on with its clock running.
TEST(CreditsFailure, ShownOnceInAMessageBoxAndTheGameGoesOn) {
    TempWorkingDirectory directory;
    // The bytes begin "GIX" instead of "GIF", so the decode fails with "Not a GIF file".
    WriteFile(kPicturePack, Bytes{'G', 'I', 'X', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0});
    HeadlessHost host;
    TfrmMain window(host);
    InitPalette(window.State);
    window.State.Screen = 6;
    host.timerEnabled = true;
    // Drains events from window creation, so only the events of the two ticks are compared.
    host.TakeEvents();
    // Two ticks present two frames. The failure is reported only once, and the timer stays
    // enabled.
    window.TimerTimer();
    window.TimerTimer();
    EXPECT_EQ(host.TakeEvents(), std::vector<std::string>{"messagebox \"ORVEL\" \"Not a GIF file\""});
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_EQ(host.framesPresented, 2);
    EXPECT_EQ(window.State.TickCounter, -2);
}

}  // namespace
}  // namespace orvel::testing
