/*
 * Reports whether the current folder holds any game data file; filesystem errors count as absent.
 */
#include "game_dir.h"

#include <filesystem>

namespace orvel::sim {

bool HasGameData() {
    std::error_code error;
    for (const char* name : {"orvel.001", "orvel.002", "orvel.003", "orvel.xm"})
        if (std::filesystem::exists(name, error)) return true;
    return false;
}

}  // namespace orvel::sim
