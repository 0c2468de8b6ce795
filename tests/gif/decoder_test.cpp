// The GIF decoder against giflib's files and hand-packed code streams.
#include <gtest/gtest.h>

#include "gfx/gif.h"
#include "gif_fixtures.h"

namespace orvel::testing {
namespace {

// Each case is one image that giflib writes and our decoder reads back. `runs` is how many pixels
// in a row NoisePixels gives the same index: 1 gives a fresh random index for every pixel, and 700
// gives 700-pixel runs that build long dictionary strings.
struct RoundTrip {
    const char* name;
    int width, height;
    int tableBits;       // global table of 2^tableBits colours; giflib's minimum code size is max(2, bits)
    int localBits;       // 0: no local table
    bool interlaced;
    int runs;            // 1: noise; more: flat runs
};
// gtest uses this overload to print a parameter, so a failure is reported under the case name and
// not as a byte dump.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

class GiflibRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// When a local table is given, the picture must report that table and not the global one. Every
// entry past the table in use must read as a default Rgb{}, up to index 255.
TEST_P(GiflibRoundTrip, DecodesThePixelsAndTheTableInUse) {
    const RoundTrip& c = GetParam();
    GiflibImage image;
    image.width = c.width;
    image.height = c.height;
    image.globalColours = DistinctColours(size_t{1} << c.tableBits);
    if (c.localBits) {
        image.localColours = DistinctColours(size_t{1} << c.localBits);
        // Flipping the top bit of blue makes each local entry differ from the global entry at the
        // same index. A decoder that used the wrong table would then fail the colour check.
        for (Rgb& colour : image.localColours) colour.b ^= 0x80;  // unlike the global ones
    }
    const auto& inUse = c.localBits ? image.localColours : image.globalColours;
    // The pixel indices are drawn from the size of the table in use, so each index names an entry
    // that exists in that table.
    image.pixels = NoisePixels(c.width, c.height, static_cast<int>(inUse.size()), c.runs);
    image.interlaced = c.interlaced;

    Picture picture = DecodeGif(GiflibEncode(image));

    ASSERT_EQ(picture.Width, c.width);
    ASSERT_EQ(picture.Height, c.height);
    EXPECT_EQ(picture.Pixels, image.pixels);
    // Picture::Colours is indexed up to 255 here, so it holds at least 256 entries whatever the
    // file's table size.
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(picture.Colours[i], i < inUse.size() ? inUse[i] : Rgb{}) << i;
}

// The cases cover minimum code sizes 2 to 8 (one table bit still gives code size 2), interlaced
// heights that leave some of the four passes empty, local tables, images large enough to fill the
// 4096-entry dictionary, and a 2048-wide row of 700-pixel runs.
INSTANTIATE_TEST_SUITE_P(
    Images, GiflibRoundTrip,
    ::testing::Values(RoundTrip{"two_colours_code_size_2", 7, 5, 1, 0, false, 1},
                      RoundTrip{"code_size_2", 9, 7, 2, 0, false, 1},
                      RoundTrip{"code_size_3", 13, 11, 3, 0, false, 1},
                      RoundTrip{"code_size_4", 31, 9, 4, 0, false, 2},
                      RoundTrip{"code_size_5", 17, 17, 5, 0, false, 1},
                      RoundTrip{"code_size_6", 50, 40, 6, 0, false, 3},
                      RoundTrip{"code_size_7", 63, 21, 7, 0, false, 1},
                      RoundTrip{"code_size_8", 101, 37, 8, 0, false, 1},
                      RoundTrip{"interlaced_16_rows", 5, 16, 4, 0, true, 1},
                      RoundTrip{"interlaced_1_row", 6, 1, 2, 0, true, 1},
                      RoundTrip{"interlaced_2_rows", 6, 2, 2, 0, true, 1},
                      RoundTrip{"interlaced_3_rows", 6, 3, 2, 0, true, 1},
                      RoundTrip{"interlaced_5_rows", 6, 5, 2, 0, true, 1},
                      RoundTrip{"interlaced_9_rows", 6, 9, 3, 0, true, 1},
                      RoundTrip{"interlaced_odd_size", 37, 29, 8, 0, true, 1},
                      RoundTrip{"local_table", 19, 11, 2, 4, false, 1},
                      RoundTrip{"local_table_interlaced", 19, 11, 8, 3, true, 1},
                      RoundTrip{"dictionary_refills_256_colours", 320, 200, 8, 0, false, 1},
                      RoundTrip{"dictionary_refills_4_colours", 300, 200, 2, 0, false, 1},
                      RoundTrip{"widest_row_long_strings", 2048, 12, 3, 0, false, 700}),
    [](const auto& info) { return std::string(info.param.name); });

// Code streams giflib does not write: minimum code size 9, no opening clear
// code, repeated clear codes, the code being defined, codes across sub-blocks.
struct Packed {
    // `tableBits` sizes the global grey table, and `minCodeSize` is written as is, so it may
    // disagree with the table. `blockSize` is the length of each data sub-block. `codes` are raw
    // LZW codes that PackedGif packs at the widths a decoder expects.
    const char* name;
    int width, height, tableBits, minCodeSize, blockSize;
    std::vector<int> codes;
    std::vector<uint8_t> pixels;
};
void PrintTo(const Packed& c, std::ostream* out) { *out << c.name; }

class PackedStream : public ::testing::TestWithParam<Packed> {};

// Only the dimensions and the index stream are checked here, because PackedGif always writes a
// grey table.
TEST_P(PackedStream, DecodesTheCodes) {
    const Packed& c = GetParam();
    Picture picture = DecodeGif(PackedGif(c.width, c.height, c.tableBits, c.minCodeSize, c.codes, c.blockSize));
    ASSERT_EQ(picture.Width, c.width);
    ASSERT_EQ(picture.Height, c.height);
    EXPECT_EQ(picture.Pixels, c.pixels);
}

// In code_being_defined (clear 4, end 5, first free 6), code 1 gives pixel 1. The next code 6 is
// the entry not yet made, so it decodes as 1 plus its own first pixel, giving 1,1, and defines 6
// as 1,1. The second 6 gives 1,1 again, which makes five pixels. After a clear, a code above the
// next free entry yields pixel 0, while the same code after a literal fails (see
// code_above_next_free).
INSTANTIATE_TEST_SUITE_P(
    Streams, PackedStream,
    ::testing::Values(
        Packed{"code_size_9", 4, 1, 8, 9, 255, {512, 1, 2, 255, 4, 513}, {1, 2, 255, 4}},
        Packed{"code_size_9_strings", 5, 1, 8, 9, 255, {512, 7, 514, 514, 513}, {7, 7, 7, 7, 7}},
        Packed{"code_being_defined", 5, 1, 2, 2, 255, {4, 1, 6, 6, 5}, {1, 1, 1, 1, 1}},
        Packed{"no_opening_clear_code", 4, 1, 2, 2, 255, {1, 2, 6, 5}, {1, 2, 1, 2}},
        Packed{"clear_codes_in_a_row", 2, 1, 2, 2, 255, {4, 4, 4, 3, 4, 4, 2, 5}, {3, 2}},
        Packed{"code_above_next_free_after_clear_is_0", 2, 1, 2, 2, 255, {4, 3, 4, 7, 5}, {3, 0}},
        Packed{"codes_across_one_byte_blocks", 7, 1, 8, 8, 1,
               {256, 200, 17, 258, 259, 3, 257}, {200, 17, 200, 17, 17, 200, 3}},
        Packed{"codes_across_two_byte_blocks", 7, 1, 8, 8, 2,
               {256, 200, 17, 258, 259, 3, 257}, {200, 17, 200, 17, 17, 200, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes that fill the dictionary to 4096 entries with single pixels: clear, then
// 4091 codes (all but the first add an entry), then `after`.
std::vector<int> FillDictionary(int after) {
    // The clear code 4 resets the next free entry to 6. The first literal adds nothing, and the
    // other 4090 literals each add one entry, so 6 + 4090 = 4096 fills the dictionary just before
    // `after`.
    std::vector<int> codes = {4};
    for (int i = 0; i < 4091; ++i) codes.push_back(i % 4);
    codes.push_back(after);
    return codes;
}

// 4091 single pixels plus 3,2,1,0,3 after the clear make 4096 pixels, exactly 64 by 64. The final
// 5 is the end code.
TEST(Dictionary, FullDictionaryDecodesWhenAClearCodeFollows) {
    std::vector<int> codes = FillDictionary(4);
    codes.insert(codes.end(), {3, 2, 1, 0, 3, 5});
    Picture picture = DecodeGif(PackedGif(64, 64, 2, 2, codes));
    ASSERT_EQ(picture.Pixels.size(), 4096u);
    for (size_t i = 0; i < 4091; ++i) ASSERT_EQ(picture.Pixels[i], i % 4) << i;
    EXPECT_EQ(std::vector<uint8_t>(picture.Pixels.begin() + 4091, picture.Pixels.end()),
              (std::vector<uint8_t>{3, 2, 1, 0, 3}));
}

// `message` is compared with the string that DecodeError returns. DecodeError returns an empty
// string when the file decodes.
struct Failure {
    const char* name;
    Bytes gif;
    const char* message;
};
void PrintTo(const Failure& c, std::ostream* out) { *out << c.name; }

class DecodeFailure : public ::testing::TestWithParam<Failure> {};

// One instance runs per entry of Failures(), each named by its case.
TEST_P(DecodeFailure, RaisesItsMessage) { EXPECT_EQ(DecodeError(GetParam().gif), GetParam().message); }

// This small image is the base that the cut and corrupted files start from: 8 by 4 pixels over 4
// colours.
GiflibImage SmallImage() {
    GiflibImage image;
    image.width = 8;
    image.height = 4;
    image.globalColours = DistinctColours(4);
    image.pixels = NoisePixels(8, 4, 4);
    return image;
}

// The file is taken by value, so the shared encoding in Failures() stays unchanged for the other
// cases.
Bytes WithByte(Bytes gif, size_t at, uint8_t value) {
    gif[at] = value;
    return gif;
}

Bytes Cut(Bytes gif, size_t size) {
    gif.resize(size);
    return gif;
}

// Cut at 15 lands inside the colour table, since a 6-byte signature and a 7-byte screen descriptor
// put the table at bytes 13 to 24 for 4 colours. Minimum code sizes 1 and 10 fail, while the
// passing cases show that 2 and 9 are read. After a full dictionary, any code but a clear code,
// the end code included, is BadBitSize.
std::vector<Failure> Failures() {
    Bytes small = GiflibEncode(SmallImage());
    GiflibImage localOnly = SmallImage();
    localOnly.localColours = localOnly.globalColours;
    localOnly.globalColours.clear();
    GiflibImage extension = SmallImage();
    extension.controlExtension = true;
    return {
        {"empty_file", {}, GifError::UnexpectedEof},
        {"not_gif", WithByte(small, 2, 'X'), GifError::NotGif},
        {"local_table_only", GiflibEncode(localOnly), GifError::MissingColorTable},
        {"extension_before_image", GiflibEncode(extension), GifError::BadData},
        {"wider_than_2048", PackedGif(2049, 1, 2, 2, {4, 1, 5}), GifError::BadData},
        // A few bytes that declare 2048 by 65535 pixels would otherwise cost 256 MB.
        {"taller_than_2048", PackedGif(2048, 65535, 2, 2, {4, 1, 5}), GifError::BadData},
        {"empty_sub_block", PackedGif(2, 1, 2, 2, {}), GifError::NoData},
        {"ends_in_colour_table", Cut(small, 15), GifError::UnexpectedEof},
        {"ends_in_image_data", Cut(small, small.size() - 6), GifError::UnexpectedEof},
        {"code_size_1", PackedGif(2, 1, 2, 1, {2, 1, 3}), GifError::BadCodeSize},
        {"code_size_10", PackedGif(2, 1, 2, 10, {1024, 1, 1025}), GifError::BadCodeSize},
        {"end_code_after_clear", PackedGif(2, 1, 2, 2, {4, 5}), GifError::BadCode},
        {"code_above_next_free", PackedGif(2, 1, 2, 2, {4, 1, 7, 5}), GifError::BadCode},
        {"no_clear_code_after_full_dictionary", PackedGif(64, 64, 2, 2, FillDictionary(1)), GifError::BadBitSize},
        {"end_code_after_full_dictionary", PackedGif(64, 64, 2, 2, FillDictionary(5)), GifError::BadBitSize},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeFailure, ::testing::ValuesIn(Failures()),
                         [](const auto& info) { return std::string(info.param.name); });

// GifErrorOf gives the message of the error that the call raises. A null stream counts as a
// missing file, not as an empty one.
TEST(DecodeFailure, NoStreamIsGifFileNotFound) {
    TGifBitmap bitmap;
    EXPECT_EQ(GifErrorOf([&] { bitmap.LoadFromStream(nullptr); }), GifError::FileNotFound);
}

// Each prefix of an interlaced file is tried, from 0 bytes up to one short of the whole file. A
// prefix may be accepted only if it still yields every pixel; any other result must be
// UnexpectedEof, never a different error or a partial picture.
TEST(DecodeFailure, EveryCutEndsInUnexpectedEofOrTheWholePicture) {
    GiflibImage image = SmallImage();
    image.interlaced = true;
    Bytes gif = GiflibEncode(image);
    for (size_t size = 0; size < gif.size(); ++size) {
        Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(size));
        std::string error = DecodeError(cut);
        if (error.empty())
            EXPECT_EQ(DecodeGif(cut).Pixels, image.pixels) << size;
        else
            EXPECT_EQ(error, GifError::UnexpectedEof) << size;
    }
}

// The second file is truncated, so its load throws. The pixels from the first load must survive,
// which means a load must not write into Image until the whole file has decoded.
TEST(DecodeFailure, AFailedLoadLeavesTheBitmapAsItWas) {
    TGifBitmap bitmap;
    Bytes good = GiflibEncode(SmallImage());
    MemoryStream first(good);
    bitmap.LoadFromStream(&first);
    Bytes bad = Cut(good, good.size() - 6);
    MemoryStream second(bad);
    EXPECT_THROW(bitmap.LoadFromStream(&second), EGifException);
    EXPECT_EQ(bitmap.Image.Pixels, SmallImage().pixels);
}

// Rows the data never completes are index 0; pixels past the last row are dropped.
TEST(Rows, MissingRowsAreZeroAndExtraPixelsDropped) {
    // Only complete rows keep their data. In the first case, the five pixels 1,2,3,1,2 fill row 0,
    // and the half row that follows is zero too. In the interlaced 1-by-3 case the rows come in
    // the order 0, 2, 1, so the pixels 1,2,3 land as 1,3,2 and the rest are dropped.
    struct Case {
        const char* name;
        int width, height;
        bool interlaced;
        std::vector<int> codes;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        {"ends_after_one_and_a_half_rows", 3, 3, false, {4, 1, 2, 3, 1, 2, 5}, {1, 2, 3, 0, 0, 0, 0, 0, 0}},
        {"interlaced_ends_after_first_pass", 1, 9, true, {4, 1, 2, 5}, {1, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"more_pixels_than_the_image", 2, 2, false, {4, 1, 2, 3, 1, 2, 3, 3, 5}, {1, 2, 3, 1}},
        {"interlaced_more_pixels", 1, 3, true, {4, 1, 2, 3, 3, 3, 5}, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x40 is the interlace flag of the image descriptor's packed byte.
        Bytes gif = PackedGif(c.width, c.height, 2, 2, c.codes, 255, c.interlaced ? 0x40 : 0);
        MemoryStream stream(gif);
        Bytes bitmap = TGif::Decode(&stream);
        // Every width here is 3 or less, and each bitmap row is padded to 4 bytes, so each row
        // adds exactly 4 bytes whether or not the data reached it.
        EXPECT_EQ(bitmap.size(), kBitmapPixelOffset + 4u * c.height);  // every row present
        Picture picture = DecodeGif(gif);
        EXPECT_EQ(picture.Pixels, c.pixels);
    }
}

// An image with zero width or zero height reports width 0 and an empty pixel vector, even though
// the stream holds codes.
TEST(Rows, AnImageWithoutPixelsIsNoPicture) {
    for (auto [width, height] : {std::pair{0, 5}, std::pair{5, 0}}) {
        Picture picture = DecodeGif(PackedGif(width, height, 2, 2, {4, 1, 2, 5}));
        EXPECT_EQ(picture.Width, 0);
        EXPECT_TRUE(picture.Pixels.empty());
    }
}

// The hand-over: an 8-bit bottom-up Windows bitmap with a 256-entry table.
TEST(Bitmap, HandOverLayout) {
    // 14 bytes of file header, 40 of info header and 256 four-byte table entries put the pixels at
    // 1078. Rows of 5 are padded to 8 bytes, which gives the 8 * 3 expected after that.
    GiflibImage image;
    image.width = 5;
    image.height = 3;
    image.globalColours = DistinctColours(8);
    image.localColours = {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    image.pixels = {0, 1, 2, 3, 0, 1, 1, 1, 1, 1, 3, 2, 1, 0, 3};
    Bytes gif = GiflibEncode(image);
    MemoryStream stream(gif);
    Bytes bmp = TGif::Decode(&stream);

    ASSERT_EQ(bmp.size(), 1078u + 8 * 3);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Header fields: offset, size in bytes, value.
    const struct {
        size_t at, size;
        uint32_t value;
    } fields[] = {
        {6, 2, 0}, {8, 2, 0}, {10, 4, 1078},                  // reserved, pixel offset
        {14, 4, 40}, {18, 4, 5}, {22, 4, 3}, {26, 2, 1}, {28, 2, 8},  // size, width, height, planes, bits
        {30, 4, 0}, {34, 4, 0}, {38, 4, 143}, {42, 4, 143},   // compression, image size, resolution
        {46, 4, 0}, {50, 4, 0},                              // colours used, important
    };
    for (const auto& field : fields) {
        uint32_t value = 0;
        // Header fields are little-endian, so byte i of a field is shifted left by 8 * i.
        for (size_t i = 0; i < field.size; ++i) value |= uint32_t{bmp[field.at + i]} << (8 * i);
        EXPECT_EQ(value, field.value) << "at " << field.at;
    }
    // The local table, blue green red, then black.
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 54, bmp.begin() + 70),
              (std::vector<uint8_t>{3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0, 12, 11, 10, 0}));
    // Table entries 4 to 255 must be all zero, because the local table in use has only four
    // colours.
    EXPECT_TRUE(std::all_of(bmp.begin() + 70, bmp.begin() + 1078, [](uint8_t b) { return b == 0; }));
    // Bottom row first, each padded to 8 bytes.
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 1078, bmp.end()),
              (std::vector<uint8_t>{3, 2, 1, 0, 3, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0}));
}

// Each corrupted copy must fail with BadBitmap and leave Width at 0. For example, 53 bytes is one
// short of the two headers, and a colours-used count of 0x0101, which is 257, exceeds the
// 256-entry table.
TEST(Bitmap, DamagedBitmapsAreBadBitmap) {
    GiflibImage image = SmallImage();
    Bytes gif = GiflibEncode(image);
    MemoryStream stream(gif);
    const Bytes good = TGif::Decode(&stream);
    auto with = [&good](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"too_short", Bytes(good.begin(), good.begin() + 53)},
        {"no_magic", with(0, {'B', 'X'})},
        {"small_info_header", with(14, {39})},
        {"24_bits", with(28, {24})},
        {"compressed", with(30, {1})},
        {"too_many_colours", with(46, {0x01, 0x01})},
        {"negative_width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"rows_past_the_end", Bytes(good.begin(), good.end() - 1)},
        {"pixels_past_the_end", with(10, {0xFF, 0xFF, 0, 0})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TGifBitmap bitmap;
        EXPECT_EQ(GifErrorOf([&] { bitmap.LoadFromBitmap(bytes); }), GifError::BadBitmap);
        EXPECT_EQ(bitmap.Image.Width, 0);
    }
    // A top-down bitmap (negative height) reads too.
    TGifBitmap topDown;
    // 0xFFFFFFFC read little-endian is -4, so the same rows are read top-down. The first stored
    // row, which is the bottom row of the original, becomes the first row of Pixels, and the
    // reported height is 4.
    Bytes flipped = with(22, {0xFC, 0xFF, 0xFF, 0xFF});
    topDown.LoadFromBitmap(flipped);
    ASSERT_EQ(topDown.Image.Height, 4);
    EXPECT_EQ(std::vector<uint8_t>(topDown.Image.Pixels.begin(), topDown.Image.Pixels.begin() + 8),
              std::vector<uint8_t>(image.pixels.end() - 8, image.pixels.end()));
}

}  // namespace
}  // namespace orvel::testing
