// A FastTracker 2 extended module (XM) in memory, and its writer.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvel::xm {

constexpr uint8_t kKeyOff = 97;     // note value that releases the channel's note
constexpr int kMaxRows = 256;       // rows of one pattern
constexpr int kMaxChannels = 32;
constexpr int kMaxInstruments = 128;
constexpr int kMaxOrders = 256;
constexpr int kMaxEnvelopePoints = 12;

// Effects used by the score compiler.
constexpr uint8_t kArpeggio = 0x00;
constexpr uint8_t kPositionJump = 0x0B;
constexpr uint8_t kPatternBreak = 0x0D;  // row as two decimal digits (0x12 = row 12)
constexpr uint8_t kSetSpeed = 0x0F;      // below 32: ticks per row, else beats per minute

struct Cell {
    uint8_t note = 0;        // 1 = C-0 .. 96 = B-7, kKeyOff, 0 none
    uint8_t instrument = 0;  // 1.., 0 none
    uint8_t volume = 0;      // volume column: 0x10 + 0..64 sets the volume, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
    bool Empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

struct Pattern {
    int rows = 64;
    int channels = 0;
    std::vector<Cell> cells;  // rows * channels, row by row
    Pattern(int rows_, int channels_) : rows(rows_), channels(channels_), cells(rows_ * channels_) {}
    Cell& At(int row, int channel) { return cells[row * channels + channel]; }
    const Cell& At(int row, int channel) const { return cells[row * channels + channel]; }
};

struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, level 0..64), ticks increasing
    int sustain = -1;                                   // point index held until key-off, -1 none
};

struct Sample {
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopLength = 0;  // in samples; length 0: no loop
    uint8_t volume = 64;
    int8_t finetune = 0;       // 1/128 semitone
    int8_t relativeNote = 0;   // semitones added to the played note
    uint8_t panning = 128;
};

struct Instrument {
    std::string name;
    Sample sample;
    Envelope volume;           // no points: the sample sounds as it is, key-off cuts it
    uint16_t fadeout = 0;      // after key-off, per tick out of 32768
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;             // ticks per row at the start
    int bpm = 125;
    std::vector<uint8_t> orders;  // pattern of each order position
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// Sets relative note and finetune so that the note C-4 plays the sample at
// `rateAtC4` samples per second (within 1/256 semitone, linear frequency table).
void TuneSample(Sample& sample, double rateAtC4);
// The playback rate of note (1 = C-0) for a sample with this tuning.
double PlaybackRate(const Sample& sample, int note);

// The complete file. Throws std::invalid_argument when the module breaks a limit
// of the format.
std::vector<uint8_t> Write(const Module& module);

}  // namespace orvel::xm
