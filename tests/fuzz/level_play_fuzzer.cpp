// libFuzzer harness: any bytes as a user level file (fuzz.map), played from its
// start for a few hundred ticks with keys the fuzzer chooses. The input is the
// level record followed by key bytes: the loader reads the record's fields and
// the bytes after them (after the end of the record as ParseLevelRecord sees it)
// drive the play. The game must neither crash, nor hang, nor overstep memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "data/level_record.h"
#include "fuzz_host.h"

namespace {

using namespace orvel;

constexpr int kTicks = 300;
constexpr size_t kMaxKeys = 96;

// The keys of play and of the screens play may lead to.
constexpr uint16_t kKeys[32] = {37, 38, 39, 40, 37, 38, 39, 40, 32, 13, 27, 80, 66, 8, 19, 36,
                                35, 33, 34, 48, 49, 50, 65, 83, 90, 112, 113, 116, 122, 188, 46, 9};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile("fuzz.map", data, size);
    ParsedRecord parsed = ParseLevelRecord({data, size});
    size_t keysAt = parsed.Truncated ? size : std::min(parsed.End, size);

    fuzz::FuzzHost host;
    auto window = std::make_unique<TfrmMain>(host);
    GameState& s = window->State;
    window->FormCreate();
    s.LevelNumber = 16;
    s.UserLevelName = "fuzz.map";
    s.Health = 0;
    SetScreen(s, ScreenId::Play);

    // Each key byte: a key (low 5 bits) with Shift/Alt/Ctrl, then 1..4 ticks.
    size_t k = keysAt;
    for (int tick = 0; tick < kTicks && !host.closeRequested;) {
        if (k < size && k - keysAt < kMaxKeys) {
            uint8_t b = data[k++];
            uint16_t key = kKeys[b & 31];
            window->FormKeyDown(key, static_cast<uint8_t>((b >> 5) & 1));
            for (int n = 1 + (b >> 6); n > 0 && tick < kTicks; --n, ++tick)
                if (host.Tick()) window->TimerTimer();
        } else {
            ++tick;
            if (host.Tick()) window->TimerTimer();
        }
    }
    return 0;
}
