// GIF pictures: the decoder behind the credits pages. It reads one image (GIF87a
// or GIF89a, LZW, one colour table, optional interlacing) from a byte stream and
// hands it over as an 8-bit Windows bitmap, which TGifBitmap reads back.
// No platform headers: the pictures come from a stream of our own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/game_state.h"

namespace orvel {

// The messages a failed decode carries, shown to the player as they are.
namespace GifError {
inline constexpr const char* FileNotFound = "GIF file not found";  // no input stream
inline constexpr const char* NotGif = "Not a GIF file";            // no "GIF" signature
inline constexpr const char* MissingColorTable = "Missing color table";
inline constexpr const char* BadData = "Bad data";          // no image separator, or wider or taller than 2048
inline constexpr const char* NoData = "No data";            // empty sub-block where code bits are due
inline constexpr const char* UnexpectedEof = "Unexpected EOF";
inline constexpr const char* BadCodeSize = "Bad code size";  // LZW minimum code size outside 2..9
inline constexpr const char* BadCode = "Bad code";
inline constexpr const char* BadBitSize = "Bad bit size";    // full dictionary not followed by a clear code
inline constexpr const char* BadBitmap = "Bad bitmap";       // the hand-over bitmap cannot be read
}  // namespace GifError

class EGifException : public std::exception {
public:
    explicit EGifException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Bytes read in order from a current position.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Copies up to `count` bytes to `out` and returns how many it copied; fewer
    // than asked only at the end of the stream.
    virtual size_t Read(uint8_t* out, size_t count) = 0;
};

// A stream over bytes owned by the caller, which must outlive it.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Read(uint8_t* out, size_t count) override;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// A file opened by name for reading, positioned at `offset`. IsOpen() is false
// when the file cannot be opened; reads past its end return nothing.
class FileStream : public ByteStream {
public:
    FileStream(const std::string& name, uint64_t offset);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    size_t Read(uint8_t* out, size_t count) override;

private:
    std::FILE* file_ = nullptr;
};

// Widest image the row buffer holds, in pixels, and the tallest image decoded:
// together they bound what one picture may make the game allocate (a few MB).
constexpr int32_t kGifMaxWidth = 2048;
constexpr int32_t kGifMaxHeight = 2048;
// Where the pixel rows start in the hand-over bitmap: 14 + 40 + 256 * 4.
constexpr uint32_t kBitmapPixelOffset = 1078;

// The decoder. Each Decode call is one run of a fresh TGif.
class TGif {
public:
    // Decodes the image that starts at the stream's current position (no stream:
    // "GIF file not found") and returns it as an 8-bit Windows bitmap file: a
    // 256-entry colour table from the table in use (black past the colours read),
    // rows bottom-up, each padded with zeros to a multiple of 4 bytes; a row the
    // data never completed is all index 0, and pixels past the last row are
    // dropped. The stream is read up to the end code. Throws EGifException with
    // one of the GifError messages.
    static std::vector<uint8_t> Decode(ByteStream* stream);

private:
    TGif() = default;
    std::vector<uint8_t> Run(ByteStream* stream);
    void ReadBytes(uint8_t* out, size_t count);
    uint8_t ReadByte();
    static uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

    void ReadSignature();
    void ReadScreenDescriptor();
    int ReadColourTable(std::array<Rgb, 256>& table, uint8_t packed);
    void ReadImageDescriptor();
    void StartCodes();
    uint16_t ReadCode();
    void DecodeCodes();
    void AddEntry(uint16_t prefix, uint8_t suffix);
    uint8_t OutputString(uint16_t code);
    void OutputPixel(uint8_t index);
    void NextRow();
    std::vector<uint8_t> WriteBitmap() const;

    ByteStream* stream_ = nullptr;

    // Headers and colour tables.
    std::array<uint8_t, 6> signature_{};
    std::array<uint8_t, 7> screenDescriptor_{};
    std::array<uint8_t, 10> imageDescriptor_{};
    std::array<Rgb, 256> globalTable_{};
    std::array<Rgb, 256> localTable_{};
    int globalColours_ = 0;
    int localColours_ = 0;
    bool hasLocalTable_ = false;
    bool interlaced_ = false;
    int pass_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;

    // LZW state.
    int minCodeSize_ = 0;
    int codeSize_ = 0;
    uint16_t clearCode_ = 0;
    uint16_t endCode_ = 0;
    uint32_t nextFree_ = 0;
    uint32_t limit_ = 0;
    std::array<uint16_t, 4096> prefix_{};
    std::array<uint8_t, 4096> suffix_{};
    std::array<uint8_t, 4096> stack_{};
    std::array<uint8_t, 255> block_{};
    int blockLength_ = 0;
    int blockPosition_ = 0;
    uint32_t bits_ = 0;
    int bitCount_ = 0;

    // Rows: the one being filled, and the finished ones by row number (empty
    // until stored).
    std::array<uint8_t, kGifMaxWidth> row_{};
    int32_t rowFill_ = 0;
    int32_t rowNumber_ = 0;
    bool imageFull_ = false;
    std::vector<std::vector<uint8_t>> rows_;
};

// The 8-bit bitmap a GIF picture is loaded into.
class TGifBitmap {
public:
    Picture Image;  // Width 0 until something is loaded

    // Runs a TGif on the stream and takes over its bitmap. Throws EGifException;
    // Image is unchanged then.
    void LoadFromStream(ByteStream* stream);
    // Reads an uncompressed 8-bit Windows bitmap file (rows bottom-up, or top-down
    // with a negative height). Throws "Bad bitmap" when it is not one or is cut
    // short; Image is unchanged then.
    void LoadFromBitmap(std::span<const uint8_t> bitmap);
};

}  // namespace orvel
