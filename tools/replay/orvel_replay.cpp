// orvel-replay: the header of a replay file, and its headless verification.
//
//   orvel-replay info FILE
//   orvel-replay verify [--dir DIR] FILE
//
// verify re-plays the attempt with the game directory DIR (default: the current
// directory) and exits 0 when the recorded end is reproduced, 1 when the run goes
// another way, 2 when the file (or the level it names) cannot be read.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "host/headless_host.h"
#include "replay/playback.h"
#include "replay/replay_folder.h"

namespace orvel {
namespace {

int Usage(std::ostream& out, int status) {
    out << "usage: orvel-replay info FILE\n"
           "       orvel-replay verify [--dir DIR] FILE\n";
    return status;
}

std::string LevelIdentity(const Replay& r) {
    return r.levelNumber > 15 ? r.levelName : std::to_string(r.levelNumber);
}

int Info(const Replay& r) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08X", r.levelHash);
    std::cout << "format=" << kReplayFormatVersion << "\nlevel=" << LevelIdentity(r) << "\nlevel_hash=" << hash
              << "\nspeed=" << int{r.speedIndex} << "\ninterval=" << r.intervalMs << "\nstart=" << (r.resumed ? "resumed" : "level")
              << "\nassisted=" << (r.assisted ? 1 : 0) << "\nticks=" << r.Ticks() << "\nkeys=" << r.Keys()
              << "\nresult=" << RunResultName(r.result) << "\nscore=" << r.score << '\n';
    return 0;
}

int Verify(const Replay& r, const std::string& dir) {
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::cerr << "orvel-replay: cannot enter directory " << dir << '\n';
        return 2;
    }
    HeadlessHost host;
    uint32_t hash = CurrentLevelHash(host, r);
    if (hash == 0) {
        std::cerr << "orvel-replay: cannot read level " << LevelIdentity(r) << " in " << dir << '\n';
        return 2;
    }
    VerifyOutcome out = VerifyReplay(host, r, hash);
    std::cout << "level=" << LevelIdentity(r) << "\nticks=" << out.ticks << "\nresult=" << RunResultName(out.result)
              << "\nscore=" << out.score << '\n';
    if (out.status != 0) std::cerr << "orvel-replay: " << out.message << '\n';
    return out.status;
}

int Main(int argc, char** argv) {
    std::string command, file, dir = ".";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") return Usage(std::cout, 0);
        if (arg == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (command.empty())
            command = arg;
        else if (file.empty())
            file = arg;
        else
            return Usage(std::cerr, 2);
    }
    if ((command != "info" && command != "verify") || file.empty()) return Usage(std::cerr, 2);
    // The file is named relative to where orvel-replay was started, not to DIR.
    LoadedReplay loaded = LoadReplayFile(file);
    if (!loaded.replay) {
        std::cerr << "orvel-replay: " << file << ": " << loaded.error << '\n';
        return 2;
    }
    return command == "info" ? Info(*loaded.replay) : Verify(*loaded.replay, dir);
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) { return orvel::Main(argc, argv); }
