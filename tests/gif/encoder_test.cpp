// Our GIF encoder, the picture recipes, the built picture pack and orvel-gif.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/framebuffer.h"
#include "gfx/gif.h"
#include "gif_encoder.h"
#include "gif_fixtures.h"
#include "recipe.h"
#include "ui/credits.h"

namespace orvel::testing {
namespace {

namespace fs = std::filesystem;
using pictures::Canvas;
using pictures::EncodeGif;
using pictures::EncodePicture;
using pictures::RenderRecipe;

// `colours` is both the table size and the range of pixel indices. `runs` is passed to
// NoisePixels.
struct Encoded {
    const char* name;
    int width, height, colours, runs;
};
void PrintTo(const Encoded& c, std::ostream* out) { *out << c.name; }

class EncoderRoundTrip : public ::testing::TestWithParam<Encoded> {};

// giflib and our decoder both read back what was encoded; the file is plain
// GIF87a with a global table and no extension blocks.
TEST_P(EncoderRoundTrip, GiflibAndOurDecoderReadItBack) {
    const Encoded& c = GetParam();
    std::vector<uint8_t> pixels = NoisePixels(c.width, c.height, c.colours, c.runs);
    std::vector<Rgb> colours = DistinctColours(static_cast<size_t>(c.colours));
    Bytes gif = EncodeGif(c.width, c.height, pixels, colours);

    // Byte 10 is the screen descriptor's packed field. Its top bit marks a global table, and its
    // low three bits N give 2^(N+1) entries of 3 bytes each. With N = 3 the table is 48 bytes, so
    // the image separator 0x2C must sit at 13 + 48 = 61.
    ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
    ASSERT_TRUE(gif[10] & 0x80);
    size_t table = size_t{3} << ((gif[10] & 7) + 1);
    EXPECT_EQ(gif[13 + table], 0x2C);
    EXPECT_EQ(gif.back(), 0x3B);

    GiflibDecoded theirs = GiflibDecode(gif);
    EXPECT_EQ(theirs.pixels, pixels);
    // Only the first c.colours entries are compared, since the written table is a power of two in
    // size and may be larger than the colours given.
    EXPECT_EQ(std::vector<Rgb>(theirs.colours.begin(), theirs.colours.begin() + c.colours), colours);

    Picture ours = DecodeGif(gif);
    EXPECT_EQ(ours.Pixels, pixels);
    for (int i = 0; i < c.colours; ++i) EXPECT_EQ(ours.Colours[static_cast<size_t>(i)], colours[static_cast<size_t>(i)]);
}

// The one_pixel case gives a one-entry table. long_strings uses runs longer than a row, so its
// strings cross row ends.
INSTANTIATE_TEST_SUITE_P(Images, EncoderRoundTrip,
                         ::testing::Values(Encoded{"one_pixel", 1, 1, 1, 1},
                                           Encoded{"two_colours", 33, 7, 2, 1},
                                           Encoded{"flat_runs", 304, 174, 12, 40},
                                           Encoded{"dictionary_refills_4_colours", 320, 240, 4, 1},
                                           Encoded{"dictionary_refills_256_colours", 320, 240, 256, 1},
                                           Encoded{"long_strings", 2000, 30, 3, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recipes are sorted by path because TheBuiltPackHoldsEachPageAtItsOffset pairs the n-th
// recipe with CreditPages[n]. File order must therefore match page order.
std::vector<fs::path> Recipes() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::path(ORVEL_SOURCE_DIR) / "content" / "pictures"))
        if (entry.path().extension() == ".txt") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The bare file name is passed along so that recipe errors are reported as "name:line: reason".
Canvas Render(const fs::path& recipe) {
    std::ifstream in(recipe);
    std::stringstream text;
    text << in.rdbuf();
    return RenderRecipe(text.str(), recipe.filename().string());
}

// Each decoded pixel shows the game colour the recipe drew there.
void ExpectShowsCanvas(const Picture& picture, const Canvas& canvas) {
    ASSERT_EQ(picture.Width, canvas.Width());
    ASSERT_EQ(picture.Height, canvas.Height());
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
        ASSERT_EQ(picture.Colours[picture.Pixels[i]], BasePalette[canvas.Pixels()[i]]) << "pixel " << i;
}

// There must be exactly one recipe per credits page. Each picture, placed 8 pixels in and 46 down,
// must fit within the screen width and above row 220.
TEST(CreditsPictures, SixRecipesThatFitTheScreenBelowTheHeader) {
    std::vector<fs::path> recipes = Recipes();
    ASSERT_EQ(recipes.size(), CreditPages.size());
    for (const fs::path& recipe : recipes) {
        SCOPED_TRACE(recipe.filename().string());
        Canvas canvas = Render(recipe);
        EXPECT_LE(8 + canvas.Width(), kScreenWidth);
        EXPECT_LE(46 + canvas.Height(), 220);  // clear of the noise border
        ExpectShowsCanvas(DecodeGif(EncodePicture(canvas)), canvas);
    }
}

// FileStream opens the built pack at the page's offset, so the GIF is read from the middle of the
// pack, just as it is for the credits.
TEST(CreditsPictures, TheBuiltPackHoldsEachPageAtItsOffset) {
    std::vector<fs::path> recipes = Recipes();
    ASSERT_EQ(recipes.size(), CreditPages.size());
    fs::path pack = fs::path(ORVEL_DATA_DIR) / kPicturePack;
    for (size_t page = 0; page < CreditPages.size(); ++page) {
        SCOPED_TRACE(page);
        FileStream stream(pack.string(), CreditPages[page]);
        ASSERT_TRUE(stream.IsOpen());
        TGifBitmap bitmap;
        bitmap.LoadFromStream(&stream);
        ExpectShowsCanvas(bitmap.Image, Render(recipes[page]));
    }
}

TEST(Recipes, ABadLineIsNamedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"fill 0 0 1 1 3\n", "r.txt:1: 'size' must come first"},
        {"size 10 10\n\nwobble 1\n", "r.txt:3: unknown command 'wobble'"},
        {"size 10 10\nfill 0 0 1 1 sky\n", "r.txt:2: 'sky' is not a colour"},
        {"size 10 10\nfill 0 0 1\n", "r.txt:2: 'fill' takes 5 arguments"},
        {"size 10 10\ntext 0 0 256 256 1 \"Low\"\n", "r.txt:2: no glyph for 'o'"},
        {"size 10 10\ntext 0 0 256 256 1 \"A\n", "r.txt:2: unclosed quote"},
        {"size 0 10\n", "r.txt:1: '0' is not a number from 1 to 2048"},
        {"size 10 10\nsprite 94 0 0 1 1\n", "r.txt:2: '94' is not a number from 0 to 93"},
        {"# nothing drawn\n", "r.txt:2: 'size' must come first"},
    };
    // ADD_FAILURE runs only if RenderRecipe returns instead of throwing.
    for (const auto& [text, message] : cases) {
        try {
            RenderRecipe(text, "r.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// orvel-gif writes the decoder's bitmap, or prints its message with status 1.
TEST(OrvelGif, WritesTheBitmapOrTheDecodersMessage) {
    // The GIF sits after 100 zero bytes, so offset 100 finds it and offset 0 finds only zeros. The
    // directory guard makes the relative file names land in a fresh folder that is removed
    // afterwards.
    TempWorkingDirectory directory;
    Bytes pack(100, 0);
    Bytes gif = EncodeGif(3, 2, std::vector<uint8_t>{0, 1, 1, 0, 1, 0}, DistinctColours(2));
    pack.insert(pack.end(), gif.begin(), gif.end());
    WriteFile("pack.bin", pack);
    auto run = [](const std::string& arguments) {
        // Stderr goes to err.txt for err() to read. A run that did not exit normally reports -1,
        // so it cannot be mistaken for a status.
        int status = std::system((std::string(ORVEL_GIF_TOOL) + " " + arguments + " 2>err.txt").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto err = [] {
        Bytes text = ReadFile("err.txt");
        return std::string(text.begin(), text.end());
    };

    ASSERT_EQ(run("pack.bin 100 out.bmp"), 0);
    MemoryStream stream(gif);
    EXPECT_EQ(ReadFile("out.bmp"), TGif::Decode(&stream));

    // With the offset left out, the tool reads from offset 0 and fails. A failed run writes no
    // output file. A non-numeric offset or a missing output name exits with 2 instead of 1.
    EXPECT_EQ(run("pack.bin out2.bmp"), 1);  // offset 0: not a GIF
    EXPECT_EQ(err(), "orvel-gif: Not a GIF file\n");
    EXPECT_FALSE(fs::exists("out2.bmp"));
    EXPECT_EQ(run("missing.gif 0 out3.bmp"), 1);
    EXPECT_EQ(err(), "orvel-gif: GIF file not found\n");
    EXPECT_EQ(run("pack.bin 100000 out4.bmp"), 1);
    EXPECT_EQ(err(), "orvel-gif: Unexpected EOF\n");
    EXPECT_EQ(run("pack.bin x out5.bmp"), 2);
    EXPECT_EQ(run("pack.bin"), 2);
}

}  // namespace
}  // namespace orvel::testing
