/*
 * Routes a numbered game command to the routine that serves it, through two overloads: one for
 * commands that need only the state, and one that also passes a and b on. Each case returns the
 * callee's result unchanged. A code is served only by the form that lists it, so the same number
 * sent through the other form reaches the default.
 */
#include "world/commands.h"

#include "app/clock.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/codes.h"
#include "data/highscores.h"
#include "data/level.h"
#include "gfx/framebuffer.h"
#include "gfx/picture.h"
#include "ui/menu.h"
#include "ui/scores.h"
#include "world/actors.h"
#include "world/player.h"
#include "world/world_commands.h"

namespace orvel {

// A code served only by form B, such as 3 or 10, falls to the default here and answers -1 without
// running anything.
int32_t GameCommand(GameState& state, int16_t code) {
    switch (code) {
    case 1: return UpdateActors(state);
    case 2: return DrawActors(state);
    case 4: return SmartBomb(state);
    case 5: return FreeActorSlot(state);
    case 6: return ActorAtPlayer(state);
    case 9: return ShotHits(state);
    case 13: return ReadPackHeader(state);
    case 14: return ReadLevelCodes(state);
    case 15: return LoadHighScores(state);
    case 16: return SaveHighScores(state);
    case 17: return ScoreChecksum(state);
    case 21: return OpenCyanDoor(state);
    case 23: return TypedCodeValue(state);
    case 37: return ReopenAudio(state);
    case 40: return LoadSamples(state);
    case 41: return FreeSamples(state);
    case 45: return RestoreLevelTexts(state);
    case 46: return ShowEnding(state);
    case 50: return ReadLevelTitle(state);
    case 51: return FindUserLevel(state);
    case 57: return LevelOffset(state);
    case 58: return DumpScript(state);
    case 59: return NoiseBorder(state);
    case 60: return ResumePlay(state);
    default: return -1;
    }
}

// b arrives as int16_t, so a callee taking a 32-bit second argument, such as BossThrow or
// RescaleActors, only ever sees values from -32768 to 32767 through this form.
int32_t GameCommand(GameState& state, int16_t code, int32_t a, int16_t b) {
    switch (code) {
    case 3: return Explosion(state, a, b);
    case 10: return MovePlayer(state, a, b);
    case 11: return Blast(state, a, b);
    case 12: return Crush(state, a, b);
    // Commands 18, 19, 22, 25, 26, 27, 47, 52 and 61 pass only a; b is dropped.
    case 18: return MakeScoreRoom(state, a);
    case 19: return RankForScore(state, a);
    case 20: return BarrelChain(state, a, b);
    case 22: return PlacePlayer(state, a);
    case 24: return RescaleActors(state, a, b);
    case 25: return ChangeHealth(state, a);
    case 26: return ChangeEnergy(state, a);
    case 27: return MenuItemY(state, a);
    case 28: return MoveMenuCursor(state, a, b);
    case 29: return BossThrow(state, a, b);
    case 30: return CountCoveredTargets(state, a, b);
    case 31: return ReadSwitchRow(state, a, b);
    case 36: return ShiftAllActors(state, a, b);
    case 38: return DrawPicture(state, a, b);
    // Command 39 needs no argument but sits in form B, so a and b are ignored.
    case 39: return DiscardPicture(state);
    case 42: return BeamBitsAround(state, a, b);
    case 43: return BeamBit(state, a, b);
    case 47: return MusicPosition(state, a);
    case 52: return SetCodeText(state, a);
    case 54: return VolumeAt(state, a, b);
    case 55: return SwitchCell(state, a, b);
    case 61: return EraseScriptLines(state, a);
    // Only a is used; the sound depends on nothing in the state.
    case 62: return ActorTypeSound(a);
    default: return -1;
    }
}

}  // namespace orvel
