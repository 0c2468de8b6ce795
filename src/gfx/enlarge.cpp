/*
 * Turns the 8-bit frame into 32-bit ARGB at a whole-number scale, redrawing only the rows that
 * changed since the last call. The changed rows are returned as runs [first, last). The last_ copy
 * serves both to detect changes and as the source DrawRow reads, which is why Draw copies a row
 * into it before drawing.
 */
#include "gfx/enlarge.h"

#include <algorithm>
#include <cstring>

namespace orvel {

PixelColours ArgbColours(const std::array<Rgb, 256>& palette) {
    PixelColours colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = palette[i];
        // Alpha is always opaque, so Rgb{255, 128, 0} becomes 0xFFFF8000.
        colours[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return colours;
}

// Takes the smaller of the two whole ratios, and at least 1 even when the window is smaller than
// the frame.
int32_t WholeScale(int32_t w, int32_t h) { return std::max(1, std::min(w / kScreenWidth, h / kScreenHeight)); }

std::vector<RowRun> FrameEnlarger::Draw(const std::array<uint8_t, kScreenWidth * kScreenHeight>& frame,
                                        const PixelColours& colours, const EnlargeTarget& target) {
    // 1. Anything but the frame's own pixels changed: every row is new.
    bool all = !valid_ || colours != lastColours_ || target.pixels != lastTarget_.pixels ||
               target.pitch != lastTarget_.pitch || target.scale != lastTarget_.scale;
    // 2. Draw the changed rows, gathering neighbours into runs.
    std::vector<RowRun> runs;
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = frame.data() + y * kScreenWidth;
        uint8_t* kept = last_.data() + y * kScreenWidth;
        if (!all && std::memcmp(row, kept, kScreenWidth) == 0) continue;
        std::memcpy(kept, row, kScreenWidth);
        DrawRow(y, colours, target);
        // Consecutive rows extend the same run: rows 3, 4, 5 and 9 give {3, 6} and {9, 10}.
        if (!runs.empty() && runs.back().last == y)
            runs.back().last = y + 1;
        else
            runs.push_back(RowRun{y, y + 1});
    }
    // 3. Remember what the target now shows.
    lastColours_ = colours;
    // The target and palette are remembered so that the next call can tell whether a full redraw
    // is needed.
    lastTarget_ = target;
    valid_ = true;
    return runs;
}

void FrameEnlarger::DrawRow(int32_t y, const PixelColours& colours, const EnlargeTarget& target) const {
    // The first target row of the frame row pixel by pixel; its copies below it whole.
    const int32_t scale = target.scale;
    // Frame row y begins at target row y × scale; pitch counts bytes.
    auto* first = static_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * scale * target.pitch;
    auto* out = reinterpret_cast<uint32_t*>(first);
    const uint8_t* in = last_.data() + y * kScreenWidth;
    if (scale == 1) {
        for (int32_t x = 0; x < kScreenWidth; ++x) out[x] = colours[in[x]];
    } else {
        // Each source pixel is repeated scale times across the row.
        for (int32_t x = 0; x < kScreenWidth; ++x, out += scale) std::fill_n(out, scale, colours[in[x]]);
    }
    const size_t bytes = static_cast<size_t>(kScreenWidth) * scale * sizeof(uint32_t);
    // Only the frame's width in bytes is copied into each lower row, not the whole pitch.
    for (int32_t copy = 1; copy < scale; ++copy) std::memcpy(first + copy * target.pitch, first, bytes);
}

}  // namespace orvel
