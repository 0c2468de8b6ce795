#include "app/try_level.h"

#include <filesystem>
#include <string_view>

#include "app/files.h"
#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "data/level_check.h"
#include "data/level_source.h"
#include "host/host.h"
#include "ui/keyboard.h"

namespace orvel {

namespace {

constexpr size_t kMaxLevelFile = 1 << 20;  // far above any level source or record
constexpr size_t kMaxShownErrors = 12;     // a message box taller than this helps nobody
constexpr uint16_t kF5 = 116;

std::string Where(const Diagnostic& d) {
    std::string at;
    if (d.Line > 0) at += std::to_string(d.Line) + ":";
    if (d.Line > 0 && d.Column > 0) at += std::to_string(d.Column) + ":";
    return at.empty() ? at : at + " ";
}

void ShowErrors(GameState& state, const std::string& path, const std::vector<std::string>& errors) {
    std::string text = path + ":";
    for (size_t i = 0; i < errors.size() && i < kMaxShownErrors; ++i) text += "\n" + errors[i];
    if (errors.size() > kMaxShownErrors)
        text += "\n... and " + std::to_string(errors.size() - kMaxShownErrors) + " more (orvel-level check lists them)";
    state.host->MessageBox(kApplicationTitle, text);
}

}  // namespace

LevelFile ReadLevelFile(const std::string& path) {
    LevelFile file;
    auto bytes = ReadFileBytes(path, 0, kMaxLevelFile + 1);
    if (!bytes || bytes->size() > kMaxLevelFile) {
        file.Errors.push_back(bytes ? "too large to be a level file" : "cannot be read");
        return file;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // 1. A source is assembled; its errors end the reading, as in orvel-level.
    std::optional<SourcePositions> where;
    LevelRecord record;
    if (LooksLikeLevelSource(text)) {
        ParsedSource parsed = ParseLevelSource(text);
        for (const Diagnostic& d : parsed.Errors) file.Errors.push_back(Where(d) + d.Message);
        if (!file.Errors.empty()) return file;
        record = std::move(parsed.Record);
        where = std::move(parsed.Where);
    } else {
        record = ParseLevelRecord(*bytes).Record;
    }
    // 2. The checks' errors (not their warnings): a broken level is not played.
    for (const Diagnostic& d : CheckLevel(record, where ? &*where : nullptr))
        if (!d.Warning) file.Errors.push_back(Where(d) + d.Message);
    if (file.Errors.empty()) file.Record = std::move(record);
    return file;
}

std::string TryLevelName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    return name.substr(0, 32);
}

bool PlayingTryLevel(const GameState& state) {
    return !state.TryLevelPath.empty() && state.LevelNumber >= kPackLevels &&
           state.UserLevelName == TryLevelName(state.TryLevelPath);
}

bool StartTryLevel(GameState& state, const std::string& path) {
    // 1. Remembered even when broken: F5 tries again after the edit.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    state.TryLevelPath = error ? path : absolute.string();
    LevelFile file = ReadLevelFile(state.TryLevelPath);
    if (!file.Record) {
        ShowErrors(state, path, file.Errors);
        return false;
    }
    // 2. The level as a user level of that name, loaded afresh on entering play
    //    the way the level intro hands over to it.
    state.LevelNumber = kPackLevels;
    state.UserLevelName = TryLevelName(state.TryLevelPath);
    state.Health = 0;
    state.Screen = ScreenId::LevelIntro;
    SetScreen(state, ScreenId::Play);
    return true;
}

bool TryLevelKey(GameState& state, uint16_t key) {
    if (state.TryLevelPath.empty()) return false;
    if (key == kF5) {
        StartTryLevel(state, state.TryLevelPath);
        return true;
    }
    bool playing = state.Screen == ScreenId::Play && PlayingTryLevel(state);
    if (key == Vk::Escape && playing && state.PauseState == 0 && !(state.GameFlags & Flag::LevelDone)) {
        SetScreen(state, ScreenId::MainMenu);
        return true;
    }
    return false;
}

}  // namespace orvel
