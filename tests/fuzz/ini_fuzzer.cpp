// libFuzzer harness: any bytes as orvel.ini, read at start-up and written back at
// shut-down. Reading and writing again must give the same file: a save keeps
// what it does not know and does not drift.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "app/game_state.h"
#include "app/settings.h"
#include "fuzz_host.h"

namespace {
std::string Slurp(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvel;
    fuzz::WriteFile(kSettingsFile, data, size);
    fuzz::FuzzHost host;
    GameState state;
    state.host = &host;
    LoadSettings(state);
    SaveSettings(state);
    std::string once = Slurp(kSettingsFile);
    GameState again;
    again.host = &host;
    LoadSettings(again);
    SaveSettings(again);
    if (Slurp(kSettingsFile) != once) __builtin_trap();
    return 0;
}
