/*
 * Converts level records between bytes and the LevelRecord struct: ParseLevelRecord reads the
 * fields in file order through a ByteReader, and SerializeLevelRecord writes the same fields in
 * the same order, all little-endian. A ByteReader never fails; past the buffer it yields zeros,
 * which the parse reports as Truncated. TerminatedScript adds the zero words the parser stops at,
 * and BuildPack puts records behind a header of their sizes.
 */
#include "data/level_record.h"

#include <algorithm>

namespace orvel {

uint8_t ByteReader::U8() {
    // The position moves even past the end, which is how Overrun later sees that a read went
    // beyond the buffer.
    size_t at = pos_++;
    return at < bytes_.size() ? bytes_[at] : 0;
}

uint16_t ByteReader::U16() {
    // The low byte goes into a variable first because inside one expression the order of the two
    // calls would be unspecified.
    uint16_t lo = U8();
    return static_cast<uint16_t>(lo | (U8() << 8));
}

// Bytes 01 02 03 give 0x030201.
uint32_t ByteReader::U24() {
    uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U8()) << 16);
}

int32_t ByteReader::I32() {
    uint32_t lo = U16();
    return static_cast<int32_t>(lo | (static_cast<uint32_t>(U16()) << 16));
}

std::string ByteReader::Chars(size_t n) {
    // Clamping start keeps the subtraction below from wrapping when the position is already past
    // the end; the string is then empty.
    size_t start = std::min(pos_, bytes_.size());
    size_t count = std::min(n, bytes_.size() - start);
    // Advancing by the full n rather than by count lets Overrun flag a string cut short.
    pos_ += n;
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + start, count);
}

ParsedRecord ParseLevelRecord(std::span<const uint8_t> bytes) {
    ParsedRecord parsed;
    LevelRecord& r = parsed.Record;
    ByteReader in(bytes);
    // 1. The fixed part: limits, zoom, grid, code.
    r.TimeLimit = in.I32();
    r.Health = in.U8();
    r.Energy = in.U8();
    r.Zoom = in.U8();
    // Cells follow the 7 bytes of limits, so the code read next starts at kCodeOffset, 848.
    for (uint8_t& cell : r.Cells) cell = in.U8();
    r.Code = in.U24();
    // 2. Title and actors.
    r.Title = in.Chars(in.U8());
    r.Actors.resize(in.U8());
    for (DiskActor& a : r.Actors) {
        a.State = in.U16();
        a.X = in.U16();
        a.Y = in.U16();
        a.Speed = in.U8();
        a.Counter = in.U8();
    }
    // 3. Script: the word before the first counts as 0, so a first word 0 ends it.
    uint32_t previous = 0;
    while (static_cast<int>(r.Script.size()) < kMaxScriptWords) {
        uint32_t word = static_cast<uint32_t>(in.I32());
        r.Script.push_back(word);
        // Words 5, 0, 0 are all kept and the loop stops after the second 0; a first word 0 stops
        // at once, leaving Script {0}.
        if (word == 0 && previous == 0) break;
        previous = word;
    }
    // 4. Texts, then the closing fields.
    while (static_cast<int>(r.Texts.size()) < kMaxLevelTexts) {
        uint8_t length = in.U8();
        std::string text = in.Chars(length);
        // A text cut off by the end of the buffer holds nothing, which also ends the list.
        if (text.empty()) break;
        r.Texts.push_back(text);
    }
    // Read unsigned and cast, so bytes FF FF give -1.
    r.ParTime = static_cast<int16_t>(in.U16());
    r.MusicNo = in.U8();
    r.DoneMusicNo = in.U8();
    // Can lie past the buffer's size when Truncated is set.
    parsed.End = in.Position();
    parsed.Truncated = in.Overrun();
    return parsed;
}

namespace {

void Put8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    Put8(out, v);
    Put8(out, v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}
// A length byte and at most 255 characters.
void PutShortString(std::vector<uint8_t>& out, const std::string& s) {
    // Capped so the count fits the single length byte the parser reads.
    size_t n = std::min<size_t>(s.size(), 255);
    Put8(out, static_cast<uint32_t>(n));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::vector<uint8_t> SerializeLevelRecord(const LevelRecord& r) {
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(r.TimeLimit));
    Put8(out, r.Health);
    Put8(out, r.Energy);
    Put8(out, r.Zoom);
    out.insert(out.end(), r.Cells.begin(), r.Cells.end());
    // Three bytes, low first, the layout U24 reads back.
    Put16(out, r.Code);
    Put8(out, r.Code >> 16);
    PutShortString(out, r.Title);
    size_t actors = std::min<size_t>(r.Actors.size(), kMaxActorRecords);
    Put8(out, static_cast<uint32_t>(actors));
    for (size_t i = 0; i < actors; ++i) {
        const DiskActor& a = r.Actors[i];
        Put16(out, a.State);
        Put16(out, a.X);
        Put16(out, a.Y);
        Put8(out, a.Speed);
        Put8(out, a.Counter);
    }
    // Written as stored; a script not ended by TerminatedScript would leave the parser reading the
    // text bytes as further script words.
    for (uint32_t word : r.Script) Put32(out, word);
    size_t texts = std::min<size_t>(r.Texts.size(), kMaxLevelTexts);
    for (size_t j = 0; j < texts; ++j) PutShortString(out, r.Texts[j]);
    // This zero length byte stops the parser's text loop; with 16 texts the parser stops on the
    // count, so no byte is written.
    if (texts < kMaxLevelTexts) Put8(out, 0);
    Put16(out, static_cast<uint16_t>(r.ParTime));
    Put8(out, r.MusicNo);
    Put8(out, r.DoneMusicNo);
    out.insert(out.end(), r.Trailer.begin(), r.Trailer.end());
    return out;
}

std::vector<uint32_t> TerminatedScript(std::vector<uint32_t> words) {
    // {7} becomes {7, 0, 0}, {7, 0} becomes {7, 0, 0}, {0} stays, and an empty script gets one 0:
    // each ends where ParseLevelRecord stops.
    auto ends = [&] {
        size_t n = words.size();
        if (n >= static_cast<size_t>(kMaxScriptWords)) return true;
        if (n == 1) return words[0] == 0;
        return n >= 2 && words[n - 1] == 0 && words[n - 2] == 0;
    };
    while (!ends()) words.push_back(0);
    return words;
}

std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out;
    // Sixteen 4-byte sizes make the 64-byte kPackHeaderSize header; a slot without a record gets
    // size 0.
    for (int k = 0; k < kPackLevels; ++k)
        Put32(out, k < static_cast<int>(records.size()) ? static_cast<uint32_t>(records[k].size()) : 0);
    for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::string ScrambleText(std::string text) {
    for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ 0xAA);
    return text;
}

}  // namespace orvel
