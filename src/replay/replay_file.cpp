/*
 * Turns a Replay into file bytes and back. EncodeReplay lays the fields out with Body through a
 * ByteSink, deflates the result with zlib and keeps the packed form only when it is smaller, and
 * puts a fixed header in front: magic, format version, compression byte, body length and CRC-32 of
 * the unpacked body. DecodeReplay checks that header, inflates or takes the stored body, compares
 * the CRC, and only then hands the body to ReadBody, which reads the fields back in the same order
 * through a ByteSource whose failed flag is checked after groups of reads. Clock readings are
 * stored as zigzag varint differences running across all events.
 */
#include "replay/replay_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "replay/bytes.h"

namespace orvel {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'E', 'L', 'R', 'E', 'P'};
// Magic 8, version 2, compression 1, body length 4, CRC 4: 19 bytes, all of which must be present
// before any header field is read.
constexpr size_t kHeaderSize = 8 + 2 + 1 + 4 + 4;
constexpr uint8_t kStored = 0, kDeflated = 1;
// Checked before Inflate allocates a buffer of the declared size, so a header cannot ask for more
// than 64 MiB.
constexpr uint32_t kMaxBody = 64u << 20;   // far beyond a day of play
constexpr size_t kMaxStateBytes = 16u << 20;
constexpr size_t kMaxLevelName = 255;
constexpr uint8_t kAssistedBit = 1, kResumedBit = 2;

// Maps small values of either sign to small unsigned ones so their varints stay short: 0→0, -1→1,
// 1→2, -3→5 (0xFFFFFFFA ^ 0xFFFFFFFF).
uint64_t ZigZag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
// Inverse of ZigZag on the low 32 bits: 5 gives 2 ^ 0xFFFFFFFF, that is -3.
int32_t UnZigZag(uint64_t v) {
    auto u = static_cast<uint32_t>(v);
    return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1)));
}

// The field order here must match ReadBody exactly; the two flags share one byte.
std::vector<uint8_t> Body(const Replay& r) {
    ByteSink out;
    out.Int(r.levelNumber), out.Text(r.levelName), out.Int(r.levelHash), out.Int(r.speedIndex);
    out.Int(r.intervalMs);
    out.Int(static_cast<uint8_t>((r.assisted ? kAssistedBit : 0) | (r.resumed ? kResumedBit : 0)));
    out.Int(static_cast<uint32_t>(r.startState.size())), out.Bytes(r.startState);
    // Clock readings as differences to the one before: mostly a tick's period.
    out.Varint(r.events.size());
    // The previous reading carries over from one event to the next and starts at 0, as in
    // ReadEvents; the subtraction is done in uint32_t so wrap-around is defined. Readings 1000,
    // 1016, 1033 are written as 2000, 32, 34.
    int32_t previous = 0;
    for (const ReplayEvent& e : r.events) {
        out.Int(static_cast<uint8_t>(e.isTick ? 0 : 1));
        if (!e.isTick) out.Int(e.key), out.Int(e.shift);
        out.Varint(e.clock.size());
        for (int32_t ms : e.clock) {
            out.Varint(ZigZag(static_cast<int32_t>(static_cast<uint32_t>(ms) - static_cast<uint32_t>(previous))));
            previous = ms;
        }
        out.Int(e.check);
    }
    out.Int(static_cast<uint8_t>(r.result)), out.Int(r.score), out.Int(r.endCheck);
    return std::move(out.bytes);
}

// Event kind, reading count and check byte take at least one byte each, so a count above a third
// of the bytes left cannot be genuine and is refused before resize allocates for it; a reading
// count is bounded the same way, at one byte per varint.
bool ReadEvents(ByteSource& in, std::vector<ReplayEvent>& events) {
    uint64_t count = in.Varint();
    // Every event takes at least three bytes.
    if (count > in.Left() / 3) return false;
    events.resize(count);
    int32_t previous = 0;
    for (ReplayEvent& e : events) {
        auto kind = in.Int<uint8_t>();
        if (kind > 1) return false;
        e.isTick = kind == 0;
        if (!e.isTick) e.key = in.Int<uint16_t>(), e.shift = in.Int<uint8_t>();
        uint64_t readings = in.Varint();
        if (readings > in.Left()) return false;
        e.clock.resize(readings);
        for (int32_t& ms : e.clock) {
            ms = static_cast<int32_t>(static_cast<uint32_t>(previous) + static_cast<uint32_t>(UnZigZag(in.Varint())));
            previous = ms;
        }
        e.check = in.Int<uint8_t>();
        // Reads past the end only set failed, so it is enough to test it once per event before
        // trusting what was read.
        if (in.failed) return false;
    }
    return true;
}

// Returns an empty string on success, else the reason; `r` may be left partly filled on failure.
std::string ReadBody(std::span<const uint8_t> body, Replay& r) {
    ByteSource in(body);
    r.levelNumber = in.Int<uint8_t>();
    r.levelName = in.Text(kMaxLevelName);
    r.levelHash = in.Int<uint32_t>();
    r.speedIndex = in.Int<uint8_t>();
    r.intervalMs = in.Int<uint32_t>();
    auto flags = in.Int<uint8_t>();
    r.assisted = flags & kAssistedBit;
    r.resumed = flags & kResumedBit;
    auto stateSize = in.Int<uint32_t>();
    if (in.failed || stateSize > kMaxStateBytes) return "damaged header";
    auto state = in.Bytes(stateSize);
    r.startState.assign(state.begin(), state.end());
    if (in.failed || !ReadEvents(in, r.events)) return "damaged tick records";
    auto result = in.Int<uint8_t>();
    r.score = in.Int<int32_t>();
    r.endCheck = in.Int<uint32_t>();
    // Values above 3 lie outside RunResult.
    if (in.failed || result > 3) return "damaged end record";
    r.result = static_cast<RunResult>(result);
    // A body with bytes after the end record is refused rather than half understood.
    if (in.Left() != 0) return "unknown bytes after the end record";
    // Speed index is accepted in 0..4; a zero clock period is refused.
    if (r.speedIndex > 4 || r.intervalMs == 0) return "damaged header (speed)";
    return "";
}

// Succeeds only when zlib produces exactly `size` bytes; longer output makes uncompress fail for
// lack of room, shorter fails the length test.
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> packed, uint32_t size) {
    std::vector<uint8_t> body(size);
    uLongf length = size;
    if (uncompress(body.data(), &length, packed.data(), packed.size()) != Z_OK || length != size) return std::nullopt;
    return body;
}

}  // namespace

// Quit and any value outside the enum both name "quit".
const char* RunResultName(RunResult result) {
    switch (result) {
    case RunResult::Done: return "done";
    case RunResult::Dead: return "dead";
    case RunResult::Time: return "time";
    default: return "quit";
    }
}

uint32_t Replay::Ticks() const {
    return static_cast<uint32_t>(std::count_if(events.begin(), events.end(), [](const ReplayEvent& e) { return e.isTick; }));
}

// Each event is a tick or a key-down, so the key count is what is left after the ticks.
uint32_t Replay::Keys() const { return static_cast<uint32_t>(events.size()) - Ticks(); }

// Lengths go to zlib as uInt, so the buffer is fed in pieces of at most 1 GiB; crc32(0, Z_NULL, 0)
// gives the starting value.
uint32_t Crc32(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0, Z_NULL, 0);
    // zlib takes lengths as uInt: feed large buffers in pieces.
    for (size_t at = 0; at < bytes.size(); at += 1u << 30) {
        size_t n = std::min<size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
    std::vector<uint8_t> body = Body(replay);
    uLongf packedSize = compressBound(body.size());
    std::vector<uint8_t> packed(packedSize);
    // The packed form is kept only when compress2 succeeds and is strictly smaller; otherwise the
    // body is stored as it is.
    bool deflated = compress2(packed.data(), &packedSize, body.data(), body.size(), Z_BEST_COMPRESSION) == Z_OK &&
                    packedSize < body.size();
    packed.resize(deflated ? packedSize : 0);
    ByteSink out;
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic));
    out.Int(kReplayFormatVersion);
    out.Int(deflated ? kDeflated : kStored);
    out.Int(static_cast<uint32_t>(body.size()));
    // The CRC covers the unpacked body, so one check serves both stored and deflated files after
    // inflation.
    out.Int(Crc32(body));
    out.Bytes(deflated ? packed : body);
    return std::move(out.bytes);
}

DecodedReplay DecodeReplay(std::span<const uint8_t> bytes) {
    // 1. Header.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return {std::nullopt, "not a replay file"};
    ByteSource in(bytes.subspan(sizeof kMagic));
    auto version = in.Int<uint16_t>();
    auto compression = in.Int<uint8_t>();
    auto size = in.Int<uint32_t>();
    auto crc = in.Int<uint32_t>();
    if (version != kReplayFormatVersion)
        return {std::nullopt, "replay of format " + std::to_string(version) + " (this program reads " +
                                  std::to_string(kReplayFormatVersion) + ")"};
    if (compression > kDeflated || size > kMaxBody) return {std::nullopt, "damaged header"};
    // 2. Body, inflated, and checked against the recorded sum.
    std::span<const uint8_t> rest = bytes.subspan(kHeaderSize);
    std::optional<std::vector<uint8_t>> body;
    // A stored body must be exactly the declared length; any other length leaves body empty and
    // reads as cut short.
    if (compression == kDeflated)
        body = Inflate(rest, size);
    else if (rest.size() == size)
        body.emplace(rest.begin(), rest.end());
    if (!body) return {std::nullopt, "the file is cut short or damaged"};
    if (Crc32(*body) != crc) return {std::nullopt, "the file is damaged (checksum)"};
    // 3. Fields.
    Replay replay;
    std::string error = ReadBody(*body, replay);
    if (!error.empty()) return {std::nullopt, error};
    return {std::move(replay), ""};
}

}  // namespace orvel
