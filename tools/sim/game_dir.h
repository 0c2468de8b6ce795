// The game folder orvel-sim and orvel-route run in.
#pragma once

namespace orvel::sim {

// Whether the current folder holds any of the game's data files (orvel.001,
// orvel.002, orvel.003, orvel.xm). Without them the game still starts, with no
// levels, sounds or pictures: almost always a wrong --dir.
bool HasGameData();

// The files HasGameData looks for, for messages.
inline constexpr const char* kGameDataFiles = "orvel.001, orvel.002, orvel.003, orvel.xm";
}  // namespace orvel::sim
