/*
 * Varint writes seven bits per byte, low bits first, with the high bit set while more follow;
 * reading mirrors this, and every read goes through Need, so after one failure all later reads
 * return zero.
 */
#include "replay/bytes.h"

namespace orvel {

void ByteSink::Varint(uint64_t v) {
    // For example, 300 becomes 0xAC then 0x02.
    while (v >= 0x80) {
        bytes.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(v));
}

void ByteSink::Text(const std::string& s) {
    Int(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
}

uint64_t ByteSource::Varint() {
    uint64_t v = 0;
    // Ten bytes hold 70 bits, enough for any uint64_t.
    for (int shift = 0; shift < 64; shift += 7) {
        auto b = Int<uint8_t>();
        if (failed) return 0;
        v |= uint64_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) return v;
    }
    failed = true;  // more than ten bytes: not a number we wrote
    return 0;
}

std::string ByteSource::Text(size_t maxLength) {
    auto n = Int<uint32_t>();
    // A length over maxLength fails, and Bytes(0) then yields an empty string.
    if (n > maxLength) failed = true;
    auto b = Bytes(failed ? 0 : n);
    return std::string(b.begin(), b.end());
}

std::span<const uint8_t> ByteSource::Bytes(size_t n) {
    if (!Need(n)) return {};
    auto b = bytes_.subspan(pos_, n);
    pos_ += n;
    return b;
}

}  // namespace orvel
