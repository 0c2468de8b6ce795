/*
 * These helpers build GIF files for the decoder and encoder tests in three ways: through giflib
 * with in-memory read and write callbacks, by packing raw LZW codes by hand, and from repeatable
 * colour and pixel generators. DecodeGif runs bytes through the game's own TGifBitmap, so a test
 * can check one file against both giflib and our decoder. TempWorkingDirectory moves the process
 * into a fresh temporary folder for its lifetime. WriteFile and ReadFile move whole files to and
 * from byte vectors there.
 */
#include "gif_fixtures.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "gfx/gif.h"

namespace orvel::testing {

namespace {

// This is giflib's write callback. UserData is the Bytes vector handed to EGifOpen, and reporting
// the full length tells giflib that every byte was written.
int WriteToBytes(GifFileType* file, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// The read cursor that DGifOpen carries in UserData. `position` only grows and never passes the
// end of `bytes`.
struct Reader {
    const Bytes* bytes;
    size_t position = 0;
};

// At most the bytes left are copied, so a read past the end returns fewer bytes than asked, or 0,
// and giflib sees a short file instead of reading out of bounds.
int ReadFromBytes(GifFileType* file, GifByteType* data, int length) {
    auto* in = static_cast<Reader*>(file->UserData);
    size_t n = std::min(static_cast<size_t>(length), in->bytes->size() - in->position);
    std::memcpy(data, in->bytes->data() + in->position, n);
    in->position += n;
    return static_cast<int>(n);
}

// An empty list gives nullptr, which giflib treats as no table. This is how an image goes without
// a local table, or, in the local_table_only case, without a global one. A null from giflib raises
// an exception instead of writing a file without its table.
ColorMapObject* MakeMap(const std::vector<Rgb>& colours) {
    if (colours.empty()) return nullptr;
    std::vector<GifColorType> entries;
    for (Rgb c : colours) entries.push_back(GifColorType{c.r, c.g, c.b});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    if (!map) throw std::runtime_error("giflib: colour map size must be a power of two");
    return map;
}

// Any giflib call that does not return GIF_OK becomes an exception named after the step that
// failed.
void Check(int result, const char* what) {
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib: ") + what);
}

}  // namespace

// The image's `pixels` are always in display order. The encoder writes a screen descriptor with
// colour resolution 8 and background 0, an optional control extension, one image descriptor
// covering the whole screen, and the rows in file order.
Bytes GiflibEncode(const GiflibImage& image) {
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, WriteToBytes, &error);
    if (!file) throw std::runtime_error("giflib: EGifOpen");
    ColorMapObject* global = MakeMap(image.globalColours);
    ColorMapObject* local = MakeMap(image.localColours);
    // The extension needs the GIF89a signature, so the version is raised before the screen
    // descriptor is written.
    if (image.controlExtension) EGifSetGifVersion(file, true);
    Check(EGifPutScreenDesc(file, image.width, image.height, 8, 0, global), "screen descriptor");
    if (image.controlExtension) {
        const uint8_t control[4] = {0, 10, 0, 0};
        Check(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control), "extension");
    }
    Check(EGifPutImageDesc(file, 0, 0, image.width, image.height, image.interlaced, local), "image descriptor");
    std::vector<int> order;
    // With interlacing, rows go into the file in four passes: every 8th row from 0, every 8th from
    // 4, every 4th from 2, every 2nd from 1. For a height of 5 that gives 0, 4, 2, 1, 3.
    if (image.interlaced) {
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < image.height; row += step[pass]) order.push_back(row);
    } else {
        for (int row = 0; row < image.height; ++row) order.push_back(row);
    }
    std::vector<GifPixelType> line(static_cast<size_t>(image.width));
    for (int row : order) {
        std::memcpy(line.data(), image.pixels.data() + static_cast<size_t>(row) * image.width, line.size());
        Check(EGifPutLine(file, line.data(), image.width), "line");
    }
    // The colour maps are freed only after the file is closed.
    Check(EGifCloseFile(file, &error), "close");
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

// Only the first image is read. Its colours come from its local table if it has one and from the
// global table otherwise, and they are given as the map's full entry count.
GiflibDecoded GiflibDecode(const Bytes& gif) {
    Reader reader{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadFromBytes, &error);
    if (!file) throw std::runtime_error("giflib: DGifOpen");
    // The file is closed before the exception is thrown, so a failed read does not leave the
    // giflib handle open.
    if (DGifSlurp(file) != GIF_OK || file->ImageCount < 1) {
        DGifCloseFile(file, &error);
        throw std::runtime_error("giflib: DGifSlurp");
    }
    const SavedImage& image = file->SavedImages[0];
    GiflibDecoded result;
    result.width = image.ImageDesc.Width;
    result.height = image.ImageDesc.Height;
    result.pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(result.width) * result.height);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
    for (int i = 0; map && i < map->ColorCount; ++i)
        result.colours.push_back(Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    DGifCloseFile(file, &error);
    return result;
}

// Green is 255 - i, so any count up to 256 gives pairwise different colours. For example, i = 2
// gives {74, 253, 22}, with red and blue wrapping modulo 256.
std::vector<Rgb> DistinctColours(size_t count) {
    std::vector<Rgb> colours;
    for (size_t i = 0; i < count; ++i)
        colours.push_back(Rgb{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 11)});
    return colours;
}

// A linear congruential generator with a fixed seed makes the same arguments always give the same
// pixels. A new index below `colours` is drawn at each multiple of `runs`, so runs = 3 gives
// groups of three equal pixels.
std::vector<uint8_t> NoisePixels(int width, int height, int colours, int runs) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    uint32_t seed = 12345;
    uint8_t value = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % static_cast<size_t>(runs) == 0) {
            seed = seed * 1103515245u + 12345u;
            value = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(colours));
        }
        pixels[i] = value;
    }
    return pixels;
}

// The file is GIF87a with a global grey table of 2^tableBits entries and one image descriptor at
// 0,0 that carries `packed` as its flags. The codes follow LSB-first, and the data is split into
// sub-blocks of at most blockSize bytes, then closed with a terminator and the trailer.
Bytes PackedGif(int width, int height, int tableBits, int minCodeSize, const std::vector<int>& codes, int blockSize,
                uint8_t packed) {
    Bytes out = {'G', 'I', 'F', '8', '7', 'a'};
    auto word = [&out](int v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    word(width);
    word(height);
    // 0x80 marks a global table, and the low bits tableBits - 1 declare 2^tableBits entries,
    // matching the loop below.
    out.push_back(static_cast<uint8_t>(0x80 | (tableBits - 1)));
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < (1 << tableBits); ++i) {
        // The greys run evenly from 0 to 255. With one table bit the two entries are 0 and 255.
        auto grey = static_cast<uint8_t>(i * 255 / ((1 << tableBits) - 1));
        out.insert(out.end(), {grey, grey, grey});
    }
    out.push_back(0x2C);
    word(0);
    word(0);
    word(width);
    word(height);
    out.push_back(packed);
    out.push_back(static_cast<uint8_t>(minCodeSize));

    // Code widths as a decoder reads them: m + 1 after a clear code, one entry
    // per code but the first after a clear, one bit more when the entries
    // reach the limit, never more than 12.
    const int clear = 1 << minCodeSize, end = clear + 1;
    Bytes data;
    uint32_t bits = 0;
    int count = 0, size = minCodeSize + 1, next = end + 1;
    bool first = true;
    for (int code : codes) {
        // Each code enters above the bits still pending. With minimum code size 2, clear 4
        // followed by 1 at 3 bits each gives 0b001100, which is 12 in 6 bits, so no byte is
        // flushed yet.
        bits |= static_cast<uint32_t>(code) << count;
        count += size;
        while (count >= 8) {
            data.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
        if (code == clear) {
            size = minCodeSize + 1;
            next = end + 1;
            first = true;
        } else if (first) {
            first = false;
        } else if (next < 4096 && ++next == (1 << size) && size < 12) {
            ++size;
        }
    }
    // The last partial byte is flushed with its unused high bits left as zero.
    if (count > 0) data.push_back(static_cast<uint8_t>(bits));
    // Each sub-block is its length byte followed by that many data bytes. No codes means no
    // sub-block at all, only the terminator, which is the empty_sub_block case.
    for (size_t at = 0; at < data.size(); at += static_cast<size_t>(blockSize)) {
        size_t n = std::min(data.size() - at, static_cast<size_t>(blockSize));
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// This uses the game's decoder. Its errors reach the caller as exceptions, and on success the
// caller gets a copy of the decoded Picture.
Picture DecodeGif(const Bytes& gif) {
    MemoryStream stream(gif);
    TGifBitmap bitmap;
    bitmap.LoadFromStream(&stream);
    return bitmap.Image;
}

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// mkdtemp fills in the XXXXXX in place, so the pattern string then holds the folder it created.
// The previous working directory is saved first so the destructor can return to it.
TempWorkingDirectory::TempWorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-gif-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

// The working directory is restored before the folder is removed, and any removal error is
// ignored.
TempWorkingDirectory::~TempWorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvel::testing
