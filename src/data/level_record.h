// The level record: the byte layout shared by the level pack orvel.003, user level
// files *.map, the loader and the level tools.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/game_state.h"

namespace orvel {

constexpr int32_t kPackHeaderSize = 64;   // 16 little-endian record sizes
constexpr int32_t kPackLevels = 16;
constexpr size_t kCodeOffset = 848;       // 3-byte code value
constexpr size_t kTitleOffset = 851;      // title length byte; a user file needs this many bytes
constexpr int kMaxScriptWords = 1023;     // ScriptCode[1..1023]
constexpr int kMaxLevelTexts = 16;
constexpr int kMaxActorRecords = 255;
// The longest record the loader can read: fixed part, title, 255 actors, 1023
// script words, 16 texts of 255 characters and the three closing fields.
constexpr size_t kMaxRecordSize = kTitleOffset + 256 + 1 + 8 * 255 + 4 * kMaxScriptWords + 16 * 256 + 4;

// An actor as stored: 8 bytes.
struct DiskActor {
    uint16_t State = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
    uint8_t Speed = 0;
    uint8_t Counter = 0;
    friend bool operator==(const DiskActor&, const DiskActor&) = default;
};

// Every field of a record as stored. Texts keep their stored (scrambled) bytes.
struct LevelRecord {
    int32_t TimeLimit = 0;       // seconds; 0 or less: no limit
    uint8_t Health = 0;
    uint8_t Energy = 0;
    uint8_t Zoom = 0;
    std::array<uint8_t, kGridCells> Cells{};  // index x + 29 * y
    uint32_t Code = 0;           // 24-bit code value
    std::string Title;           // at most 255 characters
    std::vector<DiskActor> Actors;            // at most 255
    std::vector<uint32_t> Script;             // as loaded, terminating zeros included
    std::vector<std::string> Texts;           // scrambled; at most 16, none empty
    int16_t ParTime = 0;
    uint8_t MusicNo = 0;
    uint8_t DoneMusicNo = 0;
    std::vector<uint8_t> Trailer;             // bytes after the record that nothing reads
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// Reads little-endian fields from a byte buffer; past its end every byte reads as
// 0 and `Overrun` becomes true. Never reads outside the buffer.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U24();
    int32_t I32();
    // Up to n bytes: fewer when the buffer ends first (the position still moves by n).
    std::string Chars(size_t n);
    size_t Position() const { return pos_; }
    bool Overrun() const { return pos_ > bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

struct ParsedRecord {
    LevelRecord Record;
    size_t End = 0;          // offset just past the last field read
    bool Truncated = false;  // some field lay beyond the buffer and read as 0
};

// Reads a record the way the loader does: the script stops after two zero words in
// a row (or a first word 0) or after 1023 words, the texts after a length 0 or 16
// texts. The trailer stays empty; fields beyond the buffer read as 0.
ParsedRecord ParseLevelRecord(std::span<const uint8_t> bytes);

// The record's bytes, trailer included. Lengths beyond what the format holds
// (title or text over 255, more than 255 actors or 16 texts) are cut to fit;
// callers validate first.
std::vector<uint8_t> SerializeLevelRecord(const LevelRecord& record);

// `words` followed by the zero words that end a script where the loader will stop
// reading it: none when it already ends that way, and never past 1023 words (the
// loader stops there anyway). An empty script becomes the single word 0.
std::vector<uint32_t> TerminatedScript(std::vector<uint32_t> words);

// The level pack: header with the record sizes, then the records.
std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& records);

// XOR 0xAA over every character: scrambles and unscrambles level texts alike.
std::string ScrambleText(std::string text);

}  // namespace orvel
