// Both ways of presenting show exactly the headless frame (the frame buffer
// through the palette), enlarged by whole factors, centred, with black around it.
// SDL's dummy video driver gives a window whose pixels can be read back.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "app/screens.h"
#include "gfx/framebuffer.h"
#include "host/headless_host.h"
#include "sdl/sdl_present.h"
#include "ui/menu.h"

namespace orvel {
namespace {

class Present : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        s.host = &host;
        InitPalette(s);
        s.Screen = ScreenId::MainMenu;
        s.LevelNumber = 1;
        DrawMenuScreen(s);
    }

    // Every window pixel against the headless frame.
    void ExpectWindowShowsFrame(SDL_Window* window, int32_t scale, const char* when) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        int32_t left = (surface->w - kScreenWidth * scale) / 2, top = (surface->h - kScreenHeight * scale) / 2;
        ASSERT_EQ(SDL_LockSurface(surface), 0);
        for (int32_t y = 0; y < surface->h; ++y)
            for (int32_t x = 0; x < surface->w; ++x) {
                int32_t fx = x - left, fy = y - top;
                Rgb want{};
                if (fx >= 0 && fy >= 0 && fx < kScreenWidth * scale && fy < kScreenHeight * scale)
                    want = s.Palette[s.FrameBuffer[fy / scale * kScreenWidth + fx / scale]];
                uint32_t pixel = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
                Rgb got{};
                SDL_GetRGB(pixel, surface->format, &got.r, &got.g, &got.b);
                if (got != want) {
                    SDL_UnlockSurface(surface);
                    FAIL() << when << ": window pixel " << x << "," << y << " is " << int{got.r} << "," << int{got.g}
                           << "," << int{got.b} << ", the frame's " << int{want.r} << "," << int{want.g} << ","
                           << int{want.b};
                }
            }
        SDL_UnlockSurface(surface);
    }

    HeadlessHost host;
    GameState s;
};

TEST_F(Present, EachWayShowsTheHeadlessFrame) {
    for (RendererSetting setting : {RendererSetting::Software, RendererSetting::Accelerated}) {
        for (int32_t scale : {1, 3}) {
            SCOPED_TRACE(std::string(PresentationName(ChoosePresentation(setting))) + " at scale " +
                         std::to_string(scale));
            SetUp();
            SDL_Window* window = SDL_CreateWindow("ORVEL", 0, 0, kScreenWidth * scale, kScreenHeight * scale,
                                                  SDL_WINDOW_BORDERLESS);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            std::string error;
            auto presenter = Presenter::Create(window, setting, error);
            ASSERT_NE(presenter, nullptr) << error;
            EXPECT_EQ(presenter->Kind(), ChoosePresentation(setting));
            // 1. The first frame; the next one, where only the noise border changed;
            //    one a step into a fade, where every colour changed.
            presenter->Show(s);
            ExpectWindowShowsFrame(window, scale, "first frame");
            DrawMenuScreen(s);
            presenter->Show(s);
            ExpectWindowShowsFrame(window, scale, "next frame");
            s.FadeState = 0x0190;  // fading out, one tick a step, half way
            FadeStep(s);
            presenter->Show(s);
            ExpectWindowShowsFrame(window, scale, "fading frame");
            // 2. A larger window (as in full screen): centred with black around it.
            SDL_SetWindowSize(window, kScreenWidth * scale + 100, kScreenHeight * scale + 61);
            presenter->Redraw();
            ExpectWindowShowsFrame(window, scale, "larger window");
            presenter.reset();
            SDL_DestroyWindow(window);
        }
    }
}

}  // namespace
}  // namespace orvel
