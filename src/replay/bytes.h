// Little-endian byte writing and bounds-checked reading for the replay formats.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace orvel {

class ByteSink {
public:
    template <class T>
        requires std::is_integral_v<T>
    void Int(T v) {
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Unsigned LEB128: small numbers take one byte.
    void Varint(uint64_t v);
    // u32 length, then the bytes.
    void Text(const std::string& s);
    void Bytes(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }

    std::vector<uint8_t> bytes;
};

// Reads from a buffer it never leaves: a read past the end yields zeros and sets
// `failed` for good, so a caller checks once after a group of reads.
class ByteSource {
public:
    explicit ByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <class T>
        requires std::is_integral_v<T>
    T Int() {
        std::make_unsigned_t<T> u = 0;
        if (!Need(sizeof(T))) return 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(uint64_t{bytes_[pos_++]} << (8 * i));
        return static_cast<T>(u);
    }
    uint64_t Varint();
    // A u32 length then that many bytes; fails when the length exceeds `maxLength`
    // or the bytes left.
    std::string Text(size_t maxLength);
    std::span<const uint8_t> Bytes(size_t n);

    size_t Left() const { return failed ? 0 : bytes_.size() - pos_; }
    bool failed = false;

private:
    bool Need(size_t n) {
        if (failed || bytes_.size() - pos_ < n) failed = true;
        return !failed;
    }
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace orvel
