// Program entry: SDL video, the window and the game's main window object, then
// start-up, the event loop and shut-down.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/try_level.h"
#include "sdl/sdl_host.h"

int main(int argc, char** argv) {
    // --level FILE: a designer's level played at once (F5 reads it again).
    std::string levelFile;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--level") == 0) levelFile = argv[i + 1];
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
        std::unique_ptr<orvel::SdlHost> host = orvel::SdlHost::Create(error);
        if (host) {
            auto frmMain = std::make_unique<orvel::TfrmMain>(*host);
            host->RunHandler([&] { frmMain->FormCreate(); });
            if (!levelFile.empty()) host->RunHandler([&] { orvel::StartTryLevel(frmMain->State, levelFile); });
            host->Run(*frmMain);
            host->RunHandler([&] { frmMain->FormClose(); });
        } else {
            std::fprintf(stderr, "orvel: %s\n", error.c_str());
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}
