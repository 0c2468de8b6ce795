/*
 * Turns SDL game controller events into the game's pad keys, one GamepadInput per connected pad,
 * keyed by the joystick instance id. The constructor starts the controller subsystem, loads the
 * player's mappings and opens the pads already present; added and removed events then open and
 * close pads. Button and axis events are mapped to PadButton and PadAxis and handed to that pad's
 * input state, which appends key-downs. Repeat and RepeatWaitMs combine every pad.
 */
#include "sdl/sdl_gamepad.h"

#include <array>
#include <filesystem>
#include <optional>
#include <utility>


namespace orvel {

namespace {

// Buttons missing from this table, such as the guide button or stick clicks, are ignored.
constexpr std::array<std::pair<SDL_GameControllerButton, PadButton>, kPadButtonCount> kButtons = {{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LB},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
}};

std::optional<PadButton> ButtonOf(uint8_t sdlButton) {
    for (const auto& [sdl, button] : kButtons)
        if (sdl == sdlButton) return button;
    return std::nullopt;
}

// Only the left stick is read; the right stick and the triggers are ignored.
std::optional<PadAxis> AxisOf(uint8_t sdlAxis) {
    if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTX) return PadAxis::LeftX;
    if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY) return PadAxis::LeftY;
    return std::nullopt;
}

}  // namespace

SdlGamepads::SdlGamepads(const GamepadSettings& settings, const std::string& mappings) : settings_(settings) {
    // 1. Buttons by position: Nintendo pads would otherwise swap A/B and X/Y.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // On failure started_ stays false and pads_ stays empty, so every later call finds no pads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    started_ = true;
    // 2. The player's mappings; a line SDL cannot read is skipped by SDL.
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing.
    if (std::filesystem::is_regular_file(mappings, ec)) SDL_GameControllerAddMappingsFromFile(mappings.c_str());
    // 3. The pads already there (their added events may follow; opening is once).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

SdlGamepads::~SdlGamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad already opened by the constructor can still send its added event; the id check keeps
    // it from being opened twice.
    if (id < 0 || pads_.count(id) != 0) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    // A failed open adds no entry. Each pad starts with fresh input state using the configured
    // dead zone.
    if (controller) pads_.emplace(id, Pad{controller, GamepadInput(settings_.deadZone)});
}

// The removed event carries the instance id, unlike the added event, which carries a device index.
void SdlGamepads::Close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

bool SdlGamepads::HandleEvent(const SDL_Event& event, uint32_t nowMs, std::vector<PadKey>& out) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto pad = pads_.find(event.cbutton.which);
        auto button = ButtonOf(event.cbutton.button);
        // Events from unknown pads or unmapped buttons are still consumed (true), only with no
        // effect.
        if (pad == pads_.end() || !button) return true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            pad->second.input.Press(*button, nowMs, out);
        else
            pad->second.input.Release(*button, nowMs);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto pad = pads_.find(event.caxis.which);
        auto axis = AxisOf(event.caxis.axis);
        if (pad != pads_.end() && axis) pad->second.input.MoveAxis(*axis, event.caxis.value, nowMs, out);
        return true;
    }
    default: return false;
    }
}

void SdlGamepads::Repeat(uint32_t nowMs, std::vector<PadKey>& out) {
    for (auto& [id, pad] : pads_) pad.input.Repeat(nowMs, out);
}

int64_t SdlGamepads::RepeatWaitMs(uint32_t nowMs) const {
    int64_t wait = -1;
    for (const auto& [id, pad] : pads_) {
        int64_t w = pad.input.RepeatWaitMs(nowMs);
        // Example: pad waits of -1, 120 and 40 give 40; the result is -1 only when no pad repeats.
        if (w >= 0 && (wait < 0 || w < wait)) wait = w;
    }
    return wait;
}

void SdlGamepads::Rumble(uint16_t strength, uint32_t ms) {
    if (!settings_.rumble) return;
    // A pad without motors answers with an error, which changes nothing.
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, strength, strength, ms);
}

}  // namespace orvel
