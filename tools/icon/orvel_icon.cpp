// orvel-icon SIZE OUT.png: the program's icon, SIZE by SIZE pixels (16..256): the
// hero at rest, drawn by the game's own sprite code through its palette, in the
// middle of a black square.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/files.h"
#include "app/game_state.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "host/headless_host.h"
#include "level/render.h"

namespace orvel {
namespace {

constexpr int kMinSize = 16, kMaxSize = 256;
constexpr int32_t kHeroAtRest = 0;

// The hero fills about fifteen sixteenths of the icon's height.
RgbImage DrawIcon(int size) {
    HeadlessHost host;
    GameState s;
    s.host = &host;
    InitPalette(s);
    const int zoom = std::max(1, size * 15 / 16 / 10);
    SetZoom(s, static_cast<uint8_t>(zoom));
    s.FrameBuffer.fill(0);
    DrawSprite(s, -s.OffsetX, -s.OffsetY, kHeroAtRest);
    // The sprite's 8z x 10z pixels from the frame's corner into the square's middle.
    RgbImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3, 0)};
    const int left = (size - 8 * zoom) / 2, top = (size - 10 * zoom) / 2;
    for (int y = 0; y < 10 * zoom; ++y)
        for (int x = 0; x < 8 * zoom; ++x) {
            const Rgb& c = s.Palette[s.FrameBuffer[static_cast<size_t>(y) * kScreenWidth + x]];
            uint8_t* p = &image.Pixels[(static_cast<size_t>(top + y) * size + left + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return image;
}

int Main(int argc, char** argv) {
    int size = 0;
    std::string_view text = argc == 3 ? argv[1] : "";
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || error != std::errc() || end != text.data() + text.size() || size < kMinSize ||
        size > kMaxSize) {
        std::fprintf(stderr, "usage: orvel-icon SIZE OUT.png   (SIZE %d..%d)\n", kMinSize, kMaxSize);
        return 2;
    }
    std::string png = EncodePng(DrawIcon(size));
    if (png.empty() || !WriteFileAtomically(argv[2], png)) {
        std::fprintf(stderr, "orvel-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) { return orvel::Main(argc, argv); }
