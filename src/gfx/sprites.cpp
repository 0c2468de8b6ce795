/*
 * Turns a table of 94 hexadecimal images, each eight pixels wide and ten rows high, into
 * SpriteTable, and draws sprites from it as boxes. DrawSprite takes one random byte per call and
 * lets CodeColour choose the fill colour for the code. That choice uses the hero's effects,
 * TickCounter, the timers, flags and that byte. CodeImage then maps the code to an image, and
 * DrawImage adds the view offset and turns each set bit into one Zoom-sized box for FillBoxes.
 * Because every colour rule draws from the same random generator in GameState, the number and
 * order of Random calls in each call shape what later draws see.
 */
#include "gfx/sprites.h"

#include <algorithm>
#include <string_view>

#include "app/game_state.h"
#include "app/random.h"
#include "gfx/framebuffer.h"

namespace orvel {

namespace {

// The images as written down: ten hexadecimal row bytes each, top row first.
constexpr std::array<std::string_view, 94> kImageHex = {
    "FF81A581BD81FF2424E7",  // 0
    "FF81A581BD81FF24E407",  // 1
    "FF81A581BD81FF2427E0",  // 2
    "FF81A981A59981FF24E7",  // 3
    "FF81A395819D81FF24E7",  // 4
    "FF81A581BD81FF2425E6",  // 5
    "FF81A581A59981FF24E7",  // 6
    "3C2424E7A5A53C242466",  // 7
    "3C2424E7A5A53C242660",  // 8
    "3C2424E7A5A53C246406",  // 9
    "3C3C187EBD1818242466",  // 10
    "3C3C187FBC1818242660",  // 11
    "3C3C18FE3D1818246406",  // 12
    "1818003C5A5A18242466",  // 13
    "1818003C5A5A18242660",  // 14
    "1818003C5A5A18246406",  // 15
    "1824187EC3A5BD2442C3",  // 16
    "1824187EC3A5BD2243C0",  // 17
    "1824187EC3A5BD44C203",  // 18
    "7C82AAAA82424181D5AA",  // 19
    "7C82AAAA82424181AB55",  // 20
    "3E41555541428281D5AA",  // 21
    "0000001818007E182466",  // 22
    "0000001818007E18286C",  // 23
    "0000001818007E181436",  // 24
    "0040223494596E7C3800",  // 25
    "00102222B5DEBC743800",  // 26
    "00102A24B4D97E7C3800",  // 27
    "00000000181800000000",  // 28
    "000000183C3C18000000",  // 29
    "00006CFEFEFE7C381000",  // 30
    "000408103E7C08102000",  // 31
    "003C42F991A3BDE1223C",  // 32
    "7C82827C1010101C101C",  // 33
    "00003C429999423C0000",  // 34
    "007E5A7E427E00DBDB18",  // 35
    "04200A10107CFEFEFE7C",  // 36
    "00995A3CFFFF3C5A9900",  // 37
    "00679585B59595956700",  // 38
    "00100038007C00FE0000",  // 39
    "42E0440E841012389011",  // 40
    "4044400E8011107C1051",  // 41
    "04E104140441107C1081",  // 42
    "66008181000081810066",  // 43
    "6666FFFF6666FFFF6666",  // 44
    "18181818181818181818",  // 45
    "00000000FFFF00000000",  // 46
    "001F2345F9898A8CF800",  // 47
    "AAAAAAAAAAAAAAAAAAAA",  // 48
    "00FF00FF00FF00FF00FF",  // 49
    "AAABA8AFA0BF80FF00FF",  // 50
    "00FF80BFA0AFA8ABAAAA",  // 51
    "00FF00FE02FA0AEA2AAA",  // 52
    "AAAA2AEA0AFA02FE00FF",  // 53
    "186ED5AB7E242442423C",  // 54
    "00161F162844EEEE4400",  // 55
    "000040FEFE2F17070000",  // 56
    "003C56939F83463C4200",  // 57
    "0000003C24243C000000",  // 58
    "00007E425A5A427E0000",  // 59
    "0010387C000010387C00",  // 60
    "00000088CCEECC880000",  // 61
    "007C381000007C381000",  // 62
    "0000002266EE66220000",  // 63
    "56959694007E93BB9393",  // 64
    "0000042E3C383E000000",  // 65
    "000F090D197581FFF700",  // 66
    "00003C3C3C3CFF000000",  // 67
    "003C467E4A464A463C00",  // 68
    "00007E424242427E0000",  // 69
    "387CFEFFFFFFFFFF7E1C",  // 70
    "000C1038387CFEFEFE6C",  // 71
    "000084D6ADD5AED47800",  // 72
    "00224141E79999660000",  // 73
    "00000000001866C36618",  // 74
    "0080C0A090888482FF00",  // 75
    "0001030509112141FF00",  // 76
    "00FF82848890A0C08000",  // 77
    "00FF4121110905030100",  // 78
    "0018187E7E1818181800",  // 79
    "000000001818183C4242",  // 80
    "0000C0203C3C20C00000",  // 81
    "42423C18181800000000",  // 82
    "000003043C3C04030000",  // 83
    "070915081C6091925274",  // 84
    "C0F0F8F8BC2202050502",  // 85
    "94B45C3421100819211F",  // 86
    "41212142E484884C427C",  // 87
    "94B45C34211019211F00",  // 88
    "41212142E4848C427E00",  // 89
    "0F1929292929190F0207",  // 90
    "1E3252525252321E0407",  // 91
    "003854A2C488502010E0",  // 92
    "7CD692FE7C5400827C82",  // 93
};

// Reads only '0'..'9' and uppercase 'A'..'F', which is all the table uses: '7' gives 7 and 'A'
// gives 10.
constexpr uint8_t HexDigit(char c) {
    return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

// Row r comes from characters 2r and 2r+1 of an entry, the first giving the high four bits. So
// each 20-character string yields exactly ten row bytes.
constexpr std::array<std::array<uint8_t, 10>, 94> DecodeImages() {
    std::array<std::array<uint8_t, 10>, 94> images{};
    for (size_t n = 0; n < kImageHex.size(); ++n)
        for (size_t r = 0; r < 10; ++r)
            images[n][r] = static_cast<uint8_t>(HexDigit(kImageHex[n][2 * r]) << 4 | HexDigit(kImageHex[n][2 * r + 1]));
    return images;
}

// Like Colour, it keeps only the low eight bits of its argument, so a value past 255 wraps around.
constexpr Rgb Grey(int32_t v) {
    auto g = static_cast<uint8_t>(v);
    return Rgb{g, g, g};
}

// The casts wrap rather than saturate. For code 54 with d = 200, green is 280 and becomes 24, and
// blue is 360 and becomes 104.
constexpr Rgb Colour(int32_t r, int32_t g, int32_t b) {
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// A timer slot counts as running only while its count is above zero.
bool Runs(const GameState& state, int slot) { return state.CountdownTimers[slot] > 0; }
// True when any one of the bits in `flags` is set, so a mask of two flags matches either of them.
bool Has(const GameState& state, uint32_t flags) { return (state.GameFlags & flags) != 0; }

// The hero's colour tells the strongest effect on him, in this order.
Rgb HeroColour(GameState& state) {
    // The checks run top to bottom and the first one that matches decides, so an explosion or hit
    // hides every effect below it.
    if (Has(state, Flag::Explosion | Flag::Hit)) return Colour(0, 0, 128);
    if (Has(state, Flag::HeldInBeam)) return Colour(64, 160, 0);
    if (Runs(state, Slot::Poison)) return Colour(32, 144, 112);
    if (Runs(state, Slot::HitFlash)) return Colour(255, 0, 255);
    if (Runs(state, Slot::Bump)) return Colour(128, 0, 224);
    if (Has(state, Flag::InPit)) return Colour(192, 0, 128);
    if (Has(state, Flag::ItemPicked)) return Colour(32, 32, 255);
    if (Has(state, Flag::Teleported)) return Colour(160, 160, 255);
    if (Runs(state, Slot::Calm)) return Colour(0, 0, 96);
    if (Has(state, Flag::TimerExpired)) return Colour(96, 96, 128);
    if (Runs(state, Slot::PowerPill)) {
        // The power pill flickers more the closer it is to its end.
        uint32_t half = static_cast<uint32_t>(state.CountdownTimers[Slot::PowerPill] / 2);
        // When no power pill runs, this Random call is never made, so the random sequence differs
        // with the pill.
        return Random(state, half) == 0 ? Colour(0, 0, 224) : Colour(255, 255, 255);
    }
    return Colour(0, 0, 224);
}

// The fill colour of `code` (0..127) from its rule and the call's random byte d;
// false for the codes that keep the caller's colour.
bool CodeColour(GameState& state, int32_t code, int32_t d, Rgb& colour) {
    const int32_t t = state.TickCounter;
    // The power pill takes over the whole range 7..21 here, before the switch, using d as red and
    // the two fresh draws as green and blue.
    if (code >= 7 && code <= 21) {
        // Both extra draws are made whether the power pill runs or not.
        int32_t b = static_cast<int32_t>(Random(state, 256));
        int32_t g = static_cast<int32_t>(Random(state, 256));
        if (Runs(state, Slot::PowerPill)) {
            colour = Colour(d, g, b);
            return true;
        }
    }
    // Without a power pill, codes 7..21 fall through to their own cases below, and the two draws
    // above stay unused.
    switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 5: colour = HeroColour(state); return true;
    case 6: case 92: colour = Colour(255, 0, 255); return true;
    case 7: case 8: case 9: colour = Colour(255, d, 0); return true;
    case 10: case 11: case 12: colour = Colour(128 - (d >> 4), 192, 0); return true;
    case 13: case 14: case 15: colour = Colour(255, 0, d >> 1); return true;
    case 16: case 17: case 18: colour = Colour(255, d, 255); return true;
    case 19: case 20: case 21: colour = Grey(240 - (d >> 4)); return true;
    // These codes leave the fill colour as the caller set it. KeySymbol in the HUD sets a key's
    // colour just before drawing code 33.
    case 22: case 23: case 24: case 33: case 39: case 40: case 41: case 42: case 45: case 46: case 64:
    case 93:
        return false;
    case 25: case 26: case 27: colour = Colour(255, d, d >> 1); return true;
    // The grey steps down from 192 to 177 as the low four bits of the tick count rise, then jumps
    // back.
    case 28: colour = Grey(192 - (t & 15)); return true;
    case 29: colour = Colour(255, d, d); return true;
    // Both terms are either 0 or 4, so the colour barely moves between pure red and a near-pure
    // red.
    case 30: colour = Colour(255, t & 4, t & 4); return true;
    case 31: colour = Colour(64, 160, 255); return true;
    case 32: colour = Colour(248, 192, d >> 4); return true;
    case 34: colour = Colour(160, 160 - (d >> 3), 144); return true;
    case 35: case 90: case 91: colour = Colour(0, 0, 224); return true;
    case 36: colour = Colour(64, 92, 128); return true;
    case 37: colour = Colour(128, 255, 255); return true;
    case 38: colour = (t & 4) == 0 ? Grey(0) : Grey(128); return true;
    case 43: case 44: colour = Colour(0, 255, (t & 7) * 4); return true;
    case 47: colour = Colour(144, 144, 64); return true;
    case 48: case 49: case 50: case 51: case 52: case 53: case 57: colour = Grey(96); return true;
    case 54: colour = Colour(d, d + 80, d + 160); return true;
    case 55: colour = Colour(255, d >> 4, d >> 4); return true;
    case 56: colour = Colour(128, 144, 160); return true;
    case 58: colour = Colour(160, 0, 0); return true;
    case 59: colour = Colour(0, 192, 0); return true;
    case 60: case 61: case 62: case 63: colour = Grey((t & 2) != 0 ? 128 : 96); return true;
    case 65: colour = Grey(72); return true;
    case 66: colour = Colour(128, 96, d >> 2); return true;
    case 67: colour = Colour(0, 0, 128 + (d >> 2)); return true;
    case 68: colour = Colour(144, 160, 186); return true;
    case 69: colour = Colour(96, 80, 72); return true;
    // Makes three more random draws, in blue, green, red order, each lowering its channel by 0 to
    // 4 if Random(n) stays below n.
    case 70: {
        int32_t b = 192 - static_cast<int32_t>(Random(state, 5));
        int32_t g = 192 - static_cast<int32_t>(Random(state, 5));
        int32_t r = 192 - static_cast<int32_t>(Random(state, 5));
        colour = Colour(r, g, b);
        return true;
    }
    // t & 8 is 0 or 8. So red is 160 or 168, green 239 or 247, and blue 0 or 128.
    case 71: colour = Colour(160 + (t & 8), 239 + (t & 8), 16 * (t & 8)); return true;
    // t & 16 is 0 or 16, which switches red between 239 and 255.
    case 72: colour = Colour(239 + (t & 16), 144 + (t & 16), 64 + (t & 16)); return true;
    case 73: colour = Colour(160 + (t & 8), 144 + (t & 8), 247 + (t & 8)); return true;
    case 74: colour = Colour(114, 128, 144); return true;
    case 75: case 76: case 77: case 78: colour = Colour(64 + (d >> 2), 64 + (d >> 2), 255); return true;
    case 79: colour = Grey(d >> 4); return true;
    case 80: case 81: case 82: case 83: colour = Colour(192, 180, 160); return true;
    case 84: case 85: case 86: case 87: colour = (t & 1) == 0 ? Colour(224, 0, 0) : Colour(192, 0, 0); return true;
    case 125: case 127: colour = Colour(0, 176 - (d >> 3), 0); return true;
    case 126: colour = (t & 1) != 0 ? Colour(114, 128, 144) : Colour(214, 228, 244); return true;
    // This covers every code from 94 to 124 too. Those get a colour but, having no image, draw
    // nothing.
    default: colour = Colour(d, 0, 0); return true;  // 88, 89 and the codes without a rule
    }
}

// The image a code draws, or nullptr for the codes that have none.
const std::array<uint8_t, 10>* CodeImage(int32_t code) {
    // Codes 125, 126 and 127 borrow images 73, 74 and 34 and have colour rules of their own. Every
    // other code outside 0..93 has no image.
    if (code >= 0 && code <= 93) return &SpriteTable[code];
    if (code == 125) return &SpriteTable[73];
    if (code == 126) return &SpriteTable[74];
    if (code == 127) return &SpriteTable[34];
    return nullptr;
}

// Sprite positions come from actor fields that level scripts may set to
// anything; positions this far off the frame cannot overflow and show nothing.
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); }

}  // namespace

// Holds the decoded rows for the whole program; CodeImage returns pointers into it.
const std::array<std::array<uint8_t, 10>, 94> SpriteTable = DecodeImages();

// The random byte is taken even when the bush returns early or the code has no image, so each call
// uses up exactly one draw before any rule-dependent ones.
void DrawSprite(GameState& state, int32_t x, int32_t y, int32_t code) {
    // 1. The call's own random byte, drawn before anything else.
    auto d = static_cast<int32_t>(Random(state, 256));
    // 2. The bush shows only by lamplight.
    if (code == 79 && !Runs(state, Slot::Lamp)) return;
    // 3. The colour rule.
    if (code >= 0 && code < 128) {
        // It is read only after CodeColour has returned true and so has written it.
        Rgb colour;
        if (CodeColour(state, code, d, colour)) SetFillColour(state, colour);
    }
    // 4. The image.
    if (const std::array<uint8_t, 10>* image = CodeImage(code)) DrawImage(state, x, y, *image);
}

// Positions are frame coordinates plus the view offset. The HUD's Symbol subtracts OffsetX and
// OffsetY first, so its symbols end up fixed on the frame.
void DrawImage(GameState& state, int32_t x, int32_t y, const std::array<uint8_t, 10>& image) {
    // Column by column, each from the bottom row up (the order of FillBox's own
    // draws), one Zoom x Zoom box per pixel.
    const int32_t zoom = state.Zoom;
    // The sums are done in 64 bits and then clamped, so an extreme x or offset cannot overflow.
    const int64_t left = int64_t{x} + state.OffsetX, top = int64_t{y} + state.OffsetY;
    // An image has 8 x 10 pixels, so 80 boxes is the most any image can need.
    std::array<BoxOrigin, 80> boxes;
    size_t count = 0;
    // Bit 7 - c of a row byte is column c, so the 0x80 bit is the leftmost column. With zoom 2 and
    // left 10, column 3 starts at x 16.
    for (int32_t c = 0; c < 8; ++c) {
        for (int32_t r = 9; r >= 0; --r) {
            if ((image[r] >> (7 - c)) & 1) boxes[count++] = {Clamp(left + c * zoom), Clamp(top + r * zoom)};
        }
    }
    // Only the `count` boxes actually filled are passed on; an all-zero image passes an empty
    // span.
    FillBoxes(state, std::span(boxes.data(), count), zoom, zoom);
}

}  // namespace orvel
