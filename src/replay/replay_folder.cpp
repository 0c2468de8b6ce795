/*
 * Maps replays to files in the player's replays folder and reads them back. The latest attempt and
 * the runs kept beside high-score entries are written through SavePlayerFile; SaveReplayFile
 * writes to any path after making its folder. KeepRunAtRank keeps one file per table place and
 * shifts the files down when a score enters.
 */
#include "replay/replay_folder.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/files.h"
#include "app/folders.h"
#include "app/game_state.h"

namespace orvel {

namespace {
// Limits how many bytes LoadReplayFile reads from a file.
constexpr size_t kMaxReplayFile = 64u << 20;

bool SaveInPlayersFolder(GameState& state, const std::string& path, const Replay& replay) {
    std::vector<uint8_t> bytes = EncodeReplay(replay);
    return SavePlayerFile(state, path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
}  // namespace

std::string ReplayFolder(const GameState& state) { return PlayerFile(state, "replays"); }

std::string LastReplayPath(const GameState& state) { return ReplayFolder(state) + "/last.orvrep"; }

// Slashes, backslashes and control characters become '_', and so does a leading dot: "../x" at
// rank 3 turns into "_._x_3.orvrep" inside the folder.
std::string KeptReplayPath(const GameState& state, const std::string& key, int32_t rank) {
    // A table key is a level's file name; it must not lead out of the folder.
    std::string name = key;
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return ReplayFolder(state) + "/" + name + "_" + std::to_string(rank) + ".orvrep";
}

bool SaveReplayFile(const Replay& replay, const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be made shows up as a failed write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, EncodeReplay(replay));
}

bool SaveLastReplay(GameState& state, const Replay& replay) {
    return SaveInPlayersFolder(state, LastReplayPath(state), replay);
}

// Ranks outside 0..9 do nothing. Place 9 is removed first and the renames run from 8 down to
// `rank`, so each target name is already free; running upward would overwrite the next run. Errors
// from remove and rename are ignored.
void KeepRunAtRank(GameState& state, const std::string& key, int32_t rank, const Replay& replay) {
    if (rank < 0 || rank > 9) return;
    std::error_code ec;
    std::filesystem::remove(KeptReplayPath(state, key, 9), ec);
    for (int32_t r = 8; r >= rank; --r) {
        if (std::filesystem::exists(KeptReplayPath(state, key, r), ec))
            std::filesystem::rename(KeptReplayPath(state, key, r), KeptReplayPath(state, key, r + 1), ec);
    }
    SaveInPlayersFolder(state, KeptReplayPath(state, key, rank), replay);
}

// A read failure names the path; otherwise the decoder's replay or error is passed on unchanged.
LoadedReplay LoadReplayFile(const std::string& path) {
    auto bytes = ReadFileBytes(path, 0, kMaxReplayFile);
    if (!bytes) return {std::nullopt, "cannot read " + path};
    DecodedReplay decoded = DecodeReplay(*bytes);
    return {std::move(decoded.replay), decoded.error};
}

}  // namespace orvel
