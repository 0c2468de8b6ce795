// The credits screen (Screen 6): six picture pages from the picture pack.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {
struct GameState;

// The picture pack and the byte offsets of its six pages, in page order.
inline constexpr const char* kPicturePack = "orvel.002";
inline constexpr std::array<uint32_t, 6> CreditPages = {0, 19422, 40831, 60165, 77342, 102660};

// The page's content after the common frame: unless GameFlags has PageDrawn, the
// picture of page PageIndex mod 6 is loaded and drawn at (8, 46), once per page.
// PageDrawn is set before the load, so a page that fails to decode reports its
// error once (EGifException leaves this function) instead of on every tick.
void DrawCreditsPage(GameState& state);
}  // namespace orvel
