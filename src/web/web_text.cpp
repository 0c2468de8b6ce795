// Level texts through the page's canvas: DejaVu Sans (shipped with the page) at
// the desktop game's size, each glyph reduced to ink or nothing, so that the
// texts take the same two colours the desktop game draws. Widths are whole
// pixels per glyph, as the desktop's hinted font gives them.
#include <emscripten/emscripten.h>

#include <vector>

#include "app/game_state.h"
#include "font/system_font.h"
#include "web/web_host.h"

namespace orvel {

namespace {
EM_JS(int32_t, PageTextWidth, (const char* text), { return orvel.textWidth(UTF8ToString(text)); });
EM_JS(int32_t, PageTextHeight, (), { return orvel.textHeight(); });
// Writes `width` x `height` bytes at `mask`: 1 where the text has ink. `y` is
// the frame row the text goes to.
EM_JS(void, PageTextMask, (const char* text, uint8_t* mask, int32_t width, int32_t height, int32_t y),
      { orvel.textMask(UTF8ToString(text), HEAPU8.subarray(mask, mask + width * height), width, height, y); });
}  // namespace

int32_t WebHost::SystemTextWidth(const std::string& text) { return PageTextWidth(Latin1ToUtf8(text).c_str()); }

int32_t WebHost::SystemTextHeight(const std::string&) { return PageTextHeight(); }

void WebHost::DrawSystemText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) {
    std::string utf8 = Latin1ToUtf8(text);
    int32_t width = PageTextWidth(utf8.c_str()), height = PageTextHeight();
    if (utf8.empty() || width <= 0 || height <= 0) return;
    std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height));
    PageTextMask(utf8.c_str(), mask.data(), width, height, y);
    for (int32_t row = 0; row < height; ++row) {
        int64_t py = int64_t{y} + row;
        if (py < 0 || py >= kScreenHeight) continue;
        for (int32_t column = 0; column < width; ++column) {
            int64_t px = int64_t{x} + column;
            if (mask[static_cast<size_t>(row * width + column)] != 0 && px >= 0 && px < kScreenWidth)
                state.FrameBuffer[static_cast<size_t>(py * kScreenWidth + px)] = ink;
        }
    }
}

}  // namespace orvel
