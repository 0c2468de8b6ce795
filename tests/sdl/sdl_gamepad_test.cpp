// SDL's game controller layer with a virtual pad: pads that come and go while
// the game runs, the player's mapping file, and the keys their buttons give.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/folders.h"
#include "input/gamepad_settings.h"
#include "sdl/sdl_gamepad.h"

namespace orvel {
namespace {

using Keys = std::vector<PadKey>;

// The buttons of our virtual pad as its mapping names them: deliberately not in
// SDL's own order, so a key that comes out right proves the mapping was read.
constexpr int kButtonA = 5, kButtonX = 2, kButtonDown = 9;
constexpr int kButtons = 12, kAxes = 2;

std::string Mapping(const std::string& guid) {
    return guid +
           ",ORVEL test pad,a:b5,b:b0,x:b2,y:b3,start:b4,back:b1,leftshoulder:b6,rightshoulder:b7,"
           "dpup:b8,dpdown:b9,dpleft:b10,dpright:b11,leftx:a0,lefty:a1,platform:Linux,\n";
}

class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/orvel-pad-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::current_path(dir_);
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The virtual pad's GUID, for the player's mapping file.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        SDL_JoystickDetachVirtual(index);
        // As in every mapping database, without the CRC of the name (GUID bytes 2-3).
        std::string bare = guid;
        bare.replace(4, 4, "0000");
        std::ofstream(GamepadMappingsFile(Folders{})) << "# the player's own pads\n" << Mapping(bare);
    }
    void TearDown() override {
        SDL_Quit();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs every pending event through the pads, at host time `now`.
    Keys Pump(SdlGamepads& pads, uint32_t now = 0) {
        Keys keys;
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.HandleEvent(event, now, keys);
        return keys;
    }

    // Plugs a virtual pad in; its joystick handle for setting buttons.
    SDL_Joystick* Plug(SdlGamepads& pads, int& index) {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        Pump(pads);
        return SDL_JoystickOpen(index);
    }

    Keys Button(SdlGamepads& pads, SDL_Joystick* joystick, int button, bool down, uint32_t now = 0) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
        return Pump(pads, now);
    }

private:
    std::filesystem::path old_, dir_;
};

TEST_F(SdlGamepadTest, APadPluggedInWhileRunningDrivesTheGameThroughTheMapping) {
    SdlGamepads pads(GamepadSettings{}, GamepadMappingsFile(Folders{}));
    EXPECT_EQ(pads.Count(), 0u);
    int index = -1;
    SDL_Joystick* joystick = Plug(pads, index);
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(pads.Count(), 1u);

    EXPECT_EQ(Button(pads, joystick, kButtonA, true), (Keys{{Vk::Enter, 0}}));
    EXPECT_EQ(Button(pads, joystick, kButtonA, false), Keys{});
    // X held: the direction carries Shift.
    Button(pads, joystick, kButtonX, true);
    EXPECT_EQ(Button(pads, joystick, kButtonDown, true, 1000), (Keys{{Vk::Down, Mod::Shift}}));
    EXPECT_EQ(pads.RepeatWaitMs(1000), 500);
    Keys repeats;
    pads.Repeat(1500, repeats);
    EXPECT_EQ(repeats, (Keys{{Vk::Down, Mod::Shift}}));
    // The stick (axis 1 is lefty).
    Button(pads, joystick, kButtonDown, false);
    SDL_JoystickSetVirtualAxis(joystick, 1, -30000);
    EXPECT_EQ(Pump(pads), (Keys{{Vk::Up, Mod::Shift}}));
    // A pad without motors takes a rumble quietly.
    pads.Rumble(0xFFFF, 100);

    // Pulled out: gone at once, its held keys with it.
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Pump(pads);
    EXPECT_EQ(pads.Count(), 0u);
    EXPECT_EQ(pads.RepeatWaitMs(2000), -1);
}

TEST_F(SdlGamepadTest, EveryPadDrivesTheGameAndPadsPresentAtStartAreOpened) {
    int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
    ASSERT_GE(first, 0);
    SdlGamepads pads(GamepadSettings{}, GamepadMappingsFile(Folders{}));
    Pump(pads);  // its added event must not open it twice
    EXPECT_EQ(pads.Count(), 1u);
    int second = -1;
    SDL_Joystick* joystick = Plug(pads, second);
    ASSERT_EQ(pads.Count(), 2u);
    EXPECT_EQ(Button(pads, joystick, kButtonA, true), (Keys{{Vk::Enter, 0}}));
    SDL_JoystickClose(joystick);
}

}  // namespace
}  // namespace orvel
