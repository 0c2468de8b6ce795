/*
 * Decodes the hexadecimal glyph strings into the StrokeFont table, then measures and draws text
 * with it on the frame buffer. Each glyph is a run of nibble-coded points joined by one-pixel
 * lines through DrawLine, scaled by TextScaleX and TextScaleY in steps of 1/256. TextWidth and the
 * pen advance in DrawText use the same rounded width per glyph, so a measured text lines up with
 * what is drawn. The DrawText overloads chain: the scale form sets the scales, the colour form
 * sets the pen colour, and the plain form draws with whatever GameState already holds.
 */
#include "gfx/font.h"

#include <algorithm>
#include <string_view>

#include "gfx/framebuffer.h"

namespace orvel {

namespace {

// The glyphs as written down, one hexadecimal byte string per character code
// 32..96; decoded once at compile time.
constexpr std::array<std::string_view, 65> kGlyphHex = {
    "0B",                                                                                      // 32
    "0300303A0A00000F3F3D0D0F",                                                                // 33 !
    "050020240400003050543430",                                                                // 34 "
    "0F03333060639390C0C3F3F6C6C9F9FCCCCF9F9C6C6F3F3C0C0939360603036696996966",                // 35 #
    "0E0331515070718180A0A1E1E34346B6E8ECBEAEAF8F8E7E7F5F5E0E0CBCB929080331",                  // 36 $
    "0F02203052533525030202223233232222DFCFADACCADAFCFDDFDFDDCDCCDCDDDD0F3FF0C00F",            // 37 %
    "0D082646426080A2A6B6C5D5D8C8CCDCDFCFBE9F3F0D080863838666636339999C3C39",                  // 38 &
    "03003033250500",                                                                          // 39 '
    "0404305053333C5C5F3F0B04",                                                                // 40 (
    "04030020535C2F0F0C2C2303",                                                                // 41 )
    "0C132232545261718284A2B2C3C4A6C6D7D8C9A9CBCCBDAD8B8D7E6E5D5B3D2D1C1B3919080716361413",    // 42 *
    "0C0767608087E7E9898F6F690907",                                                            // 43 +
    "050F2E2B4B4E2F0F",                                                                        // 44 ,
    "080907878909",                                                                            // 45 -
    "030F3F3D0D0F",                                                                            // 46 .
    "0E0F3FE0B00F",                                                                            // 47 /
    "0A022080A2AE8F2F0E020233737D3D33",                                                        // 48 0
    "070C2C250530505C7C7F0F0C",                                                                // 49 1
    "0A0F0C7673333505032080A3A73CACAF0F",                                                      // 50 2
    "0A05033070A3A697A8AC7F3F0C0A3A3C7C7959567673333505",                                      // 51 3
    "090030377770A0AF7F7A0A00",                                                                // 52 4
    "0A00A0A3333686A8AD8F0F0C7C790900",                                                        // 53 5
    "0A022080A2A47473333686A8AD8F2F0D020239797C3C39",                                          // 54 6
    "090090923F0F630300",                                                                      // 55 7
    "09022080A2A798A9AD8F2F0D091807020239797C3C39393373763633",                                // 56 8
    "09022080A2AD8F0F0C7C79290702023373763633",                                                // 57 9
    "0503333606030309393C0C09",                                                                // 58 :
    "050434370704040A3A3C1E0E0A",                                                              // 59 ;
    "0907619137389E6E0807",                                                                    // 60 <
    "0805858707050508888A0A08",                                                                // 61 =
    "09013197983E0E686701",                                                                    // 62 >
    "0A032080A3A789696A3A3856767333340403033C6C6F3F3C",                                        // 63 ?
    "0E0220C0E2EB6B494664A4A9C9C2222DEDEF2F0D02026686886866",                                  // 64 @
    "0F0F50A0FFCFBC4C3F0F0F83A9597383",                                                        // 65 A
    "0C0F00A0C2C6A8CACEAF0F0000339396873733333A8A9B9C8D3D3A",                                  // 66 B
    "0CC6C2A020020E2FAFCECA9A9D3D339396C6",                                                    // 67 C
    "0C00A0C2CEAF0F000033939D3D33",                                                            // 68 D
    "0A00A0A333368689393DADAF0F00",                                                            // 69 E
    "0900A0A333368689393F0F00",                                                                // 70 F
    "0CC5C2A020020E2FAFCEC8686A9A9D3D339395C5",                                                // 71 G
    "0B0030378780B0BF8F8A3A3F0F00",                                                            // 72 H
    "0300303F0F00",                                                                            // 73 I
    "0B80B0BE9F2F0E0A3A3D8D80",                                                                // 74 J
    "0B00303690C048CF8F3B3F0F00",                                                              // 75 K
    "0A00303DADAF0F00",                                                                        // 76 L
    "0F00207DD0F0FFDFD69F6F262F0F00",                                                          // 77 M
    "0E0030BDB0E0EFAF343F0F00",                                                                // 78 N
    "0C0220A0C2CEAF2F0E020233939D3D33",                                                        // 79 O
    "0B0090B2B799393F0F00003383863633",                                                        // 80 P
    "0D0220A0C2CEEF2F0E020233939C8B5B7D3D33",                                                  // 81 Q
    "0B0090B2B89ACF9F6A3A3F0F0000338387783833",                                                // 82 R
    "0C0220A0C2C494933336A6C8CEAF2F0E0C3C3D9D99290702",                                        // 83 S
    "0B00B0B3737F4F430300",                                                                    // 84 T
    "0C00303D8D80B0BE9F2F0E00",                                                                // 85 U
    "0C00306D90C08F4F00",                                                                      // 86 V
    "0E00204C6080ACC0E0BF9F755F3F00",                                                          // 87 W
    "0C00306690C088CF9F6A3F0F4800",                                                            // 88 X
    "0D002067A0D0898F5F5900",                                                                  // 89 Y
    "0E00E05DEDEF0F930300",                                                                    // 90 Z
    "04005053333C5C5F0F00",                                                                    // 91 [
    "0D0030DFAF00",                                                                            // 92 backslash
    "0400505F0F0C2C230300",                                                                    // 93 ]
    "0804408464422404",                                                                        // 94 ^
    "060F9F9D0D0F",                                                                            // 95 _
    "0300202334140200",                                                                        // 96 `
};

// Only '0' to '9' and upper-case 'A' to 'F' map to their values ('A' gives 10). Any other
// character yields a meaningless value, so the glyph strings must stay upper case.
constexpr uint8_t HexDigit(char c) {
    return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

// Each string becomes one glyph. Count is half the string length, so an odd trailing character is
// dropped. Byte i is built from character 2i as the high nibble and character 2i+1 as the low
// nibble.
constexpr std::array<StrokeGlyph, 65> DecodeFont() {
    std::array<StrokeGlyph, 65> font{};
    for (size_t g = 0; g < kGlyphHex.size(); ++g) {
        std::string_view hex = kGlyphHex[g];
        font[g].Count = static_cast<uint8_t>(hex.size() / 2);
        for (size_t i = 0; i < hex.size() / 2; ++i)
            font[g].Bytes[i] = static_cast<uint8_t>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    }
    return font;
}

// Pen positions far off the frame are held at a distance that cannot overflow
// while lines are stepped; a glyph spans at most a few thousand pixels, so
// nothing that could reach the frame is moved.
constexpr int64_t kFarAway = int64_t{1} << 28;

// Used on every glyph point and on the background box corner, where caller coordinates plus
// offsets could pass the 32-bit range.
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kFarAway, kFarAway)); }

// The strokes of one glyph with its top-left corner at (left, top).
void DrawGlyph(GameState& state, const StrokeGlyph& glyph, int64_t left, int64_t top) {
    // penX and penY hold the last point placed. They are read only after a point has been placed,
    // because lifted starts true.
    int32_t penX = 0, penY = 0;
    // Because uint8_t wraps, this holds even when Bytes[1] is 255, which gives prev 0.
    uint8_t prev = static_cast<uint8_t>(glyph.Bytes[1] + 1);  // the first point never lifts
    bool lifted = true;
    // Starts at 1 because Bytes[0] is the advance base, not a point; a glyph with Count 1 draws
    // nothing.
    for (int i = 1; i < glyph.Count; ++i) {
        uint8_t b = glyph.Bytes[i];
        // A byte equal to the one before it is the lift marker: the next distinct point starts a
        // new stroke instead of joining the last one.
        if (b == prev) {
            lifted = true;
            continue;
        }
        prev = b;
        // Example: with TextScaleX 512, a point whose x nibble is 3 lands 3 * 512 >> 8 = 6 pixels
        // right of left. The whole product is shifted, so rounding happens once per coordinate.
        int32_t x = Clamp(left + ((b >> 4) * state.TextScaleX >> 8));
        int32_t y = Clamp(top + ((b & 15) * state.TextScaleY >> 8));
        // DrawLine stops short of (x, y), and the next segment starts there, so joined segments
        // plot each shared point once. The final point of a stroke is left unplotted.
        if (!lifted) DrawLine(state, penX, penY, x, y);
        lifted = false;
        penX = x;
        penY = y;
    }
}

}  // namespace

const std::array<StrokeGlyph, 65> StrokeFont = DecodeFont();

// Casting through unsigned char keeps negative char values (codes 128 and up) out of the table.
// The code is then an offset from 32, so '!' (33) is entry 1.
const StrokeGlyph* FindGlyph(char c) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 96) return nullptr;
    return &StrokeFont[code - 32];
}

// Walks the same glyphs DrawText draws and skips codes FindGlyph rejects. Example at TextScaleX
// 256 with two glyphs of base 10: 13 + 13 - 3 = 23 pixels.
int32_t TextWidth(const GameState& state, const std::string& text) {
    int32_t width = 0;
    for (char c : text)
        if (const StrokeGlyph* glyph = FindGlyph(c)) width += (glyph->Bytes[0] + 3) * state.TextScaleX >> 8;
    if (!text.empty()) width -= 3 * state.TextScaleX >> 8;
    return width;
}

// At scale 256 a line is 16 pixels high; at 128 it is 8.
int32_t LineHeight(const GameState& state) { return state.TextScaleY * 16 >> 8; }

// Example: 0x00336699 gives r 0x99, g 0x66 and b 0x33. The top byte is ignored.
Rgb ColourFromWord(int32_t word) {
    auto w = static_cast<uint32_t>(word);
    return Rgb{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16)};
}

// The scales are written into GameState before drawing, so later TextWidth and LineHeight calls
// measure at them too.
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour,
              uint16_t scaleX, uint16_t scaleY) {
    state.TextScaleX = scaleX;
    state.TextScaleY = scaleY;
    DrawText(state, x, y, text, colour);
}

// Only the pen colour changes here. The background box takes its colour from TextBackColor.
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour) {
    SetPenColour(state, colour);
    DrawText(state, x, y, text);
}

// Centring example: a 100-pixel text starts at (320 - 100) / 2 = 110. A text wider than 320 gets a
// negative start and runs off both sides.
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text) {
    // 1. Pen start; centring rounds toward zero.
    int64_t pen = x == kCentreX ? (kScreenWidth - TextWidth(state, text)) / 2 : x;
    // 2. The optional box behind the text, from the caller's own x.
    if (state.TextBackColor != -1 && !text.empty()) {
        // FillBox with a colour also makes that colour the fill colour and sets the fill mode to
        // solid. During play with the round lens running, it may draw a disc and takes a Random
        // draw. So drawing text changes later fills and the random sequence. The height covers 15
        // font units plus one pixel above and below.
        FillBox(state, Clamp(int64_t{x} - 1), Clamp(int64_t{y} - 1), TextWidth(state, text) + 2,
                (15 * state.TextScaleY >> 8) + 2, ColourFromWord(state.TextBackColor));
    }
    // 3. The glyphs, each advancing the pen by its own rounded width.
    for (char c : text) {
        const StrokeGlyph* glyph = FindGlyph(c);
        // An unsupported character is skipped without advancing, which matches TextWidth.
        if (!glyph) continue;
        DrawGlyph(state, *glyph, pen, y);
        // Each advance is rounded on its own. At scale 384 a base-10 glyph advances 13 * 384 >> 8
        // = 19 pixels every time, and the lost half pixel never accumulates.
        pen += (glyph->Bytes[0] + 3) * state.TextScaleX >> 8;
    }
}

}  // namespace orvel
