/*
 * Turns raw pad events into the game's key-downs. Press, Release and MoveAxis each take a snapshot
 * of the four held directions, change buttons_ or stick_, and then UpdateDirections compares
 * before with after. It sends an arrow key for each newly held direction and starts or stops the
 * single repeat. Repeat and RepeatWaitMs count repeats from the time since repeatStart_ and from
 * repeatsSent_, so no timer of its own is kept. A direction is held when its D-pad button or the
 * stick holds it, and while X is held every key carries Shift.
 */
#include "input/gamepad.h"

#include <algorithm>

#include "app/screens.h"

namespace orvel {

namespace {

// Directions 0..3 are the D-pad buttons Up, Down, Left, Right in table order.
constexpr size_t kFirstDirection = static_cast<size_t>(PadButton::Up);
// These follow the table order; DirectionHeld reads stick_[1] for up and down and stick_[0] for
// left and right, with negative meaning up or left.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// Buttons before Up give -1. For example, Left sits at index 10 and gives 10 - 8 = 2, which is
// kLeft.
int DirectionOf(PadButton button) {
    size_t i = static_cast<size_t>(button);
    return i >= kFirstDirection ? static_cast<int>(i - kFirstDirection) : -1;
}

// Only 0..3 may be passed, which lands on the D-pad rows of kPadBindings.
uint16_t ArrowKey(int direction) { return kPadBindings[kFirstDirection + static_cast<size_t>(direction)].key; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only ASCII A..Z, and strings of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

// The direction one axis of the stick holds after moving to `value`: -1, 0 or 1.
int StickSide(int current, int32_t value, int32_t deadZone) {
    // With dead zone 8000, a resting axis at 9000 engages side 1. At 5000 it stays engaged, since
    // 5000 > 4000, and at 4000 it lets go. A swing straight to -9000 lets go and engages -1 in the
    // same call.
    int side = value < 0 ? -1 : (value > 0 ? 1 : 0);
    int32_t magnitude = value < 0 ? -value : value;
    if (current != 0 && (side != current || magnitude <= deadZone / 2)) current = 0;
    if (current == 0 && magnitude > deadZone) current = side;
    return current;
}

// Repeats due `elapsed` ms after the press.
uint64_t RepeatsDue(uint32_t elapsed) {
    if (elapsed < kPadRepeatDelayMs) return 0;
    // Division floors, so at 500 ms one repeat is due and at 1000 ms 1 + 500*30/1000 = 16 are due.
    return 1 + uint64_t{elapsed - kPadRepeatDelayMs} * kPadRepeatsPerSecond / 1000;
}

}  // namespace

std::optional<PadButton> PadButtonByName(std::string_view name) {
    // The first binding whose name matches wins.
    for (const PadBinding& b : kPadBindings)
        if (SameName(b.name, name)) return b.button;
    return std::nullopt;
}

std::optional<PadAxis> PadAxisByName(std::string_view name) {
    if (SameName(name, "leftx")) return PadAxis::LeftX;
    if (SameName(name, "lefty")) return PadAxis::LeftY;
    return std::nullopt;
}

bool PadKeyApplies(const PadKey& key, uint8_t screen) {
    // Only codes in 'A'..'Z' are dropped, and only on these three screens; the shift bits play no
    // part.
    bool entry = screen == ScreenId::CodeEntry || screen == ScreenId::Initials || screen == ScreenId::Saying;
    return !(entry && key.key >= 'A' && key.key <= 'Z');
}

// The clamp keeps the zone non-negative for StickSide's magnitude comparisons.
GamepadInput::GamepadInput(int32_t deadZone) : deadZone_(std::clamp(deadZone, 0, 32767)) {}

bool GamepadInput::DirectionHeld(int direction) const {
    // With both the D-pad and the stick holding a direction, letting one go keeps it held, so no
    // second press comes.
    if (buttons_[kFirstDirection + static_cast<size_t>(direction)]) return true;
    switch (direction) {
    case kUp: return stick_[1] < 0;
    case kDown: return stick_[1] > 0;
    case kLeft: return stick_[0] < 0;
    case kRight: return stick_[0] > 0;
    default: return false;
    }
}

std::array<bool, 4> GamepadInput::HeldDirections() const {
    return {DirectionHeld(0), DirectionHeld(1), DirectionHeld(2), DirectionHeld(3)};
}

PadKey GamepadInput::KeyFor(uint16_t key) const {
    return PadKey{key, Held(PadButton::X) ? Mod::Shift : uint8_t{0}};
}

// If several directions become held in one call, each gets a key and the last in Up, Down, Left,
// Right order becomes the repeating one. Letting go of a direction that is not repeating leaves
// the repeat alone, and a direction still held does not resume repeating.
void GamepadInput::UpdateDirections(const std::array<bool, 4>& wasHeld, uint32_t nowMs, std::vector<PadKey>& out) {
    for (int d = 0; d < 4; ++d) {
        bool held = DirectionHeld(d);
        if (held && !wasHeld[d]) {
            out.push_back(KeyFor(ArrowKey(d)));
            repeatDirection_ = d;
            repeatStart_ = nowMs;
            repeatsSent_ = 0;
        } else if (!held && wasHeld[d] && repeatDirection_ == d) {
            repeatDirection_ = kNoDirection;
        }
    }
}

void GamepadInput::Press(PadButton button, uint32_t nowMs, std::vector<PadKey>& out) {
    size_t i = static_cast<size_t>(button);
    if (buttons_[i]) return;
    // The snapshot must come before the button is set so that UpdateDirections sees the change; X,
    // with key 0, adds nothing.
    std::array<bool, 4> was = HeldDirections();
    buttons_[i] = true;
    if (DirectionOf(button) >= 0)
        UpdateDirections(was, nowMs, out);
    else if (kPadBindings[i].key != 0)
        out.push_back(KeyFor(kPadBindings[i].key));
}

void GamepadInput::Release(PadButton button, uint32_t nowMs) {
    std::array<bool, 4> was = HeldDirections();
    buttons_[static_cast<size_t>(button)] = false;
    std::vector<PadKey> none;  // letting go never presses a direction
    UpdateDirections(was, nowMs, none);
}

void GamepadInput::MoveAxis(PadAxis axis, int32_t value, uint32_t nowMs, std::vector<PadKey>& out) {
    std::array<bool, 4> was = HeldDirections();
    int& side = stick_[static_cast<size_t>(axis)];
    // After clamping, the new side goes through UpdateDirections just like a D-pad change.
    side = StickSide(side, std::clamp(value, -32768, 32767), deadZone_);
    UpdateDirections(was, nowMs, out);
}

void GamepadInput::Repeat(uint32_t nowMs, std::vector<PadKey>& out) {
    if (repeatDirection_ == kNoDirection) return;
    // The unsigned 32-bit subtraction gives the right elapsed time across a wrap of the clock
    // counter.
    uint64_t due = RepeatsDue(nowMs - repeatStart_);
    // For example, after a stall with due = 40 and repeatsSent_ = 5, repeatsSent_ jumps to 30 and
    // only ten keys go out.
    if (due > repeatsSent_ + kPadMaxRepeatBurst) repeatsSent_ = due - kPadMaxRepeatBurst;
    for (; repeatsSent_ < due; ++repeatsSent_) out.push_back(KeyFor(ArrowKey(repeatDirection_)));
}

int64_t GamepadInput::RepeatWaitMs(uint32_t nowMs) const {
    if (repeatDirection_ == kNoDirection) return -1;
    // Repeat n = repeatsSent_ + 1 is due once (elapsed - delay) * rate >= (n - 1) * 1000.
    uint64_t offset = kPadRepeatDelayMs + (repeatsSent_ * 1000 + kPadRepeatsPerSecond - 1) / kPadRepeatsPerSecond;
    uint64_t elapsed = nowMs - repeatStart_;
    return offset > elapsed ? static_cast<int64_t>(offset - elapsed) : 0;
}

void GamepadInput::ReleaseAll() {
    // No keys are sent; repeatStart_ and repeatsSent_ are left as they are but reset on the next
    // press.
    buttons_.fill(false);
    stick_.fill(0);
    repeatDirection_ = kNoDirection;
}

}  // namespace orvel
