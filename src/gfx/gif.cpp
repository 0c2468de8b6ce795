/*
 * Decodes the first image of a GIF byte stream into an 8-bit, bottom-up BMP byte buffer, which
 * TGifBitmap then parses into a Picture. TGif::Run walks the file in strict order: signature,
 * screen descriptor with its global colour table, image descriptor, LZW code size, then the coded
 * data. Each step leaves its results in TGif members for the next. LZW codes are read bit by bit
 * from the data sub-blocks and expanded through a prefix/suffix dictionary. The pixels are stored
 * row by row, following the four interlace passes when the image asks for them. Every error goes
 * through Fail, which throws EGifException with a GifError message.
 */
#include "gfx/gif.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvel {

namespace {

constexpr uint8_t kImageSeparator = 0x2C;
// GIF codes never exceed 12 bits, so the dictionary holds at most 4096 entries.
constexpr int kMaxCodeSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 143;

// Interlaced images arrive in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
constexpr std::array<int32_t, 4> kPassStart = {0, 4, 2, 1};
constexpr std::array<int32_t, 4> kPassStep = {8, 8, 4, 2};

// Marked noreturn because callers rely on it leaving by exception.
[[noreturn]] void Fail(const char* message) { throw EGifException(message); }

// Writes little-endian into a buffer already sized for it; out must hold at + 2 bytes.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads little-endian. The top byte is shifted as uint32_t because an int shifted into bit 31
// could overflow. The lower three bytes fit an int.
uint32_t Get32(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint32_t>(in[at] | in[at + 1] << 8 | in[at + 2] << 16) |
           static_cast<uint32_t>(in[at + 3]) << 24;
}

uint16_t Get16(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

// Bytes from row width to a multiple of 4.
uint64_t Stride(int64_t width) { return static_cast<uint64_t>((width + 3) & ~int64_t{3}); }

}  // namespace

// Copies at most what is left from position_ onward and advances by the amount copied. A read at
// the end returns 0, and the caller sees a short read.
size_t MemoryStream::Read(uint8_t* out, size_t count) {
    size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0) std::memcpy(out, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

// If the file cannot be opened, file_ stays null and every Read returns 0. Decoding then fails
// with UnexpectedEof rather than FileNotFound.
FileStream::FileStream(const std::string& name, uint64_t offset) {
    file_ = std::fopen(name.c_str(), "rb");
    if (file_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        // An offset that cannot be reached reads as an empty stream.
        std::fseek(file_, 0, SEEK_END);
    }
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

size_t FileStream::Read(uint8_t* out, size_t count) {
    return file_ ? std::fread(out, 1, count, file_) : 0;
}

std::vector<uint8_t> TGif::Decode(ByteStream* stream) {
    // The dictionary and buffers are large: keep them off the caller's stack.
    std::unique_ptr<TGif> gif(new TGif());
    return gif->Run(stream);
}

// A null stream is the only case reported as FileNotFound.
std::vector<uint8_t> TGif::Run(ByteStream* stream) {
    if (!stream) Fail(GifError::FileNotFound);
    stream_ = stream;
    // 1. Signature; only "GIF" matters, the version is not looked at.
    ReadSignature();
    // 2. Logical screen descriptor and the global colour table.
    ReadScreenDescriptor();
    // 3. Image descriptor and the local colour table.
    ReadImageDescriptor();
    // 4. LZW minimum code size.
    StartCodes();
    // 5-7. Codes from the data sub-blocks, decoded into rows.
    DecodeCodes();
    // 8. Hand-over.
    return WriteBitmap();
}

// Any short read fails, so no later step sees a partly filled buffer. A count of 0 reads nothing.
void TGif::ReadBytes(uint8_t* out, size_t count) {
    if (count > 0 && stream_->Read(out, count) != count) Fail(GifError::UnexpectedEof);
}

uint8_t TGif::ReadByte() {
    uint8_t byte = 0;
    ReadBytes(&byte, 1);
    return byte;
}

void TGif::ReadSignature() {
    ReadBytes(signature_.data(), signature_.size());
    // Only the first three bytes are compared; the rest of signature_ is read just to get past it.
    if (std::memcmp(signature_.data(), "GIF", 3) != 0) Fail(GifError::NotGif);
}

void TGif::ReadScreenDescriptor() {
    ReadBytes(screenDescriptor_.data(), screenDescriptor_.size());
    // Byte 4 of the descriptor holds the flags, and bit 7 says a global table follows. A file
    // without one is refused even if its image carries a local table.
    uint8_t packed = screenDescriptor_[4];
    if (!(packed & 0x80)) Fail(GifError::MissingColorTable);
    globalColours_ = ReadColourTable(globalTable_, packed);
}

int TGif::ReadColourTable(std::array<Rgb, 256>& table, uint8_t packed) {
    // The low three bits n give 2 << n entries: 0 gives 2 and 7 gives 256, so the table and the
    // bytes buffer are never overrun. Entries past count keep what the table held before.
    int count = 2 << (packed & 7);
    std::array<uint8_t, 256 * 3> bytes{};
    ReadBytes(bytes.data(), static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i) table[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return count;
}

void TGif::ReadImageDescriptor() {
    // Extension blocks (0x21) are not expected between the header and the image.
    ReadBytes(imageDescriptor_.data(), imageDescriptor_.size());
    if (imageDescriptor_[0] != kImageSeparator) Fail(GifError::BadData);
    // Width and height come from bytes 5-6 and 7-8. The image's left and top offsets are not used.
    width_ = Word(&imageDescriptor_[5]);
    height_ = Word(&imageDescriptor_[7]);
    // A picture bigger than any screen is refused before anything is allocated for it.
    if (width_ > kGifMaxWidth || height_ > kGifMaxHeight) Fail(GifError::BadData);
    uint8_t packed = imageDescriptor_[9];
    // Bit 7 of the flags announces a local table, which then takes the place of the global one in
    // WriteBitmap. Bit 6 marks interlacing.
    hasLocalTable_ = (packed & 0x80) != 0;
    if (hasLocalTable_) localColours_ = ReadColourTable(localTable_, packed);
    interlaced_ = (packed & 0x40) != 0;
    pass_ = 0;
    rowNumber_ = 0;
    rowFill_ = 0;
    // A zero-sized image counts as full from the start. OutputPixel then drops every pixel while
    // the codes are still read and checked.
    imageFull_ = width_ == 0 || height_ == 0;
    rows_.assign(static_cast<size_t>(height_), {});
}

void TGif::StartCodes() {
    minCodeSize_ = ReadByte();
    // Example: code size 8 gives clear 256, end 257, first free code 258, 9-bit codes, and a limit
    // of 512 before the codes widen.
    if (minCodeSize_ < 2 || minCodeSize_ > 9) Fail(GifError::BadCodeSize);
    clearCode_ = static_cast<uint16_t>(1u << minCodeSize_);
    endCode_ = static_cast<uint16_t>(clearCode_ + 1);
    // Each root code stands for the single pixel value equal to itself.
    for (uint32_t code = 0; code < clearCode_; ++code) {
        prefix_[code] = 0;
        suffix_[code] = static_cast<uint8_t>(code);
    }
    codeSize_ = minCodeSize_ + 1;
    nextFree_ = endCode_ + 1u;
    limit_ = 1u << codeSize_;
}

// Bits are taken least significant first, across byte and sub-block boundaries. Example at 9 bits
// from empty: bytes 0x34 then 0x12 give bits_ 0x1234 and code 0x034, with 7 bits (0x09) carried
// over. Each sub-block starts with its length, and a length of 0 before the end code means the
// data ran out.
uint16_t TGif::ReadCode() {
    while (bitCount_ < codeSize_) {
        if (blockPosition_ == blockLength_) {
            blockLength_ = ReadByte();
            if (blockLength_ == 0) Fail(GifError::NoData);
            ReadBytes(block_.data(), static_cast<size_t>(blockLength_));
            blockPosition_ = 0;
        }
        bits_ |= static_cast<uint32_t>(block_[blockPosition_++]) << bitCount_;
        bitCount_ += 8;
    }
    uint16_t code = static_cast<uint16_t>(bits_ & ((1u << codeSize_) - 1));
    bits_ >>= codeSize_;
    bitCount_ -= codeSize_;
    return code;
}

void TGif::DecodeCodes() {
    // At the start and after every clear code the next code begins afresh: it is
    // output alone and adds no entry. Encoders normally open with a clear code.
    bool fresh = true;
    bool full = false;
    uint16_t previous = 0;
    for (;;) {
        uint16_t code = ReadCode();
        // Once 4096 entries exist, only a clear code may follow.
        if (full && code != clearCode_) Fail(GifError::BadBitSize);
        if (code == clearCode_) {
            codeSize_ = minCodeSize_ + 1;
            nextFree_ = endCode_ + 1u;
            limit_ = 1u << codeSize_;
            full = false;
            fresh = true;
            continue;
        }
        if (fresh) {
            if (code == endCode_) Fail(GifError::BadCode);
            // A fresh code is normally a root; a code not yet defined is taken as code 0.
            if (code >= nextFree_) code = 0;
            OutputPixel(suffix_[code]);
            previous = code;
            fresh = false;
            continue;
        }
        if (code == endCode_) return;
        // A code may be at most the next one to be defined; a higher one has no meaning yet.
        if (code > nextFree_) Fail(GifError::BadCode);
        if (code < nextFree_) {
            // The new entry is the previous string followed by the first pixel of this one.
            AddEntry(previous, OutputString(code));
        } else {
            // The code being defined: the previous string and its own first byte.
            uint16_t root = previous;
            while (root > endCode_) root = prefix_[root];
            // The entry must exist before OutputString can expand it, so it is added first.
            AddEntry(previous, suffix_[root]);
            OutputString(code);
        }
        previous = code;
        // Example with 9-bit codes: adding entry 511 brings nextFree_ to 512 = limit_, and codes
        // become 10 bits wide. At 12 bits, the entry that brings nextFree_ to 4096 sets full
        // instead.
        if (nextFree_ == limit_) {
            if (codeSize_ < kMaxCodeSize) {
                ++codeSize_;
                limit_ <<= 1;
            } else {
                full = true;
            }
        }
    }
}

void TGif::AddEntry(uint16_t prefix, uint8_t suffix) {
    // DecodeCodes never lets nextFree_ pass the dictionary's end.
    prefix_[nextFree_] = prefix;
    suffix_[nextFree_] = suffix;
    ++nextFree_;
}

// Walks from the code back to its root, stacking suffixes in reverse order. It then emits the
// root's pixel and unstacks the rest, so pixels come out in string order. The root's pixel is
// returned as the string's first byte.
uint8_t TGif::OutputString(uint16_t code) {
    // Every entry's prefix is a lower code, so the walk ends at a root within
    // the dictionary's size.
    size_t top = 0;
    while (code > endCode_) {
        stack_[top++] = suffix_[code];
        code = prefix_[code];
    }
    uint8_t first = suffix_[code];
    OutputPixel(first);
    while (top > 0) OutputPixel(stack_[--top]);
    return first;
}

// row_ collects one row. Once width_ pixels are in, they are copied to rows_[rowNumber_]. Pixels
// after the last row are ignored, so trailing data never writes out of range.
void TGif::OutputPixel(uint8_t index) {
    if (imageFull_) return;
    row_[static_cast<size_t>(rowFill_++)] = index;
    if (rowFill_ < width_) return;
    rows_[static_cast<size_t>(rowNumber_)].assign(row_.begin(), row_.begin() + width_);
    rowFill_ = 0;
    NextRow();
}

// Example for an interlaced height of 10: rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, after
// which the image is full. The while loop skips passes that start beyond a short image, so with
// height 1 only row 0 is written.
void TGif::NextRow() {
    if (!interlaced_) {
        ++rowNumber_;
    } else {
        rowNumber_ += kPassStep[pass_];
        while (rowNumber_ >= height_ && pass_ < 3) {
            ++pass_;
            rowNumber_ = kPassStart[pass_];
        }
    }
    if (rowNumber_ >= height_) imageFull_ = true;
}

// Rows the data never reached are still empty vectors and copy nothing. Their bytes stay 0, which
// is colour index 0.
std::vector<uint8_t> TGif::WriteBitmap() const {
    uint64_t stride = Stride(width_);
    std::vector<uint8_t> out(kBitmapPixelOffset + stride * static_cast<uint64_t>(height_), 0);
    // File header.
    out[0] = 'B';
    out[1] = 'M';
    // The size field holds the whole buffer length. All fields are little-endian, as the format
    // requires.
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, kBitmapPixelOffset);
    // Information header; compression, image size and colour counts stay 0.
    Put32(out, 14, kInfoHeaderSize);
    // A positive height marks the rows as stored bottom-up, which matches the loop below.
    Put32(out, 18, static_cast<uint32_t>(width_));
    Put32(out, 22, static_cast<uint32_t>(height_));
    Put16(out, 26, 1);
    Put16(out, 28, 8);
    Put32(out, 38, kPixelsPerMetre);
    Put32(out, 42, kPixelsPerMetre);
    // Colour table: blue, green, red, 0; entries never read are black.
    const std::array<Rgb, 256>& table = hasLocalTable_ ? localTable_ : globalTable_;
    for (size_t i = 0; i < table.size(); ++i) {
        out[54 + 4 * i] = table[i].b;
        out[55 + 4 * i] = table[i].g;
        out[56 + 4 * i] = table[i].r;
    }
    // Rows bottom-up.
    for (int32_t row = height_ - 1; row >= 0; --row) {
        const std::vector<uint8_t>& pixels = rows_[static_cast<size_t>(row)];
        size_t at = kBitmapPixelOffset + stride * static_cast<uint64_t>(height_ - 1 - row);
        std::copy(pixels.begin(), pixels.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

void TGifBitmap::LoadFromStream(ByteStream* stream) { LoadFromBitmap(TGif::Decode(stream)); }

// Accepts only uncompressed 8-bit bitmaps with one plane, an information header of at least 40
// bytes and a non-negative width. A negative height means top-down rows, and its magnitude is the
// row count.
void TGifBitmap::LoadFromBitmap(std::span<const uint8_t> bitmap) {
    if (bitmap.size() < 54 || bitmap[0] != 'B' || bitmap[1] != 'M') Fail(GifError::BadBitmap);
    uint64_t pixelOffset = Get32(bitmap, 10);
    uint64_t infoSize = Get32(bitmap, 14);
    int64_t width = static_cast<int32_t>(Get32(bitmap, 18));
    int64_t height = static_cast<int32_t>(Get32(bitmap, 22));
    uint32_t colourCount = Get32(bitmap, 46);
    if (infoSize < kInfoHeaderSize || Get16(bitmap, 26) != 1 || Get16(bitmap, 28) != 8 ||
        Get32(bitmap, 30) != 0 || width < 0 || colourCount > 256)
        Fail(GifError::BadBitmap);
    // A colour count of 0 in the header means a full table of 256.
    if (colourCount == 0) colourCount = 256;
    // The colour table follows the information header, whose own size field gives its length.
    uint64_t tableAt = 14 + infoSize;
    if (tableAt + 4 * uint64_t{colourCount} > bitmap.size()) Fail(GifError::BadBitmap);
    bool bottomUp = height >= 0;
    uint64_t rows = static_cast<uint64_t>(bottomUp ? height : -height);
    uint64_t stride = Stride(width);
    // Only the last row's start plus its width must lie inside the buffer, so that row's end
    // padding may be missing. The sums stay within 64 bits because width and rows are both below
    // 2^31.
    if (rows > 0 && width > 0 && pixelOffset + stride * (rows - 1) + static_cast<uint64_t>(width) > bitmap.size())
        Fail(GifError::BadBitmap);

    // All checks run before Picture is filled, and Image is replaced only at the end. A bitmap
    // refused by the checks leaves the previous Image as it was.
    Picture picture;
    for (uint32_t i = 0; i < colourCount; ++i) {
        size_t at = static_cast<size_t>(tableAt + 4 * i);
        // Table entries are stored blue, green, red, then a reserved byte.
        picture.Colours[i] = Rgb{bitmap[at + 2], bitmap[at + 1], bitmap[at]};
    }
    if (width > 0 && rows > 0) {
        picture.Width = static_cast<int32_t>(width);
        picture.Height = static_cast<int32_t>(rows);
        picture.Pixels.resize(static_cast<size_t>(width) * rows);
        for (uint64_t y = 0; y < rows; ++y) {
            // A bottom-up file stores the picture's top row last.
            uint64_t source = bottomUp ? rows - 1 - y : y;
            auto from = bitmap.begin() + static_cast<std::ptrdiff_t>(pixelOffset + stride * source);
            std::copy(from, from + width, picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
        }
    }
    Image = std::move(picture);
}

}  // namespace orvel
