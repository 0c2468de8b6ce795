#include "ui/entry.h"

#include <algorithm>
#include <string>

#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/codes.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/scores.h"

namespace orvel {

namespace {

constexpr size_t kEntryLimit = 32;  // EntryText never holds more
constexpr int32_t kLastRow = 3;
constexpr int32_t kDeleteRow = 0;
constexpr int32_t kConfirmRow = 3;
constexpr uint8_t kDeleteColumn = 10;
constexpr uint8_t kConfirmColumn = 7;

int32_t LastColumn(int32_t row) { return static_cast<int32_t>(KeyRows[std::min(row, kLastRow)].size()) - 1; }

bool IsEntryScreen(uint8_t screen) {
    return screen == ScreenId::CodeEntry || screen == ScreenId::Initials || screen == ScreenId::Saying;
}

// The saying screen types punctuation; Shift turns digits into symbols.
uint8_t SayingCharacter(uint16_t key, bool shifted) {
    if (key >= '0' && key <= '9') return shifted ? static_cast<uint8_t>(")!@#$%^&*("[key - '0']) : 0;
    switch (key) {
    case Vk::Space: return shifted ? 0 : ' ';
    case 110: return shifted ? '<' : '.';
    case Vk::Comma: return shifted ? '>' : ',';
    case Vk::Minus: return shifted ? '_' : '-';
    case Vk::Slash: return shifted ? '?' : '/';
    case Vk::Quote: return shifted ? '"' : '\'';
    default: return 0;
    }
}

void DeleteLast(GameState& state) {
    PlaySample(state, 47, kDefaultVolume);
    state.EntryText.pop_back();
}

void Confirm(GameState& state) {
    if (state.Screen == ScreenId::CodeEntry)
        ResolveTypedCode(state);
    else if (state.Screen == ScreenId::Initials)
        CommitInitials(state);
    else
        CommitSaying(state);
}

// Enter on the highlighted key, or a typed character.
void EnterKey(GameState& state) {
    size_t max = static_cast<size_t>(EntryMaxLength(state.Screen));
    // 1. The delete and confirm keys.
    bool confirmed = false;
    if (state.PlayerX == LastColumn(state.PlayerY)) {
        if (state.PlayerY == kConfirmRow) confirmed = true;
        if (state.PlayerY == kDeleteRow && state.EntryChar == 0 && !state.EntryText.empty()) {
            DeleteLast(state);
            return;
        }
    }
    // 2-3. A full code or full initials confirm; a full saying complains.
    if (state.Screen != ScreenId::Saying && state.EntryText.size() == max) confirmed = true;
    if (state.Screen == ScreenId::Saying && state.EntryText.size() >= kEntryLimit) PlaySample(state, 45, kDefaultVolume);
    // 4. Confirmed.
    if (confirmed) {
        Confirm(state);
        return;
    }
    // 5. One more character; a full entry sends the highlight to the confirm key.
    PlaySample(state, 46, kDefaultVolume);
    std::string_view row = KeyRows[std::min<int32_t>(state.PlayerY, kLastRow)];
    char c = state.EntryChar != 0 ? static_cast<char>(state.EntryChar)
                                  : row[std::min<size_t>(state.PlayerX, row.size() - 1)];
    if (state.EntryText.size() < kEntryLimit) state.EntryText += c;
    if (state.EntryText.size() == max) {
        state.PlayerX = kConfirmColumn;
        state.PlayerY = kConfirmRow;
    }
}

void Backspace(GameState& state) {
    if (!state.EntryText.empty()) {
        DeleteLast(state);
        state.PlayerX = kDeleteColumn;
        state.PlayerY = kDeleteRow;
    } else if (state.Screen == ScreenId::CodeEntry) {
        SetScreen(state, ScreenId::MainMenu);
    }
}

}  // namespace

int32_t EntryMaxLength(uint8_t screen) {
    switch (screen) {
    case ScreenId::CodeEntry: return 4;
    case ScreenId::Initials: return 3;
    default: return 32;
    }
}

void EntryKeyDown(GameState& state, uint16_t& key, uint8_t shift) {
    // 1-2. The row as it is before the key.
    int32_t maxCol = LastColumn(state.PlayerY);
    int32_t oldX = state.PlayerX, oldY = state.PlayerY;
    state.EntryChar = 0;
    // 3. Keypad digits.
    if (key >= 96 && key <= 105) key = static_cast<uint16_t>(key - 48);
    // 4. Punctuation of the saying.
    bool shifted = (shift & Mod::Shift) != 0;
    bool digit = key >= '0' && key <= '9';
    if (state.Screen == ScreenId::Saying) state.EntryChar = SayingCharacter(key, shifted);
    // 5. A digit or letter moves the highlight to its key (rows 3, 2, 1, 0).
    if (digit || (key >= 'A' && key <= 'Z')) {
        for (int32_t r = kLastRow; r >= 0; --r) {
            size_t col = KeyRows[r].find(static_cast<char>(key));
            if (col == std::string_view::npos) continue;
            state.PlayerX = static_cast<uint8_t>(col);
            state.PlayerY = static_cast<uint8_t>(r);
            if (!(state.Screen == ScreenId::Saying && digit && shifted)) state.EntryChar = static_cast<uint8_t>(key);
            break;
        }
    }
    // 6. A typed character is Enter on its key.
    if (state.EntryChar != 0) key = Vk::Enter;
    // 7. Sideways moves click (Up and Down clicked in the cursor move).
    if (key == Vk::End || key == Vk::Home || key == Vk::Left || key == Vk::Right) PlaySample(state, 44, kDefaultVolume);
    // 8. The key's action.
    switch (key) {
    case Vk::Left: state.PlayerX = static_cast<uint8_t>(state.PlayerX == 0 ? maxCol : state.PlayerX - 1); break;
    case Vk::Right: state.PlayerX = static_cast<uint8_t>(state.PlayerX + 1 > maxCol ? 0 : state.PlayerX + 1); break;
    case Vk::Down: state.PlayerY = static_cast<uint8_t>(state.PlayerY >= kLastRow ? 0 : state.PlayerY + 1); break;
    case Vk::Up: state.PlayerY = static_cast<uint8_t>(state.PlayerY == 0 ? kLastRow : state.PlayerY - 1); break;
    case Vk::Home: state.PlayerX = 0; break;
    case Vk::End: state.PlayerX = static_cast<uint8_t>(maxCol); break;
    case Vk::Backspace: Backspace(state); break;
    case Vk::Enter:
    case Vk::Space: EnterKey(state); break;
    default: break;
    }
    // 9. The highlight stays within its row and slides from the old key.
    if (!IsEntryScreen(state.Screen)) return;
    if ((key == Vk::Up || key == Vk::Down) && state.PlayerX > LastColumn(state.PlayerY))
        state.PlayerX = static_cast<uint8_t>(LastColumn(state.PlayerY));
    state.CountdownTimers[Slot::EndOfLevel] = 24;
    state.OffsetX = 4 * (state.PlayerY - oldY) + 26 * (state.PlayerX - oldX);
    state.OffsetY = 24 * (state.PlayerY - oldY);
}

void DrawEntryScreen(GameState& state) {
    // 1. The prompt.
    const char* prompt = state.Screen == ScreenId::CodeEntry ? "ENTER CODE:"
                         : state.Screen == ScreenId::Initials ? "ENTER YOUR INITIALS:"
                                                              : "ENTER YOUR COOL SAYING:";
    DrawText(state, 24, 71, prompt, Colour::LightGrey, 144, 128);
    // 2-3. The highlight, bright just after a move, sliding in from the old key.
    state.TextScaleX = 288;
    state.TextScaleY = 288;
    int32_t flash = state.CountdownTimers[Slot::EndOfLevel];
    FillBox(state, 4 * state.PlayerY + 26 * (state.PlayerX + 1) - 4 - state.OffsetX,
            24 * state.PlayerY + 92 - state.OffsetY, 22, 22,
            Rgb{48, 64, static_cast<uint8_t>((2 * flash + 172) & 0xFF)});
    state.OffsetX /= 2;
    state.OffsetY /= 2;
    // 4-5. The keys.
    SetZoom(state, 1);
    for (int32_t r = 0; r <= kLastRow; ++r)
        for (size_t c = 1; c <= KeyRows[r].size(); ++c)
            DrawText(state, 4 * r + 26 * static_cast<int32_t>(c), 24 * r + 92, std::string(1, KeyRows[r][c - 1]),
                     Colour::White);
    // 6. The delete and confirm icons.
    int32_t f = ((state.TickCounter & 0xFFFF) / 2) % 3;
    DrawSprite(state, 290 - state.OffsetX, 98 - state.OffsetY, 7 + f);
    DrawSprite(state, 224 - state.OffsetX, 170 - state.OffsetY, f);
    // 7. A wrong code, on a yellow box (the box needs an explicit x).
    if (state.CountdownTimers[Slot::Message] > 0) {
        const std::string wrong = "!INCORRECT CODE!";
        state.TextBackColor = 0x00FFFF;  // yellow, as 0x00BBGGRR
        DrawText(state, (320 - TextWidth(state, wrong)) / 2, 120, wrong, Colour::Red);
        state.TextBackColor = -1;
    }
    // 8. The entry line: typed characters and placeholders, blinking when full.
    bool saying = state.Screen == ScreenId::Saying;
    state.TextScaleX = saying ? 64 : 128;
    int32_t w = TextWidth(state, "N");
    int32_t cell = saying ? w + 2 : w + w / 2;
    int32_t max = EntryMaxLength(state.Screen);
    bool full = static_cast<int32_t>(state.EntryText.size()) >= max;
    Rgb blink = (state.TickCounter & 2) ? Rgb{160, 160, 160} : Rgb{192, 192, 192};
    for (int32_t i = 1; i <= max; ++i) {
        bool typed = i <= static_cast<int32_t>(state.EntryText.size());
        std::string ch = typed ? std::string(1, state.EntryText[i - 1]) : "_";
        Rgb colour = full ? blink : typed ? Colour::White : Colour::Grey;
        DrawText(state, (320 - max * cell) / 2 + (i - 1) * cell, 196, ch, colour);
    }
}

}  // namespace orvel
