#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "host/host.h"
#include "ui/entry.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/scores.h"
#include "replay/playback.h"
#include "ui/settings_screen.h"
#include "ui/story.h"
#include "ui/summary.h"

namespace orvel {

namespace {

constexpr uint16_t kKeyDone = 0;      // the key has been used up
constexpr uint16_t kKeyLeaving = 252; // Escape went to the main menu; nothing else acts on it
constexpr int32_t kLastCreditsPage = 5;

void CloseProgram(GameState& state) { state.host->RequestClose(); }

void ClearPage(GameState& state) { state.GameFlags &= ~Flag::PageDrawn; }

// A. Enter or Space.
void EnterKey(GameState& state, uint16_t& key) {
    PlaySample(state, 46, kDefaultVolume);
    switch (state.Screen) {
    case ScreenId::MainMenu:
        switch (state.MenuCursor) {
        case 0:
            if (state.LevelNumber <= 1)
                SetScreen(state, ScreenId::Intro);
            else if (state.Health > 0)
                SetScreen(state, ScreenId::Play);
            else
                SetScreen(state, ScreenId::LevelIntro);
            break;
        case 1: SetScreen(state, ScreenId::NewGame); break;
        case 2: SetScreen(state, ScreenId::CodeEntry); break;
        case 3: SetScreen(state, ScreenId::Settings); break;
        case 4: SetScreen(state, ScreenId::Credits); break;
        case 5: SetScreen(state, ScreenId::HighScores); break;
        case 6: CloseProgram(state); break;
        default: break;
        }
        key = kKeyDone;
        break;
    case ScreenId::Title:
    case ScreenId::Intro: SetScreen(state, ScreenId::MainMenu); break;
    case ScreenId::NewGame:
        state.Health = 0;
        if (!(state.LevelNumber > 1 && state.MenuCursor == 1)) state.LevelNumber = state.MenuCursor == 0 ? 1 : 0;
        SetScreen(state, ScreenId::LevelIntro);
        break;
    case ScreenId::Credits:
        ClearPage(state);
        if (state.PageIndex == kLastCreditsPage)
            SetScreen(state, ScreenId::MainMenu);
        else
            state.PageIndex += 1;
        break;
    case ScreenId::HighScores:
        if (state.GameFlags & Flag::LevelDone) {
            // The table after a finished level leads on to the next level.
            state.HighScoreRank = 10;
            if (state.LevelNumber < 15) state.LevelNumber += 1;
            state.Health = 0;
            state.GameFlags &= ~Flag::LevelDone;
            SetScreen(state, state.LevelNumber > 15 ? ScreenId::MainMenu : ScreenId::LevelIntro);
        } else {
            SetScreen(state, ScreenId::MainMenu);
        }
        break;
    case ScreenId::LevelIntro:
        state.Health = 0;
        SetScreen(state, ScreenId::Play);
        break;
    default: break;
    }
}

// B. Escape.
void EscapeKey(GameState& state, uint16_t& key) {
    if (state.Screen == ScreenId::MainMenu) {
        CloseProgram(state);
        return;
    }
    ClearPage(state);
    SetScreen(state, ScreenId::MainMenu);
    key = kKeyLeaving;
}

// C. Backspace.
void BackspaceKey(GameState& state) {
    switch (state.Screen) {
    case ScreenId::MainMenu:
        state.MenuCursor = 1;
        SetScreen(state, ScreenId::Title);
        break;
    case ScreenId::Title: CloseProgram(state); break;
    case ScreenId::CodeEntry:
    case ScreenId::Initials:
    case ScreenId::Saying: break;  // the entry deletes a character
    case ScreenId::Credits:
        ClearPage(state);
        if (state.PageIndex == 0)
            SetScreen(state, ScreenId::MainMenu);
        else
            state.PageIndex -= 1;
        break;
    default: SetScreen(state, ScreenId::MainMenu); break;
    }
}

// D. The main menu's level keys: M jumps to level 13, L steps the level (Shift: back).
void LevelKey(GameState& state, uint16_t key, uint8_t shift) {
    if (key == Vk::M)
        state.LevelNumber = 13;
    else
        state.LevelNumber = static_cast<uint8_t>(state.LevelNumber + ((shift & Mod::Shift) ? -1 : 1));
}

// F. Up and Down move the menu cursor. The intro, story and ending have no list:
// there the cursor move would shift their figures (and on the ending, the scroll
// position), so those screens only click.
void CursorKey(GameState& state, uint16_t key) {
    uint8_t screen = state.Screen;
    if (screen == ScreenId::Intro || screen == ScreenId::Story || screen == ScreenId::Ending) {
        PlaySample(state, 44, kDefaultVolume);
        return;
    }
    MoveMenuCursor(state, key, screen == ScreenId::NewGame ? 1 : 6);
}

void CreditsKey(GameState& state, uint16_t key) {
    PlaySample(state, 29, kDefaultVolume);
    if (key == Vk::Left && state.PageIndex > 0) {
        state.PageIndex -= 1;
        ClearPage(state);
    } else if (key == Vk::Right && state.PageIndex < kLastCreditsPage) {
        state.PageIndex += 1;
        ClearPage(state);
    }
}

// G. The keys of the screen now shown.
void ScreenKey(GameState& state, uint16_t& key, uint8_t shift) {
    switch (state.Screen) {
    case ScreenId::MainMenu:
        if (key == Vk::Home) state.MenuCursor = 0;
        break;
    case ScreenId::CodeEntry:
    case ScreenId::Initials:
    case ScreenId::Saying: EntryKeyDown(state, key, shift); break;
    case ScreenId::Settings: SettingsKeyDown(state, key, shift); break;
    case ScreenId::Credits: CreditsKey(state, key); break;
    case ScreenId::Summary: SummaryKeyDown(state, key); break;
    case ScreenId::Story: StoryKeyDown(state, key); break;
    case ScreenId::Ending: EndingKeyDown(state, key); break;
    default: break;
    }
}

}  // namespace

void MenuKeyDown(GameState& state, uint16_t& key, uint8_t shift) {
    // R on a level's table watches its best run.
    if (key == Vk::R && state.Screen == ScreenId::HighScores &&
        WatchKeptRun(state, ScoreTableKey(state, state.MenuCursor), 0))
        return;
    // A-F: the first step that matches the key.
    if (key == Vk::Enter || key == Vk::Space)
        EnterKey(state, key);
    else if (key == Vk::Escape)
        EscapeKey(state, key);
    else if (key == Vk::Backspace)
        BackspaceKey(state);
    else if ((key == Vk::M || key == Vk::L) && state.Screen == ScreenId::MainMenu)
        LevelKey(state, key, shift);
    else if (key == Vk::F1)
        SetScreen(state, (shift & Mod::Shift) ? ScreenId::Ending : ScreenId::Story);
    else if (key == Vk::Up || key == Vk::Down)
        CursorKey(state, key);
    // G, then the new frame.
    ScreenKey(state, key, shift);
    DrawMenuScreen(state);
}

}  // namespace orvel
