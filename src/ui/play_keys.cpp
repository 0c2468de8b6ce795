/*
 * Handles a key-down while the play screen is shown, in a fixed order: a rewind on Backspace, the
 * zero-energy death check, the in-game menu (PauseState 2), then Escape and Enter, and finally the
 * action keys. Action keys pass through ActionKeysAllowed, are reversed while the confusion slot
 * runs, and become a gun shot on Shift plus an arrow when the gun is held. The rest go to
 * ActionKey: stepping, pausing, bombs, debug output and the M developer key. The M key drives a
 * ten-step walkthrough kept in PageIndex.
 */
#include <string>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/level.h"
#include "gfx/game_view.h"
#include "host/host.h"
#include "replay/session.h"
#include "ui/keyboard.h"
#include "world/actors.h"
#include "world/commands.h"
#include "world/map.h"
#include "world/player.h"

namespace orvel {

namespace {

// Treats the range from Vk::Left to Vk::Down as the four arrow keys.
bool IsArrow(uint16_t key) { return key >= Vk::Left && key <= Vk::Down; }

// Arrow key to direction: Up 0, Right 1, Down 2, Left 3.
int32_t ArrowDirection(uint16_t key) {
    switch (key) {
    case Vk::Up: return 0;
    case Vk::Right: return 1;
    case Vk::Down: return 2;
    // Any key that is not Up, Right or Down gives 3; the callers pass only arrows.
    default: return 3;
    }
}

// The in-game menu: 0 "QUIT GAME", 1 "RESTART LEVEL", 2 "RESUME GAME".
void InGameMenuKey(GameState& state, uint16_t key) {
    if (key == Vk::Enter || key == Vk::Escape) PlaySample(state, 47, kDefaultVolume);
    if (key == Vk::Up || key == Vk::Down) PlaySample(state, 44, kDefaultVolume);
    // The cursor wraps over the three items: Up from 0 goes to 2, and Down from 2 goes to 0.
    if (key == Vk::Up) state.MenuCursor = state.MenuCursor == 0 ? 2 : state.MenuCursor - 1;
    if (key == Vk::Down) state.MenuCursor = state.MenuCursor == 2 ? 0 : state.MenuCursor + 1;
    if (key == Vk::Enter) {
        if (state.MenuCursor == 0) {
            SetScreen(state, ScreenId::MainMenu);
            return;
        }
        if (state.MenuCursor == 1) {
            state.Health = 0;
            SetScreen(state, ScreenId::LevelIntro);
            return;
        }
        if (state.MenuCursor == 2) ResumePlay(state);
    }
    // Escape and P close the menu just as "RESUME GAME" does. The view is redrawn unless a screen
    // switch already returned above.
    if (key == Vk::Escape || key == Vk::P) ResumePlay(state);
    DrawGameView(state);
}

// Action keys are served only to a live hero who may move now.
bool ActionKeysAllowed(const GameState& state) {
    if (state.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled | Flag::LevelDone)) return false;
    if (state.Health <= 0) return false;
    bool settling = state.OffsetX != 0 || state.OffsetY != 0;
    // While the hero is between cells (a nonzero offset), keys are taken only if the current cell
    // accepts input.
    if (settling && !IsInputCell(GetCell(state, state.PlayerX, state.PlayerY))) return false;
    // While the time limit is on, a negative TickCounter blocks every action key.
    return !((state.GameFlags & Flag::TimeLimit) && state.TickCounter < 0);
}

uint16_t Reversed(uint16_t key) {
    switch (key) {
    case Vk::Up: return Vk::Down;
    case Vk::Down: return Vk::Up;
    case Vk::Left: return Vk::Right;
    case Vk::Right: return Vk::Left;
    // Any key other than an arrow passes unchanged, so confusion flips only directions.
    default: return key;
    }
}

// Alt+M: crates back onto their targets. Shift+M: the first switch turned off.
// M: full health and energy and the next walkthrough step.
void DeveloperKey(GameState& state, uint8_t shift);

void ActionKey(GameState& state, uint16_t key, uint8_t shift) {
    if (IsArrow(key)) {
        StepRequest(state, ArrowDirection(key));
    } else if (key == Vk::Pause || key == Vk::P) {
        // P and Pause toggle between running and paused. PauseState 2 never gets here, because
        // PlayKeyDown hands it to the in-game menu first.
        if (state.PauseState == 0)
            state.PauseState = 1;
        else
            ResumePlay(state);
    } else if (key == Vk::B) {
        BombKey(state);
    } else if (key == Vk::M) {
        DeveloperKey(state, shift);
    } else if (key == Vk::F1) {
        state.host->MessageBox("Debug Info", std::to_string(state.PlayerX) + "," + std::to_string(state.PlayerY) +
                                                 ", time=" + std::to_string(state.TickCounter));
    } else if (key == Vk::F9) {
        GameCommand(state, 46);
    }
}

void PutPlayer(GameState& state, uint8_t x, uint8_t y) {
    state.PlayerX = x;
    state.PlayerY = y;
}

void WalkthroughStep(GameState& state) {
    // PageIndex counts the walkthrough steps; step 0 and any value outside 1..9 change nothing.
    switch (state.PageIndex) {
    case 1: PutPlayer(state, 26, 21); break;
    case 2:
        PutPlayer(state, 14, 17);
        state.GameFlags |= Flag::Dynamite | Flag::Gun;
        SetCell(state, 14, 21, Cell::Gun);
        break;
    case 3:
        PutPlayer(state, 16, 11);
        state.GameFlags |= Flag::StoryFollows;
        break;
    case 4: PutPlayer(state, 19, 21); break;
    case 5: PutPlayer(state, 10, 22); break;
    case 6:
        for (int32_t y = 9; y <= 11; ++y) {
            SetCell(state, 12, y, Cell::Crate);
            SetCell(state, 13, y, Cell::Crate);
        }
        PutPlayer(state, 14, 9);
        break;
    case 7:
        for (int32_t y = 17; y <= 19; ++y)
            for (int32_t x = 11; x <= 13; ++x) SetCell(state, x, y, Cell::Crate);
        break;
    case 8: PutPlayer(state, 28, 27); break;
    case 9:
        PutPlayer(state, 14, 9);
        DumpScript(state);
        break;
    default: break;
    }
}

void DeveloperKey(GameState& state, uint8_t shift) {
    if (shift & Mod::Alt) {
        // Every crate on the grid is first turned back into floor. Crates are then placed at the
        // cells of the actors whose State passes the mask test.
        for (int32_t y = kGridSize - 1; y >= 0; --y)
            for (int32_t x = kGridSize - 1; x >= 0; --x)
                if (GetCell(state, x, y) == Cell::Crate) SetCell(state, x, y, Cell::Floor);
        for (const ActorRecord& a : state.Actor)
            if ((a.State & 0x83C) == 0x820) SetCell(state, a.X, a.Y, Cell::Crate);
    } else if (shift & Mod::Shift) {
        int32_t at = -1;
        // Only the first switch that is on, in CellTypes order, is turned off.
        for (int32_t i = 0; i < kGridCells && at < 0; ++i)
            if (state.CellTypes[i] == Cell::SwitchOn) at = i;
        if (at >= 0) state.CellTypes[at] = Cell::SwitchOff;
    } else {
        state.Health = 255;
        state.Energy = 255;
        // Steps cycle from 0 to 9; after 9 comes 0, where WalkthroughStep does nothing.
        state.PageIndex = (state.PageIndex + 1) % 10;
        WalkthroughStep(state);
    }
}

}  // namespace

void PlayKeyDown(GameState& state, uint16_t& key, uint8_t shift) {
    // 0. Backspace rewinds play by a second; the undone steps leave the recording.
    if (key == Vk::Backspace && state.PauseState == 0 && Rewind(state)) {
        MusicPosition(state, state.MusicNo);
        return;
    }
    // 1-2. An exhausted hero is dead; remember when a key was last pressed.
    if (state.Energy == 0) state.Health = 0;
    state.LastKeyTime = ClockMs(state);
    // 3. The in-game menu takes every key while it is open.
    if (state.PauseState == 2) {
        InGameMenuKey(state, key);
        return;
    }
    // 4. Escape and Enter, then the action keys.
    if (key == Vk::Escape) {
        // Escape unpauses a paused game. After a finished level it moves on to the summary;
        // otherwise it opens the in-game menu with the cursor on "QUIT GAME".
        if (state.PauseState != 0) {
            state.PauseState = 0;
            MusicPosition(state, state.MusicNo);
        } else if (state.GameFlags & Flag::LevelDone) {
            SetScreen(state, ScreenId::Summary);
        } else {
            state.PauseState = 2;
            state.MenuCursor = 0;
            PlaySample(state, 47, kDefaultVolume);
            DrawGameView(state);
        }
    } else if (key == Vk::Enter) {
        // Enter leaves play only after a death.
        if ((state.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled)) || state.Health == 0)
            SetScreen(state, ScreenId::MainMenu);
    }
    // Escape or Enter may already have left the play screen, so action keys stop here.
    if (state.Screen != ScreenId::Play || !ActionKeysAllowed(state)) return;
    // The key is reversed before the gun test below, so a confused hero also fires in the reversed
    // direction.
    if (state.CountdownTimers[Slot::Confusion] > 0) key = Reversed(key);
    if ((shift & Mod::Shift) && (state.GameFlags & Flag::Gun) && IsArrow(key)) {
        FireGun(state, ArrowDirection(key));
        return;
    }
    ActionKey(state, key, shift);
}

}  // namespace orvel
