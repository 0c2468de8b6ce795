/*
 * Draws the pieces of the play view: a black clear, the map of cells around the hero, the hero,
 * the sprung-trap marker and the closing beam, then marks the frame done. DrawMap walks the view
 * block row by row and hands each grid cell to DrawCell. DrawCell first tries the plain sprite
 * table, then the cell types whose colour or picture depends on timers, flags or Random draws.
 * Several cells draw from the one Random stream, so the cell order and each type's number of draws
 * fix the sequence that later code sees. The fill colour is shared state: Sprite's colour overload
 * sets it before DrawSprite, whose colour rule may replace it.
 */
#include "gfx/view_draw.h"

#include <algorithm>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "world/map.h"

namespace orvel {

namespace {

// A floor cell's flag byte: bit 6 marks a beam cell, and the low six bits hold the beam counter
// that DrawClosingBeam uses as the bars' thickness in pixels (0..63).
constexpr uint8_t kBeamBit = 0x40;
constexpr uint8_t kBeamCounter = 0x3F;
constexpr Rgb kWhite{255, 255, 255};

// A countdown slot counts as running only while its timer is above zero.
bool Runs(const GameState& state, int slot) { return state.CountdownTimers[slot] > 0; }

// Each channel is converted to uint8_t, which takes it modulo 256, so callers keep their values
// within 0..255.
Rgb Colour(int32_t r, int32_t g, int32_t b) {
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

Rgb Grey(int32_t v) { return Colour(v, v, v); }

// Three separate noise draws, made for blue, green and red in that order.
Rgb Noise(GameState& state, int32_t base, int32_t sign, uint32_t range) {
    // Each channel is base plus sign times its own draw, so sign -1 darkens from base and sign 1
    // brightens.
    int32_t b = base + sign * static_cast<int32_t>(Random(state, range));
    int32_t g = base + sign * static_cast<int32_t>(Random(state, range));
    int32_t r = base + sign * static_cast<int32_t>(Random(state, range));
    return Colour(r, g, b);
}

// The lamp's remaining light, 0..64: 64 when just lit, fading as slot 4 runs out.
int32_t LampLight(const GameState& state) {
    // The clamp to 1 keeps the division defined if 30 s comes to zero ticks. The product is taken
    // in 64 bits so it cannot overflow. For example, with 30000 ms as 600 ticks and 300 ticks
    // left, the light is 300 * 64 / 600 = 32.
    int32_t full = std::max(MsToTicks(state, 30000), 1);
    return static_cast<int32_t>(int64_t{state.CountdownTimers[Slot::Lamp]} * 64 / full);
}

// Where a cell's picture goes: (X, Y) is its place before the glide offsets.
struct CellPlace {
    int32_t X, Y;
};

// Fills the whole cell, shifted by the glide offsets so that it moves with the map.
void Box(GameState& state, CellPlace at, Rgb colour) {
    FillBox(state, at.X + state.OffsetX, at.Y + state.OffsetY, state.CellWidth, state.CellHeight, colour);
}

void Sprite(GameState& state, CellPlace at, int32_t code) { DrawSprite(state, at.X, at.Y, code); }

// The fill colour is set first because DrawSprite paints in the current fill colour unless the
// code's own rule replaces it.
void Sprite(GameState& state, CellPlace at, int32_t code, Rgb colour) {
    SetFillColour(state, colour);
    DrawSprite(state, at.X, at.Y, code);
}

// The first matching case wins: an explosion or hit turns every floor cell white, a teleport turns
// it dark blue, and a running power pill alternates two dark reds by tick. Otherwise only beam
// cells under a running lamp draw anything; any other floor cell keeps the cleared background.
void DrawFloor(GameState& state, CellPlace at, int32_t x, int32_t y) {
    const int32_t t = state.TickCounter;
    if (state.GameFlags & (Flag::Explosion | Flag::Hit)) {
        Box(state, at, kWhite);
    } else if (state.GameFlags & Flag::Teleported) {
        Box(state, at, Colour(0, 0, 128));
    } else if (Runs(state, Slot::PowerPill)) {
        Box(state, at, (t & 1) != 0 ? Colour(16, 0, 0) : Colour(32, 0, 0));
    } else if (Runs(state, Slot::Lamp) && (GetCellFlags(state, x, y) & kBeamBit)) {
        // By lamplight the beams show as faint flickering skulls.
        int32_t g = std::min(state.CountdownTimers[Slot::Lamp] / 2, 96) ^ ((t & 2) != 0 ? 0 : 16);
        // The grey is half the lamp timer capped at 96, with bit 4 flipped on ticks whose bit 1 is
        // clear. For example, a timer of 100 gives 50, shown in turn as 50 and 50 ^ 16 = 34.
        Sprite(state, at, 93, Grey(g));
    }
}

// One teleport frame for all letters on screen: it follows the hero, not the cell.
int32_t TeleportSprite(const GameState& state) {
    // The sum of the hero's position and the tick, kept to 16 bits, steps the frame every tick and
    // again as the hero moves. For example, a hero at (10, 4) on tick 7 gives 21 % 3 = 0, which is
    // sprite 40.
    uint32_t s = (uint32_t{state.PlayerX} + state.PlayerY + static_cast<uint32_t>(state.TickCounter)) & 0xFFFF;
    return static_cast<int32_t>(40 + s % 3);
}

// The cell types drawn as a plain sprite with the code's own colour.
int32_t PlainCellSprite(uint8_t type) {
    // Returns -1 for any type not listed here, which leaves that type to DrawCell's own cases.
    switch (type) {
    case 4: return 71;
    case 6: return 36;
    case 7: return 38;
    case 9: return 30;
    case 11: return 57;
    case 22: return 31;
    case 23: return 37;
    case 24: return 34;
    case 25: return 49;
    case 26: return 48;
    case 27: return 50;
    case 28: return 51;
    case 29: return 52;
    case 30: return 53;
    case 31: return 54;
    case 32: return 55;
    case 33: return 47;
    case 34: return 35;
    case 35: return 58;
    case 36: return 59;
    case 37: return 32;
    case 38: return 56;
    case 40: return 127;
    case 45: return 70;
    case 46: return 66;
    case 47: return 67;
    case 48: return 68;
    case 49: return 72;
    case 50: return 73;
    case 51: return 125;
    case 56: return 79;
    default: break;
    }
    // The ranges map in order: 41..44 to 60..63, 52..55 to 75..78 and 57..60 to 80..83. For
    // example, type 43 gives 62.
    if (type >= 41 && type <= 44) return 60 + (type - 41);
    if (type >= 52 && type <= 55) return 75 + (type - 52);
    if (type >= 57 && type <= 60) return 80 + (type - 57);
    return -1;
}

// Cyan, magenta and yellow: the colours of keys and their doors.
Rgb KeyColour(int32_t which) {
    // `which` must be 0, 1 or 2; any other index is outside the table.
    constexpr Rgb kKeys[3] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
    return kKeys[which];
}

}  // namespace

// For example, a 320-pixel frame with 16-pixel cells puts the hero's cell at x 152.
int32_t CentreCellX(const GameState& state) { return (kScreenWidth - state.CellWidth) / 2; }
int32_t CentreCellY(const GameState& state) { return (kScreenHeight - state.CellHeight) / 2; }

// The fill colour stays black after this, so later steps that need a colour set their own.
void ClearView(GameState& state) {
    SetFillColour(state, Rgb{0, 0, 0});
    FillRect(state, 0, 0, kScreenWidth, kScreenHeight);
    state.TextBackColor = -1;
}

void DrawCell(GameState& state, uint8_t type, int32_t x, int32_t y, int32_t left, int32_t top) {
    const CellPlace at{left, top};
    // A type listed in PlainCellSprite never reaches the switch below, because the table is
    // checked first.
    if (int32_t code = PlainCellSprite(type); code >= 0) {
        Sprite(state, at, code);
        return;
    }
    switch (type) {
    case Cell::Floor: DrawFloor(state, at, x, y); return;
    // Walls and the area outside the map are three-draw noise boxes: walls brighten from 192 and
    // the outside darkens from 208.
    case Cell::Wall: Box(state, at, Noise(state, 192, 1, 8)); return;
    // A beam post makes one Random draw, which shades its green down from 192.
    case Cell::BeamPost: Box(state, at, Colour(0, 192 - static_cast<int32_t>(Random(state, 3)), 0)); return;
    case Cell::Trap: Sprite(state, at, IsTrapActive(state, x, y) ? 44 : 43); return;
    // Only the cell at (BombX, BombY) uses code 126. That code is image 74 drawn under its own
    // colour rule; every other bomb cell shows code 74.
    case Cell::Bomb: Sprite(state, at, x == state.BombX && y == state.BombY ? 126 : 74); return;
    case Cell::Exit: {
        // The draws are made in blue, green, red order. OR-ing in the top bits keeps blue at 128
        // or more and green at 64 or more.
        int32_t b = static_cast<int32_t>(Random(state, 256)) | 128;
        int32_t g = static_cast<int32_t>(Random(state, 256)) | 64;
        int32_t r = static_cast<int32_t>(Random(state, 256));
        Sprite(state, at, 39, Colour(r, g, b));
        return;
    }
    case Cell::Pit: Sprite(state, at, 25 + static_cast<int32_t>(Random(state, 3))); return;
    case Cell::HiddenFloor:
        // At zoom 2 or under the lamp the box is grey and darkens as the lamp's light grows: 192 -
        // 64 = 128 for a fresh lamp, and a plain 192 with the lamp out. Otherwise it is wall-like
        // noise with three draws.
        if (state.Zoom == 2 || Runs(state, Slot::Lamp))
            Box(state, at, Grey(192 - LampLight(state)));
        else
            Box(state, at, Noise(state, 192, 1, 5));
        return;
    case Cell::CyanKey: case Cell::MagentaKey: case Cell::YellowKey:
        // type - CyanKey picks the colour, so the three key types must stay consecutive in cyan,
        // magenta, yellow order.
        Sprite(state, at, 33, KeyColour(type - Cell::CyanKey));
        return;
    case Cell::Outside: Box(state, at, Noise(state, 208, -1, 5)); return;
    default: break;
    }
    if (type >= Cell::CyanDoor && type <= Cell::YellowDoor2) {
        // Door types come in pairs per colour: the parity picks sprite 45 or 46, and the pair
        // index picks the key colour. For example, offset 3 draws 46 in magenta.
        Sprite(state, at, 45 + (type - Cell::CyanDoor) % 2, KeyColour((type - Cell::CyanDoor) / 2));
        return;
    }
    // Teleport letters: A..P always shown, R..Z only by lamplight, Q never.
    if ((type >= 'A' && type <= 'Z') || (type >= 'a' && type <= 'z')) {
        // Clearing bit 5 folds lowercase onto uppercase, so 'r' and 'R' draw alike.
        auto letter = static_cast<uint8_t>(type & ~0x20);
        if (letter <= 'P') {
            // A shown letter makes one Random draw, which is added to 64 for its green.
            Sprite(state, at, TeleportSprite(state), Colour(64, 64 + static_cast<int32_t>(Random(state, 128)), 255));
        } else if (letter >= 'R') {
            // The blue is the lamp's light, so these letters fade with the lamp and are black once
            // it is out.
            Sprite(state, at, TeleportSprite(state), Colour(0, 0, LampLight(state)));
        }
    }
}

void DrawMap(GameState& state) {
    // The hero's cell sits at the centre of the block, and each neighbour is placed one cell size
    // further per step of i or j.
    const int32_t cx = CentreCellX(state), cy = CentreCellY(state);
    for (int32_t j = -state.ViewRadiusY; j <= state.ViewRadiusY; ++j) {
        for (int32_t i = -state.ViewRadiusX; i <= state.ViewRadiusX; ++i) {
            int32_t x = state.PlayerX + i, y = state.PlayerY + j;
            DrawCell(state, GetCell(state, x, y), x, y, cx + i * state.CellWidth, cy + j * state.CellHeight);
        }
    }
}

// The gliding or idle code is worked out first. Being dead, then hurt, then having finished the
// level override it, in that order.
int32_t HeroSpriteCode(GameState& state) {
    const int32_t t = state.TickCounter;
    int32_t code;
    if (state.OffsetX + state.OffsetY != 0) {
        code = (t & 1) == 0 ? 1 : 2;
    } else {
        // Wrapping difference: right across a wrap of the millisecond clock.
        auto idle = static_cast<int32_t>(static_cast<uint32_t>(ClockMs(state)) - static_cast<uint32_t>(state.LastKeyTime));
        code = idle > 15000 && (t & 1) != 0 ? 5 : 0;
    }
    if (state.Health < 1 || state.Energy < 1) return 93;
    if (Runs(state, Slot::HitFlash) || Runs(state, Slot::Bump)) return 4;
    if (state.GameFlags & Flag::LevelDone) return 3;
    return code;
}

void DrawHero(GameState& state) {
    // Subtracting the offsets cancels the shift that DrawSprite adds, so the hero stays at the
    // centre while the map glides.
    const int32_t x = CentreCellX(state) - state.OffsetX, y = CentreCellY(state) - state.OffsetY;
    int32_t code = HeroSpriteCode(state);
    // Only the skull gets its colour set here; the other codes rely on their own colour rule or
    // the current fill colour.
    if (code == 93) SetFillColour(state, kWhite);
    if (state.GameFlags & Flag::Bomb) DrawSprite(state, x, y, 5);
    DrawSprite(state, x, y, code);
}

void DrawTrapMarker(GameState& state) {
    // No offset is cancelled here, so DrawSprite's shift moves the marker with the map.
    if (state.GameFlags & Flag::TrapKilled) DrawSprite(state, CentreCellX(state), CentreCellY(state), 44);
}

void DrawClosingBeam(GameState& state) {
    uint8_t flags = GetCellFlags(state, state.PlayerX, state.PlayerY);
    if (!(flags & kBeamBit)) return;
    const int32_t v = flags & kBeamCounter;
    // The bars follow the glide offsets, as the map cells do.
    const int32_t left = CentreCellX(state) + state.OffsetX, top = CentreCellY(state) + state.OffsetY;
    const Rgb green{0, 176, 0};
    bool postsAboveAndBelow = GetCell(state, state.PlayerX, state.PlayerY - 1) == Cell::BeamPost &&
                              GetCell(state, state.PlayerX, state.PlayerY + 1) == Cell::BeamPost;
    if (postsAboveAndBelow) {
        FillBox(state, left, top, state.CellWidth, v, green);
        // (kScreenHeight + CellHeight) / 2 is the row just past the centre cell's bottom, so the
        // lower bar fills the v rows above it. The right bar on the other branch works the same
        // way.
        FillBox(state, left, (kScreenHeight + state.CellHeight) / 2 + state.OffsetY - v, state.CellWidth, v, green);
    } else {
        FillBox(state, left, top, v, state.CellHeight, green);
        FillBox(state, (kScreenWidth + state.CellWidth) / 2 + state.OffsetX - v, top, v, state.CellHeight, green);
    }
}

void EndViewFrame(GameState& state) {
    // Clears both face requests and sets FrameDone in one write, leaving all other flags as they
    // were.
    state.GameFlags = (state.GameFlags & ~(Flag::HappyFace | Flag::SadFace)) | Flag::FrameDone;
}

}  // namespace orvel
