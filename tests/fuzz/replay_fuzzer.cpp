// libFuzzer harness: any bytes as a replay file, read as the game and orvel-replay
// read one; a replay that reads is played again headless on the pack's levels for
// at most a few hundred ticks, so that a crafted start state (any value in any
// field) and crafted events reach the game. The game must neither crash, nor hang,
// nor overstep memory.
//
// An input that begins with the replay magic is the file itself. Any other input
// is taken as the body of a stored (uncompressed) file and given a right header
// and checksum, so that the fuzzer spends its time in the fields, not in the sum.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_state.h"
#include "fuzz_host.h"
#include "replay/bytes.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/session.h"

namespace {

using namespace orvel;

constexpr uint32_t kTicks = 300;
constexpr char kMagic[8] = {'O', 'R', 'V', 'E', 'L', 'R', 'E', 'P'};

// The pack's data files, linked into the fuzzer's scratch folder once: the game
// reads them by bare name there (restarting and leaving a level read the pack).
void LinkPack() {
    static bool linked = false;
    if (linked) return;
    linked = true;
    for (const char* name : {"orvel.001", "orvel.002", "orvel.003", "orvel.xm"}) {
        std::error_code ignored;
        std::filesystem::create_symlink(std::filesystem::path(ORVEL_DATA_DIR) / name, name, ignored);
    }
}

std::vector<uint8_t> StoredFile(const uint8_t* body, size_t size) {
    ByteSink out;
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic));
    out.Int(kReplayFormatVersion);
    out.Int(uint8_t{0});
    out.Int(static_cast<uint32_t>(size));
    out.Int(Crc32({body, size}));
    out.Bytes({body, size});
    return std::move(out.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LinkPack();
    bool file = size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
    std::vector<uint8_t> bytes = file ? std::vector<uint8_t>(data, data + size) : StoredFile(data, size);
    DecodedReplay decoded = DecodeReplay(bytes);
    if (!decoded.replay) return 0;
    const Replay& replay = *decoded.replay;

    fuzz::FuzzHost host;
    // 1. A short run is verified whole, as orvel-replay does (the level's hash is
    //    taken as right: the fuzzer could not forge it).
    if (replay.Ticks() <= kTicks) {
        VerifyReplay(host, replay, replay.levelHash);
        return 0;
    }
    // 2. A long one is played for its first ticks.
    auto state = std::make_unique<GameState>();
    ReplaySession session;
    state->host = &host;
    state->replay = &session;
    if (!BeginPlayback(*state, replay, LoadMode::Whole).empty()) return 0;
    for (uint32_t tick = 0; tick < kTicks && PlaybackStep(*state); ++tick) {
    }
    return 0;
}
