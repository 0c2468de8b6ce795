// The page's program: the folders in the browser's file system (the game data
// packed with the page, the player's files kept in IndexedDB, both mounted by the
// page before this runs), the host and the game, then the loop on the browser's
// animation frames. main returns at once; the game lives as long as the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/folders.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/try_level.h"
#include "web/web_host.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kPlayerFolder = "/player";
// A level opened from a link (#level=...) is written here by the page.
constexpr const char* kLinkedLevel = "/tmp/linked.map";

orvel::WebHost* Host = nullptr;

// A player's first visit starts from the settings a new game directory has.
void FirstSettings() {
    std::error_code ec;
    auto mine = std::filesystem::path(kPlayerFolder) / "orvel.ini";
    if (!std::filesystem::exists(mine, ec))
        std::filesystem::copy_file(std::filesystem::path(kDataFolder) / "orvel.ini", mine, ec);
}

}  // namespace

// Calls of the page (index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void orvel_step_ticks(int32_t ticks) { Host->StepTicks(ticks); }
EMSCRIPTEN_KEEPALIVE void orvel_step_wait(int32_t ms) { Host->StepWait(ms); }
EMSCRIPTEN_KEEPALIVE void orvel_full_screen_left() { Host->FullScreenLeft(); }
// The page's full-screen button: what Alt+Enter does.
EMSCRIPTEN_KEEPALIVE void orvel_toggle_full_screen() {
    if (Host->Form()) Host->RunHandler([] { orvel::ToggleFullScreen(Host->Form()->State); });
}
// Before the page is hidden or left: the settings as closing the game saves them.
EMSCRIPTEN_KEEPALIVE void orvel_save_settings() {
    if (Host->Form()) Host->RunHandler([] { orvel::SaveSettings(Host->Form()->State); });
}
// The screen shown (0 play, 1 main menu, 2 title, ...), for the page and its tests.
EMSCRIPTEN_KEEPALIVE int32_t orvel_screen() { return Host->Form() ? Host->Form()->State.Screen : -1; }
// The file of the user level being played or introduced (LevelNumber above 15),
// written to `out` (at most `size` bytes with its end); its length, 0 when the
// level is one of the pack's (the share button's cue).
EMSCRIPTEN_KEEPALIVE int32_t orvel_user_level_file(char* out, int32_t size) {
    orvel::TfrmMain* form = Host->Form();
    if (!form || size <= 0 || form->State.LevelNumber < 16 || form->State.UserLevelName.empty()) return 0;
    std::string path = orvel::UserLevelFile(form->State, form->State.UserLevelName);
    if (path.size() >= static_cast<size_t>(size)) return 0;
    std::snprintf(out, static_cast<size_t>(size), "%s", path.c_str());
    return static_cast<int32_t>(path.size());
}
}

int main() {
    bool stepped = EM_ASM_INT({ return orvel.steppedClock ? 1 : 0; }) != 0;
    static auto host = std::make_unique<orvel::WebHost>(stepped);
    Host = host.get();
    static auto form = std::make_unique<orvel::TfrmMain>(*host);
    form->State.folders.Data = kDataFolder;
    form->State.folders.Settings = kPlayerFolder;
    form->State.folders.Player = kPlayerFolder;
    FirstSettings();
    host->Start(*form);
    std::error_code ec;
    if (std::filesystem::exists(kLinkedLevel, ec))
        host->RunHandler([] { orvel::StartTryLevel(form->State, kLinkedLevel); });
    host->Run();
    return 0;
}
