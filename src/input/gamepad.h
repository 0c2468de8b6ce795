// Gamepad input as the key-down events the game understands. Platform-free: the
// SDL host feeds it from SDL's game controller layer and orvel-sim from its `pad`
// and `axis` commands, so both send the game exactly the same keys.
//
// Times are host clock readings in milliseconds (the game's ClockMs, a wrapping
// 32-bit counter; only differences matter). Nothing here reads a clock itself, so
// the same presses at the same readings always give the same keys.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/keyboard.h"

namespace orvel {

// Buttons by position, as SDL's game controller layer names them: A south, B east,
// X west, Y north; LB and RB the shoulder buttons; Up..Right the D-pad.
enum class PadButton : uint8_t { A, B, X, Y, Start, Back, LB, RB, Up, Down, Left, Right };
constexpr size_t kPadButtonCount = 12;

// The left stick. Values -32768..32767; negative is left or up.
enum class PadAxis : uint8_t { LeftX, LeftY };

// One key-down for the game: a virtual-key code and Mod bits.
struct PadKey {
    uint16_t key = 0;
    uint8_t shift = 0;
    bool operator==(const PadKey&) const = default;
};

// The one table from pad buttons to keys. X gives no key of its own: while it is
// held every key the pad sends carries Shift, so X with a direction is a shot.
struct PadBinding {
    PadButton button;
    std::string_view name;  // as orvel-sim scripts write it
    uint16_t key;           // 0: a modifier only
};
inline constexpr std::array<PadBinding, kPadButtonCount> kPadBindings = {{
    {PadButton::A, "a", Vk::Enter},
    {PadButton::B, "b", Vk::Escape},
    {PadButton::X, "x", 0},
    {PadButton::Y, "y", Vk::B},
    {PadButton::Start, "start", Vk::P},
    {PadButton::Back, "back", Vk::Escape},
    {PadButton::LB, "lb", Vk::PageUp},
    {PadButton::RB, "rb", Vk::PageDown},
    {PadButton::Up, "up", Vk::Up},
    {PadButton::Down, "down", Vk::Down},
    {PadButton::Left, "left", Vk::Left},
    {PadButton::Right, "right", Vk::Right},
}};

// A held direction repeats like a held key under X11 and SDL's own repeat: the
// first repeat 500 ms after the press, then 30 a second (repeat n, counted from 1,
// is due 500 + ceil((n - 1) * 1000 / 30) ms after the press).
constexpr uint32_t kPadRepeatDelayMs = 500;
constexpr uint32_t kPadRepeatsPerSecond = 30;
// A host that falls further behind than this many repeats (a modal box) sends only
// this many and goes on in rhythm from there, instead of a long burst.
constexpr uint64_t kPadMaxRepeatBurst = 10;

// The stick's dead zone when orvel.ini names none. A direction engages when its
// axis passes the dead zone and lets go only when the axis falls back to half of
// it (or turns to the other side), so a stick resting near the edge does not
// chatter.
constexpr int32_t kDefaultPadDeadZone = 8000;

// "a", "Start", "LB", ...: any letter case. Nothing for an unknown name.
std::optional<PadButton> PadButtonByName(std::string_view name);
// "leftx" or "lefty", any letter case.
std::optional<PadAxis> PadAxisByName(std::string_view name);

// Whether the game should get `key` on `screen`. On the code, initials and saying
// entry screens a letter key would type that letter, which no pad button means
// (Y would type a B, Start a P): there they are dropped, and the pad types on the
// on-screen keyboard with the directions and A.
bool PadKeyApplies(const PadKey& key, uint8_t screen);

// The state of one pad: held buttons, the stick's directions and the repeat of
// the direction pressed last. Every call appends the key-downs it causes to `out`.
class GamepadInput {
public:
    // `deadZone` is clamped into 0..32767.
    explicit GamepadInput(int32_t deadZone = kDefaultPadDeadZone);

    // A button goes down. A second press of a held button does nothing.
    void Press(PadButton button, uint32_t nowMs, std::vector<PadKey>& out);
    // A button comes up. Gives no key; a released direction stops repeating.
    void Release(PadButton button, uint32_t nowMs);
    // The stick's axis moved to `value` (clamped into -32768..32767).
    void MoveAxis(PadAxis axis, int32_t value, uint32_t nowMs, std::vector<PadKey>& out);
    // The repeats of the held direction that are due at `nowMs`.
    void Repeat(uint32_t nowMs, std::vector<PadKey>& out);
    // Milliseconds from `nowMs` until the next repeat is due: 0 when one is due,
    // -1 when no direction repeats.
    int64_t RepeatWaitMs(uint32_t nowMs) const;
    // The pad is gone: everything counts as let go, without keys.
    void ReleaseAll();

    bool Held(PadButton button) const { return buttons_[static_cast<size_t>(button)]; }

private:
    static constexpr int kNoDirection = -1;
    bool DirectionHeld(int direction) const;
    PadKey KeyFor(uint16_t key) const;
    // Runs after anything that may change a direction: presses newly held
    // directions and stops the repeat of one let go.
    void UpdateDirections(const std::array<bool, 4>& wasHeld, uint32_t nowMs, std::vector<PadKey>& out);
    std::array<bool, 4> HeldDirections() const;

    int32_t deadZone_;
    std::array<bool, kPadButtonCount> buttons_{};
    std::array<int, 2> stick_{};  // per axis: -1, 0 or 1
    int repeatDirection_ = kNoDirection;
    uint32_t repeatStart_ = 0;   // when the repeating direction was pressed
    uint64_t repeatsSent_ = 0;
};

}  // namespace orvel
