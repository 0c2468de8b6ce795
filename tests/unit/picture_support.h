// Fixtures for tests of pictures: a game state on the headless host with the
// palette set up, and ways to read the frame back.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/random.h"
#include "gfx/framebuffer.h"
#include "test_support.h"

namespace orvel::test {

struct PictureWorld : World {
    explicit PictureWorld(uint32_t interval = 64) : World(interval) {
        InitPalette(s);
        s.FrameBuffer.fill(0);
    }

    uint8_t At(int x, int y) const { return s.FrameBuffer[y * kScreenWidth + x]; }
    bool Is(int x, int y, Rgb colour) { return At(x, y) == MatchColour(s, colour); }

    // Every pixel that is not black, as (x, y).
    std::set<std::pair<int, int>> Lit() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (At(x, y) != 0) out.insert({x, y});
        return out;
    }
};

// The pixels of a picture written as rows of '#' and '.', top-left at (x, y),
// each character a zoom x zoom block.
inline std::set<std::pair<int, int>> Pixels(const std::vector<std::string>& rows, int x, int y, int zoom = 1) {
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            if (rows[r][c] == '#')
                for (int dy = 0; dy < zoom; ++dy)
                    for (int dx = 0; dx < zoom; ++dx) out.insert({x + c * zoom + dx, y + r * zoom + dy});
    return out;
}

// What Random(bound) answers for each bound in turn, starting from `seed`.
inline std::vector<uint32_t> Draws(uint32_t seed, const std::vector<uint32_t>& bounds) {
    GameState g;
    g.RandomSeed = seed;
    std::vector<uint32_t> out;
    for (uint32_t bound : bounds) out.push_back(Random(g, bound));
    return out;
}

}  // namespace orvel::test
