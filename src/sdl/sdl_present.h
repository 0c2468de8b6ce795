// How the frame reaches the window. Two ways, chosen once at start:
// - the window surface: our own whole-number enlargement through the palette,
//   sending only the rows that changed (no OpenGL: light where drawing runs on the CPU);
// - an SDL renderer with a texture the GPU enlarges (where a GPU is).
// Both show the same pixels: the frame at the largest whole scale that fits the
// window, centred, with black around it.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "app/folders.h"
#include "app/game_state.h"

namespace orvel {

enum class Presentation { Surface, Renderer };
enum class RendererSetting { Auto, Software, Accelerated };

// [General] Renderer of the settings of `folders`: auto, software or accelerated
// (any case); missing or anything else is auto.
RendererSetting ReadRendererSetting(const Folders& folders);

// The way `setting` and the machine ask for: auto takes the renderer where a GPU
// render node can be opened and OpenGL is not forced onto the CPU
// (LIBGL_ALWAYS_SOFTWARE), the window surface otherwise. Needs no window, so
// `--version` can report PresentationName(ChoosePresentation(ReadRendererSetting(folders))).
Presentation ChoosePresentation(RendererSetting setting);

// "software (window surface)" or "accelerated (SDL renderer)".
const char* PresentationName(Presentation presentation);

class Presenter {
public:
    // Presents into `window` the way ChoosePresentation(setting) gives. A renderer
    // chosen by auto that turns out to draw on the CPU (SDL's software renderer,
    // OpenGL on llvmpipe) gives way to the window surface, and so does one that
    // cannot be made; a window without a surface (SDL 2 on Wayland or KMS/DRM)
    // takes the renderer whatever the setting. On failure: nothing, and `error`
    // says why.
    static std::unique_ptr<Presenter> Create(SDL_Window* window, RendererSetting setting, std::string& error);
    virtual ~Presenter() = default;

    // Shows the frame buffer through the current palette.
    virtual void Show(const GameState& state) = 0;
    // Shows the last frame again: the window was uncovered or changed its size.
    virtual void Redraw() = 0;
    // The way in use and, for the log, what it runs on.
    virtual Presentation Kind() const = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace orvel
