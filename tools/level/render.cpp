#include "render.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

#include "app/clock.h"
#include "app/game_state.h"
#include "data/level.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "gfx/view_draw.h"
#include "host/headless_host.h"
#include "world/actors.h"
#include "world/map.h"

namespace orvel {

namespace {

// Marks for the actors the game never draws, in the sprites' 8 by 10 form.
constexpr std::array<std::array<uint8_t, 10>, 4> kMarkerArrows = {{
    {0x00, 0x00, 0x10, 0x38, 0x7C, 0x10, 0x10, 0x10, 0x00, 0x00},  // up
    {0x00, 0x00, 0x00, 0x08, 0x0C, 0x7E, 0x0C, 0x08, 0x00, 0x00},  // right
    {0x00, 0x00, 0x10, 0x10, 0x10, 0x7C, 0x38, 0x10, 0x00, 0x00},  // down
    {0x00, 0x00, 0x00, 0x10, 0x30, 0x7E, 0x30, 0x10, 0x00, 0x00},  // left
}};
constexpr std::array<uint8_t, 10> kCross = {0x00, 0x00, 0x00, 0x24, 0x18, 0x18, 0x24, 0x00, 0x00, 0x00};
constexpr Rgb kMarkerColour{255, 160, 0};
constexpr Rgb kCrossColour{160, 160, 160};
constexpr Rgb kBushColour{0, 112, 0};
constexpr Rgb kInvisibleTeleportColour{64, 64, 128};
constexpr uint8_t kHeroAtRest = 0;

// A block of whole cells small enough for the frame buffer: the map is drawn
// block by block, so every cell and actor is drawn once with its own Random draws
// and no seams show where the blocks meet.
struct Block {
    int32_t Column, Row, Columns, Rows;
    // Whether a square of `size` cells at (x, y) reaches into the block.
    bool Reaches(int64_t x, int64_t y, int64_t size) const {
        return x + size > Column && x < Column + Columns && y + size > Row && y < Row + Rows;
    }
};

// The game state of a freshly loaded level, set to the moment the picture shows.
void Prepare(GameState& s, const LevelRecord& record, int zoom) {
    FillLevel(s, record);
    InitPalette(s);
    SetZoom(s, static_cast<uint8_t>(zoom));
    // Figures stand in their cells, in their resting frame.
    for (ActorRecord& a : s.Actor) a.SubX = a.SubY = 0;
    s.TickCounter = kRenderTickCounter;
    s.GameFlags = 0;
    s.CountdownTimers.fill(0);
    s.CountdownTimers[Slot::Lamp] = MsToTicks(s, 30000);
}

void DrawMark(GameState& s, int64_t left, int64_t top, const std::array<uint8_t, 10>& image, Rgb colour) {
    SetFillColour(s, colour);
    DrawImage(s, static_cast<int32_t>(left), static_cast<int32_t>(top), image);
}

// Cells that even the lamp hardly shows (a bush's flicker is all but black) or
// never shows (the teleports heard only) get their image in a colour of their own.
void MarkUnseenCell(GameState& s, uint8_t type, int32_t left, int32_t top) {
    if (type == Cell::Bush) DrawMark(s, left, top, SpriteTable[79], kBushColour);
    if (type == 'Q' || type == 'q') DrawMark(s, left, top, SpriteTable[40], kInvisibleTeleportColour);
}

// An actor as the game draws it, or the mark of one the game never shows.
void DrawActorOrMark(GameState& s, const ActorRecord& a, int64_t left, int64_t top) {
    switch (a.State & ActorBit::Type) {
    case ActorType::Marker: DrawMark(s, left, top, kMarkerArrows[a.State & ActorBit::Dir], kMarkerColour); return;
    case ActorType::Inert: DrawMark(s, left, top, kCross, kCrossColour); return;
    case ActorType::Target:
        // Also under a crate, where the game hides it.
        DrawSprite(s, static_cast<int32_t>(left), static_cast<int32_t>(top), 69);
        return;
    case ActorType::Dying:
        // Without frames left the game frees the slot before showing it.
        if ((a.Counter & 7) == 0) {
            DrawMark(s, left, top, kCross, kCrossColour);
            return;
        }
        break;
    default: break;
    }
    ActorRecord copy = a;  // drawing counts a dying actor's frames down
    DrawActor(s, copy, left, top);
}

void DrawBlock(GameState& s, const Block& b) {
    const int32_t cw = s.CellWidth, ch = s.CellHeight;
    ClearView(s);
    for (int32_t y = b.Row; y < b.Row + b.Rows; ++y)
        for (int32_t x = b.Column; x < b.Column + b.Columns; ++x) {
            const int32_t left = (x - b.Column) * cw, top = (y - b.Row) * ch;
            DrawCell(s, GetCell(s, x, y), x, y, left, top);
            MarkUnseenCell(s, GetCell(s, x, y), left, top);
        }
    // The game draws its actors from the highest slot down, the hero last.
    for (int32_t i = kActorCount - 1; i >= 0; --i) {
        const ActorRecord& a = s.Actor[i];
        int64_t size = (a.State & ActorBit::Type) == ActorType::Boss ? 2 : 1;
        if (!(a.State & ActorBit::Alive) || !b.Reaches(a.X, a.Y, size)) continue;
        DrawActorOrMark(s, a, (int64_t{a.X} - b.Column) * cw, (int64_t{a.Y} - b.Row) * ch);
    }
    int32_t start = FindCell(s, Cell::Start, 1);
    int32_t sx = start & 0xFFFF, sy = start >> 16;
    if (start >= 0 && b.Reaches(sx, sy, 1)) DrawSprite(s, (sx - b.Column) * cw, (sy - b.Row) * ch, kHeroAtRest);
}

// Copies the block's cells from the frame buffer, through the palette, into its
// place in the picture.
void CopyBlock(const GameState& s, const Block& b, RgbImage& image) {
    const int32_t width = b.Columns * s.CellWidth, height = b.Rows * s.CellHeight;
    const int32_t left = b.Column * s.CellWidth, top = b.Row * s.CellHeight;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Rgb& c = s.Palette[s.FrameBuffer[static_cast<size_t>(y) * kScreenWidth + x]];
            uint8_t* p = &image.Pixels[(static_cast<size_t>(top + y) * image.Width + left + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

}  // namespace

RgbImage RenderLevel(const LevelRecord& record, int zoom) {
    zoom = std::clamp(zoom, 1, 16);
    HeadlessHost host;
    GameState s;
    s.host = &host;
    host.interval = SpeedIntervals[s.SpeedIndex];
    Prepare(s, record, zoom);
    RgbImage image{kGridSize * s.CellWidth, kGridSize * s.CellHeight, {}};
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    const int32_t columns = kScreenWidth / s.CellWidth, rows = kScreenHeight / s.CellHeight;
    for (int32_t row = 0; row < kGridSize; row += rows)
        for (int32_t column = 0; column < kGridSize; column += columns) {
            Block b{column, row, std::min(columns, kGridSize - column), std::min(rows, kGridSize - row)};
            DrawBlock(s, b);
            CopyBlock(s, b, image);
        }
    return image;
}

std::string EncodePng(const RgbImage& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.Pixels[static_cast<size_t>(y) * image.Width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace orvel
