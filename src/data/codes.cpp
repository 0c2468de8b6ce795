#include "data/codes.h"

#include <vector>

#include "app/clock.h"
#include "app/files.h"
#include "app/folders.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/level_record.h"

namespace orvel {

std::string CodeText(int32_t value) {
    std::string code;
    for (int i = 0; i < 4; ++i) {
        int32_t d = value % 36;
        value /= 36;
        code += static_cast<char>(d < 26 ? 'A' + d : '0' + d - 26);
    }
    return code;
}

int32_t CodeValue(const std::string& code) {
    if (code.size() != 4) return 0;
    int32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        int32_t c = static_cast<uint8_t>(code[i]);
        value = value * 36 + (c <= '9' ? c - '0' + 26 : c - 'A');
    }
    return value;
}

int32_t TypedCodeValue(GameState& state) { return CodeValue(state.EntryText); }

int32_t SetCodeText(GameState& state, int32_t value) {
    state.EntryText = CodeText(value);
    return -1;
}

namespace {

constexpr size_t kMaxFileName = 32;  // what UserLevelName can hold

// A user level's name is the key of its high scores, a name=value line of
// orvel.hs: a name with "=" (or a line break) in it could never be found again,
// so every score would rank first and the file would grow with each one.
bool CanKeyScores(const std::string& name) {
    for (unsigned char c : name)
        if (c == '=' || c < 0x20) return false;
    return true;
}

// The *.map files of the data folder and the player's folder, by name so that
// every run examines them in the same order. Names too long for UserLevelName
// could never be loaded and take no part, nor do names that cannot key a
// high-score table.
std::vector<std::string> UserLevelFiles(const GameState& state) {
    std::vector<std::string> names = UserLevelNames(state, kMaxFileName);
    std::erase_if(names, [](const std::string& name) { return !CanKeyScores(name); });
    return names;
}

}  // namespace

int32_t FindUserLevel(GameState& state) {
    // 1. No *.map file at all: nothing to search.
    std::vector<std::string> files = UserLevelFiles(state);
    if (files.empty()) return -1;
    // 2. The typed code waits in UserLevelName while EntryText takes each file's code.
    std::string levelName = state.UserLevelName;
    state.UserLevelName = state.EntryText;
    uint8_t level = state.LevelNumber;
    state.LevelNumber = 16;
    int32_t result = -1;
    // 3. A file that cannot be read up to its code has no code and is passed over.
    for (const std::string& name : files) {
        auto bytes = ReadFileBytes(UserLevelFile(state, name), 0, kTitleOffset);
        if (!bytes || bytes->size() < kTitleOffset) continue;
        SetCodeText(state, static_cast<int32_t>(ByteReader(std::span(*bytes).subspan(kCodeOffset)).U24()));
        if (state.EntryText == state.UserLevelName) {
            state.UserLevelName = name;
            result = 1;
            break;
        }
    }
    // 4. LevelNumber back as it was; after a failed search UserLevelName too, so
    // that a wrong code changes nothing else (START GAME still finds its level,
    // a score is still filed under it).
    state.LevelNumber = level;
    if (result != 1) state.UserLevelName = levelName;
    return result;
}

void ResolveTypedCode(GameState& state) {
    // 1-2. Pack levels first, the higher level winning a shared value.
    int32_t value = TypedCodeValue(state);
    for (int k = kPackLevels - 1; k >= 0; --k) {
        if (state.LevelCodes[k] != value) continue;
        state.LevelNumber = static_cast<uint8_t>(k);
        state.UserLevelName = "level" + std::to_string(k);
        SetScreen(state, ScreenId::LevelIntro);
        return;
    }
    // 3. Then the user level files.
    if (FindUserLevel(state) == 1) {
        state.LevelNumber = 16;
        SetScreen(state, ScreenId::LevelIntro);
        return;
    }
    // 4. A wrong code: the message for a while, the sound, an empty entry.
    state.CountdownTimers[Slot::Message] = MsToTicks(state, 4500) / 4;
    PlaySample(state, 48, kDefaultVolume);
    state.EntryText.clear();
}

}  // namespace orvel
