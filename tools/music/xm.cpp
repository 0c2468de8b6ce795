/*
 * Serializes an xm::Module to XM bytes, writing multi-byte fields little-endian through Out. Write
 * validates counts and cell contents, then emits the header, a full order table, packed patterns
 * and instruments. Each instrument carries one delta-coded 16-bit sample. TuneSample and
 * PlaybackRate convert between a playback rate at C-4 and a sample's relativeNote/finetune. Failed
 * checks throw std::invalid_argument prefixed "XM: ".
 */
#include "xm.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvel::xm {

namespace {

// In linear frequency mode C-4 without tuning plays at 8363 Hz, and each semitone
// is a factor of 2^(1/12).
constexpr double kC4Rate = 8363.0;
// The note number for C-4, matching the score's octave*12 + semitone + 1 numbering (4*12 + 0 + 1).
constexpr int kC4Note = 49;

class Out {
public:
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    // Low byte first, so U16(0x0104) writes 04 01.
    void U16(uint32_t v) { U8(v), U8(v >> 8); }
    void U32(uint32_t v) { U16(v), U16(v >> 16); }
    // Writes exactly size bytes, cutting a longer string and padding a shorter one with zeros.
    void Text(const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<uint8_t> bytes;
};

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument("XM: " + what);
}

// Each cell becomes a mask byte with the top bit set, followed only by its non-zero fields in
// order, so an empty cell costs one byte, 0x80.
std::vector<uint8_t> PackPattern(const Pattern& p) {
    std::vector<uint8_t> out;
    for (const Cell& c : p.cells) {
        uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                       (c.param ? 16 : 0);
        out.push_back(mask);
        if (c.note) out.push_back(c.note);
        if (c.instrument) out.push_back(c.instrument);
        if (c.volume) out.push_back(c.volume);
        if (c.effect) out.push_back(c.effect);
        if (c.param) out.push_back(c.param);
    }
    return out;
}

void WriteEnvelopePoints(Out& out, const Envelope& e) {
    // Always writes kMaxEnvelopePoints pairs, padding unused slots with zeros.
    for (int i = 0; i < kMaxEnvelopePoints; ++i) {
        bool used = i < static_cast<int>(e.points.size());
        out.U16(used ? e.points[i].first : 0);
        out.U16(used ? e.points[i].second : 0);
    }
}

void WriteInstrument(Out& out, const Instrument& ins) {
    const Sample& s = ins.sample;
    const Envelope& env = ins.volume;
    // These checks run before anything is written for this instrument. Levels must be 0..64, ticks
    // must strictly rise, and a sustain index must name an existing point.
    Check(env.points.size() <= kMaxEnvelopePoints, ins.name + ": too many envelope points");
    for (size_t i = 0; i < env.points.size(); ++i) {
        Check(env.points[i].second <= 64, ins.name + ": envelope level above 64");
        Check(i == 0 || env.points[i].first > env.points[i - 1].first, ins.name + ": envelope ticks must rise");
    }
    Check(env.sustain < static_cast<int>(env.points.size()), ins.name + ": sustain point past the envelope");
    Check(s.loopStart + s.loopLength <= s.data.size(), ins.name + ": loop past the sample's end");
    // Instrument header: 263 bytes, then one 40-byte sample header and the data.
    out.U32(263);
    // After the size field come the name, type 0, one sample and its 40-byte header size, then 96
    // zero bytes that map every note to sample 0.
    out.Text(ins.name, 22);
    out.U8(0);
    out.U16(1);
    out.U32(40);
    out.Zeros(96);  // every note plays sample 0
    WriteEnvelopePoints(out, env);
    // An empty panning envelope keeps panning at the sample's value.
    WriteEnvelopePoints(out, Envelope{});
    out.U8(static_cast<uint32_t>(env.points.size()));
    out.U8(0);
    // A sustain of -1 is written as 0, but flag bit 2 below stays clear, so it has no effect.
    out.U8(env.sustain >= 0 ? env.sustain : 0);
    out.U8(0), out.U8(0);          // volume loop
    out.U8(0), out.U8(0), out.U8(0);  // panning sustain and loop
    // Bit 1 enables the volume envelope and bit 2 its sustain; without points the envelope is off.
    out.U8(env.points.empty() ? 0 : (1 | (env.sustain >= 0 ? 2 : 0)));
    out.U8(0);
    out.U8(ins.vibratoType), out.U8(ins.vibratoSweep), out.U8(ins.vibratoDepth), out.U8(ins.vibratoRate);
    out.U16(ins.fadeout);
    out.Zeros(22);
    // Sample header (lengths in bytes of 16-bit data).
    out.U32(static_cast<uint32_t>(s.data.size() * 2));
    out.U32(s.loopStart * 2);
    out.U32(s.loopLength * 2);
    out.U8(s.volume);
    out.U8(static_cast<uint8_t>(s.finetune));
    // 0x10 marks 16-bit data and bit 1 a forward loop; lengths and loop bounds above are doubled
    // because XM counts bytes.
    out.U8((s.loopLength > 0 ? 1 : 0) | 0x10);
    out.U8(s.panning);
    out.U8(static_cast<uint8_t>(s.relativeNote));
    out.U8(0);
    out.Text(ins.name, 22);
    // Sample data, delta coded.
    int16_t previous = 0;
    // Stores each value minus the previous one, wrapping in 16 bits, so 100, 90 is written as 100,
    // -10.
    for (int16_t v : s.data) {
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(v - previous)));
        previous = v;
    }
}

}  // namespace

// semis = 12 * log2(rate / 8363); the nearest whole semitone goes to relativeNote and the
// remainder, in 1/128 semitone, to finetune. A rate of 16726 gives 12 and 0.
void TuneSample(Sample& sample, double rateAtC4) {
    double semis = 12.0 * std::log2(rateAtC4 / kC4Rate);
    double relative = std::round(semis);
    double fine = std::round((semis - relative) * 128.0);
    Check(relative >= -96 && relative <= 95, "sample rate out of reach");
    sample.relativeNote = static_cast<int8_t>(relative);
    sample.finetune = static_cast<int8_t>(std::clamp(fine, -128.0, 127.0));
}

// Inverse of TuneSample: note 49 with relativeNote 0 and finetune 0 plays at 8363 Hz, and each
// semitone multiplies by 2^(1/12).
double PlaybackRate(const Sample& sample, int note) {
    double semis = note - kC4Note + sample.relativeNote + sample.finetune / 128.0;
    return kC4Rate * std::pow(2.0, semis / 12.0);
}

std::vector<uint8_t> Write(const Module& m) {
    // Checks the module's shape before any byte is written, so a failure yields no partial output.
    Check(m.channels >= 1 && m.channels <= kMaxChannels, "channel count");
    Check(!m.orders.empty() && m.orders.size() <= kMaxOrders, "order count");
    Check(!m.patterns.empty() && m.patterns.size() <= 256, "pattern count");
    Check(m.instruments.size() <= kMaxInstruments, "instrument count");
    Check(m.speed >= 1 && m.speed < 32 && m.bpm >= 32 && m.bpm <= 255, "speed or tempo");
    Out out;
    out.Text("Extended Module: ", 17);
    out.Text(m.name, 20);
    out.U8(0x1A);
    out.Text("orvel-music", 20);
    out.U16(0x0104);
    out.U32(276);
    out.U16(static_cast<uint32_t>(m.orders.size()));
    out.U16(0);  // restart position
    out.U16(static_cast<uint32_t>(m.channels));
    out.U16(static_cast<uint32_t>(m.patterns.size()));
    out.U16(static_cast<uint32_t>(m.instruments.size()));
    out.U16(1);  // linear frequency table
    out.U16(static_cast<uint32_t>(m.speed));
    out.U16(static_cast<uint32_t>(m.bpm));
    // Always writes kMaxOrders order bytes, padding unused slots with pattern 0; each slot must
    // name an existing pattern.
    for (int i = 0; i < kMaxOrders; ++i) {
        uint8_t pattern = i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0;
        Check(pattern < m.patterns.size(), "order names a missing pattern");
        out.U8(pattern);
    }
    for (const Pattern& p : m.patterns) {
        Check(p.rows >= 1 && p.rows <= kMaxRows && p.channels == m.channels, "pattern shape");
        for (const Cell& c : p.cells) {
            Check(c.note <= kKeyOff && c.instrument <= m.instruments.size(), "cell contents");
            // The volume column may hold only nothing or set-volume 0x10..0x50, the only kind the
            // score compiler writes.
            Check(c.volume == 0 || (c.volume >= 0x10 && c.volume <= 0x50), "volume column");
        }
        std::vector<uint8_t> packed = PackPattern(p);
        Check(packed.size() <= 0xFFFF, "pattern too large");
        // Pattern header: its own length 9, packing type 0, the row count and the packed size,
        // which must fit 16 bits.
        out.U32(9);
        out.U8(0);
        out.U16(static_cast<uint32_t>(p.rows));
        out.U16(static_cast<uint32_t>(packed.size()));
        out.bytes.insert(out.bytes.end(), packed.begin(), packed.end());
    }
    for (const Instrument& ins : m.instruments) WriteInstrument(out, ins);
    return out.bytes;
}

}  // namespace orvel::xm
