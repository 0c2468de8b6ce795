#include "gfx/picture.h"

#include <algorithm>
#include <array>

#include "app/game_state.h"
#include "gfx/framebuffer.h"
#include "gfx/gif.h"
#include "host/host.h"

namespace orvel {

namespace {

// Stops the game clock for its lifetime and restarts it afterwards if it was
// running, however the scope is left.
class ClockStop {
public:
    explicit ClockStop(Host& host) : host_(host), wasRunning_(host.TimerEnabled()) {
        host_.SetTimerEnabled(false);
    }
    ~ClockStop() {
        if (wasRunning_) host_.SetTimerEnabled(true);
    }
    ClockStop(const ClockStop&) = delete;
    ClockStop& operator=(const ClockStop&) = delete;

private:
    Host& host_;
    bool wasRunning_;
};

}  // namespace

void LoadPicture(GameState& state, const std::string& file, uint64_t offset) {
    // 1. No tick may run while the picture loads.
    ClockStop stop(*state.host);
    // 2. The file at the offset, decoded; a file that cannot be opened is no stream.
    FileStream stream(file, offset);
    TGifBitmap bitmap;
    bitmap.LoadFromStream(stream.IsOpen() ? &stream : nullptr);
    state.LoadedPicture = std::move(bitmap.Image);
    // 3. The clock restarts as `stop` goes.
}

int32_t DrawPicture(GameState& state, int32_t left, int32_t top) {
    const Picture& picture = state.LoadedPicture;
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() < static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height))
        return -1;
    // Colours are matched once per picture, not per pixel.
    std::array<uint8_t, 256> index{};
    for (size_t i = 0; i < index.size(); ++i) index[i] = MatchColour(state, picture.Colours[i]);
    // Clipped in 64 bits: a level script may pass any left.
    int64_t x0 = std::max<int64_t>(0, left);
    int64_t x1 = std::min<int64_t>(kScreenWidth, int64_t{left} + picture.Width);
    int64_t y0 = std::max<int64_t>(0, top);
    int64_t y1 = std::min<int64_t>(kScreenHeight, int64_t{top} + picture.Height);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* source = picture.Pixels.data() + (y - top) * picture.Width;
        uint8_t* target = state.FrameBuffer.data() + y * kScreenWidth;
        for (int64_t x = x0; x < x1; ++x) target[x] = index[source[x - left]];
    }
    return -1;
}

int32_t DiscardPicture(GameState& state) {
    state.LoadedPicture = Picture{};
    return -1;
}

}  // namespace orvel
