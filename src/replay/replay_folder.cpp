#include "replay/replay_folder.h"

#include <filesystem>
#include <system_error>

#include "app/files.h"

namespace orvel {

namespace {
constexpr size_t kMaxReplayFile = 64u << 20;
}

// The player's folder is the current directory for now.
std::string ReplayFolder() { return "replays"; }

std::string LastReplayPath() { return ReplayFolder() + "/last.orvrep"; }

std::string KeptReplayPath(const std::string& key, int32_t rank) {
    // A table key is a level's file name; it must not lead out of the folder.
    std::string name = key;
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return ReplayFolder() + "/" + name + "_" + std::to_string(rank) + ".orvrep";
}

bool SaveReplayFile(const Replay& replay, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, EncodeReplay(replay));
}

bool SaveLastReplay(const Replay& replay) { return SaveReplayFile(replay, LastReplayPath()); }

void KeepRunAtRank(const std::string& key, int32_t rank, const Replay& replay) {
    if (rank < 0 || rank > 9) return;
    std::error_code ec;
    std::filesystem::remove(KeptReplayPath(key, 9), ec);
    for (int32_t r = 8; r >= rank; --r) {
        if (std::filesystem::exists(KeptReplayPath(key, r), ec))
            std::filesystem::rename(KeptReplayPath(key, r), KeptReplayPath(key, r + 1), ec);
    }
    SaveReplayFile(replay, KeptReplayPath(key, rank));
}

LoadedReplay LoadReplayFile(const std::string& path) {
    auto bytes = ReadFileBytes(path, 0, kMaxReplayFile);
    if (!bytes) return {std::nullopt, "cannot read " + path};
    DecodedReplay decoded = DecodeReplay(*bytes);
    return {std::move(decoded.replay), decoded.error};
}

}  // namespace orvel
