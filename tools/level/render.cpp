#include "render.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

#include "app/game_state.h"
#include "world/map.h"

namespace orvel {

namespace {

// How a cell type is drawn: a colour and whether it fills the cell (walls, floors)
// or sits in it as a smaller box (items).
struct CellLook {
    Rgb Colour;
    bool Item;
};

constexpr Rgb kFloor{24, 24, 24};

CellLook LookOf(uint8_t t) {
    switch (t) {
    case Cell::Floor: return {kFloor, false};
    case Cell::Wall: return {{196, 196, 196}, false};
    case Cell::BeamPost: return {{0, 190, 0}, false};
    case Cell::Trap: return {{0, 160, 140}, true};
    case Cell::Medikit: return {{160, 239, 16}, true};
    case Cell::Bomb: return {{114, 128, 144}, true};
    case Cell::Dynamite: return {{64, 92, 128}, true};
    case Cell::Start: return {{0, 0, 224}, false};
    case Cell::Exit: return {{255, 64, 160}, false};
    case Cell::Heart: return {{255, 0, 0}, true};
    case Cell::Pit: return {{200, 90, 40}, false};
    case Cell::Clock: return {{255, 200, 0}, true};
    case Cell::HiddenFloor: return {{150, 150, 150}, false};
    case Cell::CyanKey: return {{0, 255, 255}, true};
    case Cell::MagentaKey: return {{255, 0, 255}, true};
    case Cell::YellowKey: return {{255, 255, 0}, true};
    case Cell::CyanDoor: case Cell::CyanDoor2: return {{0, 160, 160}, false};
    case Cell::MagentaDoor: case Cell::MagentaDoor2: return {{160, 0, 160}, false};
    case Cell::YellowDoor: case Cell::YellowDoor2: return {{160, 160, 0}, false};
    case Cell::Food: return {{64, 160, 255}, true};
    case Cell::SmartBomb: return {{128, 255, 255}, true};
    case Cell::MapSpot: return {{160, 150, 144}, true};
    case Cell::RoundLens: return {{200, 120, 240}, true};
    case Cell::PowerPill: return {{248, 192, 8}, true};
    case Cell::Crate: return {{144, 144, 64}, false};
    case Cell::Hideout: return {{0, 0, 224}, true};
    case Cell::SwitchOn: return {{160, 0, 0}, true};
    case Cell::SwitchOff: return {{0, 192, 0}, true};
    case Cell::Potion: return {{248, 192, 16}, true};
    case Cell::Gun: return {{128, 144, 160}, true};
    case Cell::Lamp: return {{0, 176, 0}, true};
    case Cell::Rock: return {{110, 100, 90}, false};
    case Cell::Boots: return {{128, 96, 40}, true};
    case Cell::Calm: return {{0, 0, 160}, true};
    case Cell::Barrel: return {{144, 160, 186}, false};
    case Cell::Confusion: return {{255, 160, 64}, true};
    case Cell::Distortion: return {{160, 144, 247}, true};
    case Cell::Magnifier: return {{0, 176, 0}, true};
    case Cell::Bush: return {{40, 90, 40}, false};
    case Cell::Outside: return {{208, 208, 208}, false};
    default: break;
    }
    if (t >= Cell::PipeH && t <= Cell::PipeUL) return {{96, 96, 96}, false};
    if (t >= Cell::ConveyorUp && t <= Cell::ConveyorLeft) return {{112, 112, 112}, false};
    if (t >= Cell::MirrorA && t <= Cell::MirrorD) return {{110, 110, 255}, false};
    if (t >= Cell::TurretUp && t <= Cell::TurretLeft) return {{192, 180, 160}, false};
    return {kFloor, false};
}

Rgb ActorColour(uint16_t type) {
    static constexpr std::array<Rgb, 16> colours = {{
        {255, 64, 0},    {128, 192, 0},  {255, 0, 128},   {255, 128, 255}, {240, 240, 240}, {255, 255, 255},
        {255, 255, 128}, {72, 72, 72},   {96, 80, 72},    {180, 160, 140}, {255, 0, 255},   {255, 120, 120},
        {120, 200, 255}, {60, 60, 60},   {128, 144, 160}, {224, 0, 0}}};
    return colours[(type >> 2) & 15];
}

// 3 by 5 capitals for the teleport letters, one row per 3 bits.
constexpr std::array<uint16_t, 26> kLetters = {
    0x2BED, 0x6BAE, 0x3923, 0x6B6E, 0x79A7, 0x79A4, 0x396B, 0x5BED, 0x7497, 0x126A, 0x5BAD, 0x4927, 0x5FED,
    0x6B6D, 0x2B6A, 0x6BA4, 0x2B73, 0x6BAD, 0x388E, 0x7492, 0x5B6F, 0x5B6A, 0x5BFD, 0x5AAD, 0x5A92, 0x72A7};

class Canvas {
public:
    Canvas(int w, int h) : image_{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)} {}

    void Box(int x, int y, int w, int h, Rgb c) {
        for (int j = std::max(y, 0); j < std::min(y + h, image_.Height); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, image_.Width); ++i) {
                uint8_t* p = &image_.Pixels[(static_cast<size_t>(j) * image_.Width + i) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
    }

    void Disc(int cx, int cy, int radius, Rgb c) {
        for (int j = -radius; j <= radius; ++j)
            for (int i = -radius; i <= radius; ++i)
                if (i * i + j * j <= radius * radius) Box(cx + i, cy + j, 1, 1, c);
    }

    RgbImage Take() { return std::move(image_); }

private:
    RgbImage image_;
};

}  // namespace

RgbImage RenderLevel(const LevelRecord& r, int scale) {
    const int cw = 8 * scale, ch = 10 * scale;
    Canvas canvas(kGridSize * cw, kGridSize * ch);
    auto cell = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kGridSize || y >= kGridSize ? Cell::Outside : r.Cells[x + kGridSize * y];
    };
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) {
            uint8_t t = cell(x, y);
            int px = x * cw, py = y * ch;
            canvas.Box(px, py, cw, ch, kFloor);
            if ((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z')) {
                // Visible, invisible and hidden teleports in three blues; lower case in yellow letters.
                int rank = (t & 0x1F) - 1;
                Rgb back = rank < 16 ? Rgb{40, 40, 255} : rank == 16 ? Rgb{20, 20, 120} : Rgb{10, 10, 70};
                canvas.Box(px, py, cw, ch, back);
                Rgb ink = t >= 'a' ? Rgb{255, 255, 0} : Rgb{255, 255, 255};
                int dot = std::max(1, scale), lx = px + (cw - 3 * dot) / 2, ly = py + (ch - 5 * dot) / 2;
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (kLetters[rank] >> (14 - 3 * row - col) & 1) canvas.Box(lx + col * dot, ly + row * dot, dot, dot, ink);
                continue;
            }
            CellLook look = LookOf(t);
            if (look.Item)
                canvas.Box(px + cw / 4, py + ch / 4, cw - cw / 2, ch - ch / 2, look.Colour);
            else
                canvas.Box(px, py, cw, ch, look.Colour);
            // Beams: a line through the cell between its two posts.
            if (cell(x - 1, y) == Cell::BeamPost && cell(x + 1, y) == Cell::BeamPost)
                canvas.Box(px, py + ch / 2 - scale / 2, cw, std::max(1, scale / 2), {0, 255, 0});
            if (cell(x, y - 1) == Cell::BeamPost && cell(x, y + 1) == Cell::BeamPost)
                canvas.Box(px + cw / 2 - scale / 2, py, std::max(1, scale / 2), ch, {0, 255, 0});
        }
    for (const DiskActor& a : r.Actors) {
        if (!(a.State & 0x0800) || a.X >= kGridSize || a.Y >= kGridSize) continue;
        uint16_t type = a.State & 0x3C;
        int size = type == 60 ? 2 : 1;
        int cx = a.X * cw + size * cw / 2, cy = a.Y * ch + size * ch / 2;
        int radius = size * std::min(cw, ch) / 3;
        canvas.Disc(cx, cy, radius + 1, {0, 0, 0});
        canvas.Disc(cx, cy, radius, ActorColour(type));
        int dir = a.State & 3;
        canvas.Box(cx + DirX[dir] * radius - scale / 2, cy + DirY[dir] * radius - scale / 2, scale, scale, {0, 0, 0});
    }
    return canvas.Take();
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
