#include "gif_encoder.h"

#include <array>
#include <stdexcept>

#include "gfx/framebuffer.h"

namespace orvel::pictures {

namespace {

constexpr uint32_t kDictionarySize = 4096;
constexpr int kMaxCodeSize = 12;

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Codes packed least significant bit first into data sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t code, int size) {
        bits_ |= code << count_;
        count_ += size;
        while (count_ >= 8) {
            Byte(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Flushes the last bits and ends the data with an empty sub-block.
    void Finish() {
        if (count_ > 0) Byte(static_cast<uint8_t>(bits_));
        if (!block_.empty()) Flush();
        out_.push_back(0);
    }

private:
    void Byte(uint8_t byte) {
        block_.push_back(byte);
        if (block_.size() == 255) Flush();
    }
    void Flush() {
        out_.push_back(static_cast<uint8_t>(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }
    std::vector<uint8_t>& out_;
    std::vector<uint8_t> block_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// LZW over the pixels. The code size follows the decoder, which adds an entry for
// every code but the first after a clear, and widens its codes when the entry
// count reaches the current limit.
void Compress(std::span<const uint8_t> pixels, int minCodeSize, CodeWriter& writer) {
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    std::vector<uint16_t> table(kDictionarySize * 256);  // (prefix, byte) -> code; 0 = none
    uint32_t next = 0, decoderNext = 0;
    int size = 0;
    bool first = true;
    auto reset = [&] {
        writer.Put(clear, size == 0 ? minCodeSize + 1 : size);
        std::fill(table.begin(), table.end(), 0);
        next = end + 1;
        decoderNext = end + 1;
        size = minCodeSize + 1;
        first = true;
    };
    auto emit = [&](uint32_t code) {
        writer.Put(code, size);
        if (first) {
            first = false;
            return;
        }
        if (++decoderNext == (1u << size) && size < kMaxCodeSize) ++size;
    };
    reset();
    uint32_t prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        uint8_t byte = pixels[i];
        uint16_t& entry = table[prefix * 256 + byte];
        if (entry != 0) {
            prefix = entry;
            continue;
        }
        emit(prefix);
        entry = static_cast<uint16_t>(next++);
        // The decoder is one entry behind; clearing now keeps it below a full
        // dictionary, which every decoder reads the same way.
        if (next == kDictionarySize) reset();
        prefix = byte;
    }
    emit(prefix);
    writer.Put(end, size);
}

}  // namespace

std::vector<uint8_t> EncodeGif(int32_t width, int32_t height, std::span<const uint8_t> pixels,
                               std::span<const Rgb> colours) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("image size does not match its pixels");
    if (colours.empty() || colours.size() > 256) throw std::invalid_argument("1 to 256 colours");
    int bits = 2;
    while ((1u << bits) < colours.size()) ++bits;
    for (uint8_t pixel : pixels)
        if (pixel >= colours.size()) throw std::invalid_argument("pixel outside the colour table");

    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
    // Logical screen: the image's size, a global table of 2^bits colours.
    PutWord(out, static_cast<uint32_t>(width));
    PutWord(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<uint8_t>(0x80 | 0x70 | (bits - 1)));
    out.push_back(0);  // background
    out.push_back(0);  // aspect
    for (uint32_t i = 0; i < (1u << bits); ++i) {
        Rgb colour = i < colours.size() ? colours[i] : Rgb{};
        out.insert(out.end(), {colour.r, colour.g, colour.b});
    }
    // The image at the origin, no local table, not interlaced.
    out.push_back(0x2C);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, static_cast<uint32_t>(width));
    PutWord(out, static_cast<uint32_t>(height));
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(bits));
    CodeWriter writer(out);
    Compress(pixels, bits, writer);
    writer.Finish();
    out.push_back(0x3B);  // trailer
    return out;
}

std::vector<uint8_t> EncodePicture(const Canvas& canvas) {
    std::array<int, 256> slot{};
    slot.fill(-1);
    for (uint8_t pixel : canvas.Pixels()) slot[pixel] = 0;
    std::vector<Rgb> colours;
    for (size_t i = 0; i < slot.size(); ++i)
        if (slot[i] == 0) {
            slot[i] = static_cast<int>(colours.size());
            colours.push_back(BasePalette[i]);
        }
    std::vector<uint8_t> pixels;
    pixels.reserve(canvas.Pixels().size());
    for (uint8_t pixel : canvas.Pixels()) pixels.push_back(static_cast<uint8_t>(slot[pixel]));
    return EncodeGif(canvas.Width(), canvas.Height(), pixels, colours);
}

}  // namespace orvel::pictures
