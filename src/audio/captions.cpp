/*
 * Keeps the short list of sound captions shown during play. kCaptions maps sample numbers to text.
 * CaptionSound adds a line to state.CaptionLines, and AgeCaptions, once per tick, counts each line
 * down and drops it. Lines fill CaptionLines from the front with no gaps, and the first slot whose
 * Sample is 0 marks the end. RemoveLine and LineCount rely on that layout.
 */
#include "audio/captions.h"

#include <algorithm>
#include <string_view>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "audio/samples.h"

namespace orvel {

namespace {

struct CaptionEntry {
    int32_t sample;
    const char* text;
};

// Sounds of play a player should know of. Left out: footsteps and pushes (the
// hero's own steps, seen on screen), the sign (its text is shown), menu sounds.
constexpr CaptionEntry kCaptions[] = {
    {Sample::Hurt, "hurt"},
    {Sample::Teleport, "teleport"},
    {Sample::Heart, "heart picked"},
    {Sample::Food, "food eaten"},
    {Sample::LensOrBoots, "item picked"},
    {Sample::GunFire, "shot"},
    {Sample::KeyPicked, "key picked"},
    {Sample::DoorOpens, "door opens"},
    {Sample::Explosion, "explosion"},
    {Sample::Splash, "splash"},
    {Sample::Conveyor, "conveyor"},
    {Sample::Clock, "extra time"},
    {Sample::Calm, "calm"},
    {Sample::Healing, "healed"},
    {Sample::PowerPillKill, "monster eaten"},
    {Sample::EnemyShot, "enemy shot"},
    {Sample::LastSecondsTick, "clock ticking"},
    {Sample::LastSecondsTock, "clock ticking"},
    {Sample::DoorLocked, "door locked"},
    {Sample::Switch, "switch"},
    {Sample::GunPicked, "gun picked"},
    {Sample::Bomb, "bomb"},
    {Sample::Item, "item picked"},
    {Sample::SmartBomb, "smart bomb"},
    {Sample::GiverGives, "giver helps"},
    {Sample::Confusion, "confused"},
    {Sample::Distortion, "view changes"},
    {Sample::LowWarning, "running low"},
    {Sample::MonsterDies, "monster cries"},
    {Sample::Drainer, "drainer cries"},
    {Sample::Gunner, "gunner cries"},
    {Sample::Giver, "giver cries"},
    {Sample::ShotAbsorbed, "shot absorbed"},
    {Sample::ShotDestroysItem, "item destroyed"},
    {Sample::BossHit, "boss hit"},
    {Sample::BossDies, "boss dies"},
    {Sample::MirrorDeflects, "shot deflected"},
    {Sample::EffectEnds, "effect ends"},
    {Sample::ExhaustedStep, "exhausted"},
};

// Compares text, not sample number, so tick and tock, or the two "item picked" samples, make one
// line. The distant flag still keeps "[distant explosion]" apart from "[explosion]". Both texts
// exist, because a line is stored only for a sample CaptionText knows.
bool SameText(const SoundCaption& a, const SoundCaption& b) {
    return a.Distant == b.Distant && std::string_view(CaptionText(a.Sample)) == CaptionText(b.Sample);
}

// Closes the gap at `at`, keeping the order of the rest.
void RemoveLine(GameState& state, size_t at) {
    auto& lines = state.CaptionLines;
    std::move(lines.begin() + static_cast<long>(at) + 1, lines.end(), lines.begin() + static_cast<long>(at));
    // Clearing the last slot keeps the end marker: [A,B,C] with at 0 becomes [B,C,empty].
    lines.back() = SoundCaption{};
}

size_t LineCount(const GameState& state) {
    const auto& lines = state.CaptionLines;
    // The index of the first empty slot, or the array's size when every slot is taken.
    return static_cast<size_t>(std::find_if(lines.begin(), lines.end(), [](const SoundCaption& l) { return l.Sample == 0; }) -
                               lines.begin());
}

}  // namespace

const char* CaptionText(int32_t sample) {
    for (const CaptionEntry& e : kCaptions)
        if (e.sample == sample) return e.text;
    return nullptr;
}

std::string CaptionLineText(const SoundCaption& line) {
    const char* text = CaptionText(line.Sample);
    if (!text) return "";
    return std::string("[") + (line.Distant ? "distant " : "") + text + "]";
}

void CaptionSound(GameState& state, int32_t sample, int32_t loudness) {
    if (!state.Captions || state.Screen != ScreenId::Play || !CaptionText(sample)) return;
    SoundCaption line{static_cast<uint8_t>(sample), static_cast<uint8_t>(loudness <= kDistantLoudness ? 1 : 0),
                      std::max<int32_t>(1, MsToTicks(state, kCaptionMs))};
    // Counting down from the end means a removal shifts only slots already visited.
    for (size_t i = LineCount(state); i-- > 0;)
        if (SameText(state.CaptionLines[i], line)) RemoveLine(state, i);
    // If the list is still full after duplicates are gone, the oldest line, at 0, makes room.
    if (LineCount(state) == state.CaptionLines.size()) RemoveLine(state, 0);
    state.CaptionLines[LineCount(state)] = line;
}

void AgeCaptions(GameState& state) {
    // Runs backwards for the same reason as in CaptionSound. A line with 1 tick left reaches 0
    // here and goes.
    for (size_t i = LineCount(state); i-- > 0;)
        if (--state.CaptionLines[i].TicksLeft <= 0) RemoveLine(state, i);
}

}  // namespace orvel
