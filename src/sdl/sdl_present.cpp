#include "sdl/sdl_present.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/ini.h"
#include "app/settings.h"
#include "gfx/enlarge.h"

namespace orvel {

namespace {

constexpr uint32_t kGlRenderer = 0x1F01;  // GL_RENDERER of glGetString

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A GPU the program may use: a DRM render node it can open for drawing.
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

bool OpenGlForcedOntoCpu() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return value && *value && std::strcmp(value, "0") != 0;
}

// Mesa's drivers that draw on the CPU name themselves so in GL_RENDERER.
bool DrawsOnCpu(SDL_Renderer* renderer, std::string& what) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    what = info.name;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(uint32_t);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    what += std::string(" on ") + reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SWR"})
        if (what.find(cpu) != std::string::npos) return true;
    return false;
}

// The frame enlarged by us into the window's own pixels; only changed rows are sent.
class SurfacePresenter : public Presenter {
public:
    SurfacePresenter(SDL_Window* window, std::string note) : window_(window), note_(std::move(note)) {}

    // False when the window has no 32-bit surface to draw into.
    bool Open() {
        // Otherwise SDL would back the surface with an OpenGL texture of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        return surface && surface->format->BytesPerPixel == 4;
    }

    void Show(const GameState& state) override {
        frame_ = state.FrameBuffer;
        palette_ = state.Palette;
        shown_ = true;
        Paint(false);
    }

    void Redraw() override { Paint(true); }
    Presentation Kind() const override { return Presentation::Surface; }
    std::string Describe() const override {
        return std::string(PresentationName(Presentation::Surface)) + (note_.empty() ? "" : "; " + note_);
    }

private:
    // Draws the changed rows (all of them when `whole` or the surface is new) and
    // sends them to the window.
    void Paint(bool whole) {
        // 1. The surface, new after every change of the window's size.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->format->BytesPerPixel != 4) return;
        if (surface != surface_ || surface->w != width_ || surface->h != height_) {
            surface_ = surface;
            width_ = surface->w;
            height_ = surface->h;
            whole = true;
        }
        if (whole) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            enlarger_.Forget();
        }
        // 2. The frame, centred at the largest whole scale.
        int32_t scale = WholeScale(surface->w, surface->h);
        int32_t left = (surface->w - kScreenWidth * scale) / 2, top = (surface->h - kScreenHeight * scale) / 2;
        std::vector<RowRun> runs;
        if (shown_ && SDL_LockSurface(surface) == 0) {
            EnlargeTarget target{static_cast<uint8_t*>(surface->pixels) + top * surface->pitch + left * 4,
                                 surface->pitch, scale};
            runs = enlarger_.Draw(frame_, Colours(surface->format), target);
            SDL_UnlockSurface(surface);
        }
        // 3. To the window.
        if (whole) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        if (runs.empty()) return;
        std::vector<SDL_Rect> rects;
        for (const RowRun& run : runs)
            rects.push_back(SDL_Rect{left, top + run.first * scale, kScreenWidth * scale, (run.last - run.first) * scale});
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    PixelColours Colours(const SDL_PixelFormat* format) const {
        if (format->format == SDL_PIXELFORMAT_RGB888 || format->format == SDL_PIXELFORMAT_ARGB8888)
            return ArgbColours(palette_);
        PixelColours colours{};
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = SDL_MapRGB(format, palette_[i].r, palette_[i].g, palette_[i].b);
        return colours;
    }

    SDL_Window* window_;
    std::string note_;                // why not the renderer, when it was tried
    SDL_Surface* surface_ = nullptr;  // as last drawn into
    int width_ = 0, height_ = 0;
    FrameEnlarger enlarger_;
    std::array<uint8_t, kScreenWidth * kScreenHeight> frame_{};
    std::array<Rgb, 256> palette_{};
    bool shown_ = false;
};

// The frame as a texture that the renderer enlarges by whole factors, without smoothing.
class RendererPresenter : public Presenter {
public:
    RendererPresenter(SDL_Renderer* renderer, std::string what) : renderer_(renderer), what_(std::move(what)) {}
    ~RendererPresenter() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    bool Open(std::string& error) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        if (!texture_) {
            error = std::string("cannot create the frame texture: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        return true;
    }

    void Show(const GameState& state) override {
        PixelColours argb = ArgbColours(state.Palette);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < kScreenHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
            const uint8_t* source = state.FrameBuffer.data() + y * kScreenWidth;
            for (int x = 0; x < kScreenWidth; ++x) row[x] = argb[source[x]];
        }
        SDL_UnlockTexture(texture_);
        Redraw();
    }

    void Redraw() override {
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    Presentation Kind() const override { return Presentation::Renderer; }
    std::string Describe() const override { return "accelerated (SDL renderer " + what_ + ")"; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::string what_;
};

std::unique_ptr<Presenter> MakeSurface(SDL_Window* window, const std::string& note, std::string& error) {
    auto surface = std::make_unique<SurfacePresenter>(window, note);
    if (surface->Open()) return surface;
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
}

}  // namespace

RendererSetting ReadRendererSetting(const Folders& folders) {
    IniFile ini = ReadSettingsFile(folders);
    std::string value = IniValue(ini, "General", "Renderer").value_or("auto");
    if (SameText(value, "software")) return RendererSetting::Software;
    if (SameText(value, "accelerated")) return RendererSetting::Accelerated;
    return RendererSetting::Auto;
}

Presentation ChoosePresentation(RendererSetting setting) {
    switch (setting) {
    case RendererSetting::Software: return Presentation::Surface;
    case RendererSetting::Accelerated: return Presentation::Renderer;
    case RendererSetting::Auto: break;
    }
    return HasRenderNode() && !OpenGlForcedOntoCpu() ? Presentation::Renderer : Presentation::Surface;
}

const char* PresentationName(Presentation presentation) {
    return presentation == Presentation::Surface ? "software (window surface)" : "accelerated (SDL renderer)";
}

std::unique_ptr<Presenter> Presenter::Create(SDL_Window* window, RendererSetting setting, std::string& error) {
    // 1. The window surface when chosen. Where the display has none to draw into
    //    (SDL 2 on Wayland or KMS/DRM), the renderer takes over.
    const bool surfaceTried = ChoosePresentation(setting) == Presentation::Surface;
    if (surfaceTried) {
        if (auto surface = MakeSurface(window, "", error)) return surface;
    }
    // 2. A renderer: accelerated when there is one, else SDL's software one.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        if (setting == RendererSetting::Auto && !surfaceTried) return MakeSurface(window, "no renderer", error);
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    // 3. Auto's guess was wrong when the renderer draws on the CPU after all.
    std::string what;
    if (DrawsOnCpu(renderer, what) && setting == RendererSetting::Auto && !surfaceTried) {
        SDL_DestroyRenderer(renderer);
        return MakeSurface(window, "the renderer " + what + " draws on the CPU", error);
    }
    if (surfaceTried) what += "; the window has no surface to draw into";
    auto presenter = std::make_unique<RendererPresenter>(renderer, what);
    if (!presenter->Open(error)) return nullptr;
    error.clear();
    return presenter;
}

}  // namespace orvel
