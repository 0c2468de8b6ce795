// Program entry: the command line and the folders, SDL video, the window and the
// game's main window object, then start-up, the event loop and shut-down.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/folders.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/settings.h"
#include "replay/playback.h"
#include "app/try_level.h"
#include "sdl/sdl_host.h"
#include "sdl/sdl_present.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What the folder lookup needs from this process and its environment.
orvel::FolderSources GatherFolderSources(const orvel::Options& options) {
    orvel::FolderSources s;
    s.DirOption = options.Dir;
    s.DataOption = options.Data;
    s.DataVariable = Environment("ORVEL_DATA");
    std::error_code error;
    s.Executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    s.InstalledData = ORVEL_INSTALLED_DATA;
    s.Home = Environment("HOME");
    if (s.Home.empty())
        if (const passwd* entry = getpwuid(getuid())) s.Home = entry->pw_dir ? entry->pw_dir : "";
    s.ConfigHome = Environment("XDG_CONFIG_HOME");
    s.DataHome = Environment("XDG_DATA_HOME");
    return s;
}

// The command line's answer without starting the game: a status to exit with.
std::optional<int> AnswerCommandLine(const orvel::Options& options, const std::optional<orvel::Folders>& folders) {
    if (options.Help) {
        std::fputs(orvel::HelpText(ORVEL_INSTALLED_DATA, folders).c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        SDL_version sdl;
        SDL_GetVersion(&sdl);
        std::vector<std::string> details = {"SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) +
                                            "." + std::to_string(sdl.patch)};
        if (folders)
            details.push_back(std::string("presenting ") +
                              orvel::PresentationName(orvel::ChoosePresentation(orvel::ReadRendererSetting(*folders))));
        std::fputs(orvel::VersionText(ORVEL_VERSION, details).c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // 1. The command line and the folders.
    std::string problem;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::optional<orvel::Options> options = orvel::ParseOptions(args, problem);
    if (!options) {
        std::fprintf(stderr, "orvel: %s\n%s", problem.c_str(), orvel::UsageText().c_str());
        return 2;
    }
    std::optional<orvel::Folders> folders = orvel::FindFolders(GatherFolderSources(*options), problem);
    if (std::optional<int> status = AnswerCommandLine(*options, folders)) return *status;
    if (!folders) {
        std::fprintf(stderr, "orvel: %s\n", problem.c_str());
        return 1;
    }
    // 2. SDL video.
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_APP_NAME, "ORVEL");
    // A small window should not switch the desktop's compositing off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Audio is opened later by the audio back end, on the device the settings name.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orvel: cannot start SDL video (is there a display?): %s\n", SDL_GetError());
        return 1;
    }
    // With no display at all SDL falls back to a window nobody can see or close;
    // that is only wanted when asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "orvel: no display found (DISPLAY or WAYLAND_DISPLAY is not set or not reachable)\n");
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        std::string error;
        int32_t scale = options->Scale.value_or(orvel::ScaleSetting(*folders));
        std::unique_ptr<orvel::SdlHost> host = orvel::SdlHost::Create(scale, *folders, error);
        if (host) {
            // 3. The game, with this run's folders and display.
            auto frmMain = std::make_unique<orvel::TfrmMain>(*host);
            frmMain->State.folders = *folders;
            frmMain->State.FullScreenOption = options->FullScreen;
            if (options->Captions) frmMain->State.Captions = 1;
            host->RunHandler([&] { frmMain->FormCreate(); });
            if (!options->Level.empty())
                host->RunHandler([&] { orvel::StartTryLevel(frmMain->State, options->Level); });
            std::string watchError = options->Replay.empty() ? "" : orvel::WatchReplayFile(frmMain->State, options->Replay);
            if (watchError.empty())
                host->Run(*frmMain);
            else
                std::fprintf(stderr, "orvel: %s: %s\n", options->Replay.c_str(), watchError.c_str());
            status = watchError.empty() ? 0 : 1;
            host->RunHandler([&] { frmMain->FormClose(); });
        } else {
            std::fprintf(stderr, "orvel: %s\n", error.c_str());
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}
