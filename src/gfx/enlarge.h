// The frame as a window shows it: the 320x240 frame of palette indices turned into
// 32-bit pixels through the palette and enlarged by a whole factor, each frame pixel
// becoming a square of identical pixels. Only the rows that changed since the last
// frame are drawn again, so an idle menu costs little.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/game_state.h"

namespace orvel {

// The 32-bit pixel value of each palette index, in the target's own pixel format.
using PixelColours = std::array<uint32_t, 256>;

// 0xAARRGGBB with alpha 0xFF for each palette entry (ARGB8888 / XRGB8888 targets).
PixelColours ArgbColours(const std::array<Rgb, 256>& palette);

// The largest whole factor f (at least 1) with 320 f x 240 f inside w x h pixels.
int32_t WholeScale(int32_t w, int32_t h);

// Frame rows first..last-1 that were drawn again.
struct RowRun {
    int32_t first = 0, last = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

// A 32-bit target of at least 320 scale x 240 scale pixels: `pixels` points at the
// pixel where the frame's top-left corner goes; `pitch` is the byte distance
// from one target row to the next.
struct EnlargeTarget {
    void* pixels = nullptr;
    ptrdiff_t pitch = 0;
    int32_t scale = 1;  // 1 or more
};

class FrameEnlarger {
public:
    // Draws into `target` the rows of `frame` that differ from the frame drawn last;
    // every row when the colours, the target or the scale changed, or after Forget.
    // Returns the runs of frame rows drawn, top to bottom (none when nothing changed).
    std::vector<RowRun> Draw(const std::array<uint8_t, kScreenWidth * kScreenHeight>& frame,
                             const PixelColours& colours, const EnlargeTarget& target);
    // The next Draw draws every row (the target's contents were lost).
    void Forget() { valid_ = false; }

private:
    void DrawRow(int32_t y, const PixelColours& colours, const EnlargeTarget& target) const;

    std::array<uint8_t, kScreenWidth * kScreenHeight> last_{};
    PixelColours lastColours_{};
    EnlargeTarget lastTarget_{};
    bool valid_ = false;
};

}  // namespace orvel
