// GIF files for the decoder tests: made by giflib (an encoder independent of
// ours) or packed code by code where giflib cannot make the case.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "gfx/gif.h"

namespace orvel::testing {

using Bytes = std::vector<uint8_t>;

// An image for giflib to write.
struct GiflibImage {
    int width = 1;
    int height = 1;
    std::vector<uint8_t> pixels;     // top row first, one index per pixel
    std::vector<Rgb> globalColours;  // a power of two 2..256 entries, or empty for none
    std::vector<Rgb> localColours;   // empty: no local table
    bool interlaced = false;
    bool controlExtension = false;   // a graphic control extension before the image (GIF89a)
};

Bytes GiflibEncode(const GiflibImage& image);
// giflib's reading of a GIF: the first image's pixels and its colour table in use.
struct GiflibDecoded {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<Rgb> colours;
};
GiflibDecoded GiflibDecode(const Bytes& gif);

// `count` colours, each distinct: (i * 37, 255 - i, i * 11) modulo 256.
std::vector<Rgb> DistinctColours(size_t count);
// width * height indices below `colours` from a fixed pseudo-random sequence;
// `runs` > 1 repeats each value that many times, as flat picture areas do.
std::vector<uint8_t> NoisePixels(int width, int height, int colours, int runs = 1);

// A GIF with a global table of 2^tableBits grey colours, an image descriptor
// (width, height, `packed`), minimum code size `minCodeSize` and LZW `codes`
// packed at the widths a decoder reads them, in sub-blocks of `blockSize` bytes,
// then the block terminator and the trailer.
Bytes PackedGif(int width, int height, int tableBits, int minCodeSize, const std::vector<int>& codes,
                int blockSize = 255, uint8_t packed = 0);

// A decode through TGifBitmap from memory.
Picture DecodeGif(const Bytes& gif);
// The message of the EGifException that `action` throws, or "" when it throws none.
template <class Action>
std::string GifErrorOf(Action&& action) {
    try {
        action();
    } catch (const EGifException& error) {
        return error.what();
    }
    return "";
}
// The message of the EGifException a decode throws, or "" when it succeeds.
inline std::string DecodeError(const Bytes& gif) {
    return GifErrorOf([&gif] { DecodeGif(gif); });
}

void WriteFile(const std::filesystem::path& file, const Bytes& bytes);
Bytes ReadFile(const std::filesystem::path& file);

// Makes a fresh empty directory the working directory for its lifetime.
class TempWorkingDirectory {
public:
    TempWorkingDirectory();
    ~TempWorkingDirectory();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace orvel::testing
