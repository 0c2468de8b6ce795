/*
 * Tests the captions that PlaySample adds to CaptionLines while captions are on and the screen is
 * in play. AgeCaptions counts each line down in ticks. Shown reads back the text of every slot in
 * use, in slot order, so the tests can check which lines remain and how they are ordered.
 * Distance-based plays through PlaySampleAt and Explosion choose between near and distant caption
 * texts.
 */
#include <gtest/gtest.h>

#include "app/clock.h"
#include "audio/captions.h"
#include "audio/samples.h"
#include "play_fixture.h"
#include "world/world_commands.h"

namespace orvel {
namespace {

using test::PlayWorld;

// Slots whose Sample is 0 are empty and skipped; the remaining order is kept, so the newest line
// comes last.
std::vector<std::string> Shown(const GameState& s) {
    std::vector<std::string> out;
    for (const SoundCaption& line : s.CaptionLines)
        if (line.Sample != 0) out.push_back(CaptionLineText(line));
    return out;
}

struct CaptionWorld : PlayWorld {
    // Captions are switched on here; the test with a plain PlayWorld expects no captions at all.
    CaptionWorld() { s.Captions = 1; }
};

TEST(SoundCaptions, StayForOneAndAHalfSecondsOfTicks) {
    for (uint32_t interval : {40u, 64u, 160u}) {
        CaptionWorld w;
        w.host.interval = interval;
        PlaySample(w.s, Sample::DoorOpens, kDefaultVolume);
        // The lifetime is 1500 ms in whole ticks, rounded down: 37 ticks at 40 ms, 23 at 64 ms and
        // 9 at 160 ms. The caption survives ticks - 1 agings and goes on the last one.
        const int32_t ticks = static_cast<int32_t>(1500 / interval);
        for (int32_t t = 1; t < ticks; ++t) AgeCaptions(w.s);
        EXPECT_EQ(Shown(w.s), std::vector<std::string>{"[door opens]"}) << interval;
        AgeCaptions(w.s);
        EXPECT_TRUE(Shown(w.s).empty()) << interval;
    }
}

TEST(SoundCaptions, ThreeAtMostNewestLastAndNoTwins) {
    CaptionWorld w;
    PlaySample(w.s, Sample::KeyPicked, kDefaultVolume);
    AgeCaptions(w.s);
    PlaySample(w.s, Sample::DoorOpens, kDefaultVolume);
    PlaySample(w.s, Sample::GunFire, kDefaultVolume);
    EXPECT_EQ(Shown(w.s), (std::vector<std::string>{"[key picked]", "[door opens]", "[shot]"}));
    // A fourth caption pushes out the oldest line, key picked, even though it has aged one tick
    // more than the others.
    PlaySample(w.s, Sample::Hurt, kDefaultVolume);
    EXPECT_EQ(Shown(w.s), (std::vector<std::string>{"[door opens]", "[shot]", "[hurt]"}));
    // The same text again moves to the bottom with its full time; tick and tock are one text.
    PlaySample(w.s, Sample::LastSecondsTick, kDefaultVolume);
    PlaySample(w.s, Sample::DoorOpens, kDefaultVolume);
    // Tick adds the clock line and drops door opens. Door opens then comes back and drops shot.
    // Tock matches the clock text, so that line moves below door opens rather than making a
    // fourth.
    PlaySample(w.s, Sample::LastSecondsTock, kDefaultVolume);
    EXPECT_EQ(Shown(w.s), (std::vector<std::string>{"[hurt]", "[door opens]", "[clock ticking]"}));
    // The moved line gets its full 1500 ms again, converted at the current tick period.
    EXPECT_EQ(w.s.CaptionLines[2].TicksLeft, MsToTicks(w.s, 1500));
    // Footsteps and menu sounds have none.
    PlaySample(w.s, Sample::FootstepEven, kDefaultVolume);
    PlaySample(w.s, Sample::MenuBack, kDefaultVolume);
    // The bottom line is unchanged, so neither of these samples added a caption.
    EXPECT_EQ(Shown(w.s).back(), "[clock ticking]");
}

TEST(SoundCaptions, OnlyWhenAskedForAndOnlyInPlay) {
    PlayWorld off;
    PlaySample(off.s, Sample::DoorOpens, kDefaultVolume);
    EXPECT_TRUE(Shown(off.s).empty());
    CaptionWorld menu;
    menu.s.Screen = ScreenId::MainMenu;
    PlaySample(menu.s, Sample::Explosion, kDefaultVolume);
    EXPECT_TRUE(Shown(menu.s).empty());
}

// The hero stands at (10, 10). Command 54 gives 100 - d2 * 100 / 168 at full volume.
TEST(SoundCaptions, FarSoundsSaySoWithTheVolumeOfCommand54) {
    struct Case { int x, y, soundVolume; const char* shown; };
    // (19,10) gives 100 - 8100/168 = 52 and stays near; (16,17) gives 100 - 8500/168 = 50 and is
    // distant. At d2 169 the volume reaches 0, so nothing plays and nothing is captioned. With
    // SoundVolume 0 the caption still follows the distance.
    const Case cases[] = {
        {10, 10, 100, "[monster cries]"},
        {19, 10, 100, "[monster cries]"},          // d2 81: 52
        {16, 17, 100, "[distant monster cries]"},  // d2 85: 50
        {22, 10, 100, "[distant monster cries]"},  // d2 144: 15
        {23, 10, 100, ""},                         // d2 169: 0, not played, not heard
        {22, 10, 0, "[distant monster cries]"},    // turned off: still captioned
    };
    for (const Case& c : cases) {
        CaptionWorld w;
        w.s.SoundVolume = c.soundVolume;
        PlaySampleAt(w.s, Sample::MonsterDies, c.x, c.y);
        std::vector<std::string> shown = Shown(w.s);
        EXPECT_EQ(shown.empty() ? "" : shown[0], c.shown) << c.x << "," << c.y;
    }
    // An explosion is heard at full volume from anywhere, and said to be far off.
    CaptionWorld w;
    // From (28,28) the caption says distant, yet the explosion sample still plays.
    Explosion(w.s, 28, 28);
    EXPECT_EQ(Shown(w.s), std::vector<std::string>{"[distant explosion]"});
    EXPECT_EQ(w.Sounds(), std::vector<int>{Sample::Explosion});
    Explosion(w.s, 11, 10);
    // A near explosion has a different text, so it adds a second line instead of replacing the
    // distant one.
    EXPECT_EQ(Shown(w.s), (std::vector<std::string>{"[distant explosion]", "[explosion]"}));
}

}  // namespace
}  // namespace orvel
