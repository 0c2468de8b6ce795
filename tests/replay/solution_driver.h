// Plays a level's recorded solution (an orvel-sim script of set/screen/key/tick
// lines) in a game on the headless host, the way orvel-sim would, so that tests and
// benchmarks can record real attempts in-process.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens.h"
#include "fields.h"
#include "host/headless_host.h"
#include "keys.h"

namespace orvel::test {

struct SolutionGame {
    HeadlessHost host;
    TfrmMain window{host};
    GameState& s = window.State;

    SolutionGame() {
        window.FormCreate();
        host.clockMs = 0;
    }

    void Tick() {
        host.clockMs = static_cast<int32_t>(static_cast<uint32_t>(host.clockMs) + host.TimerInterval());
        if (host.TimerEnabled()) window.TimerTimer();
    }
    void Key(uint16_t key, uint8_t shift = 0) { window.FormKeyDown(key, shift); }

    // Runs the script's lines; `afterTick` is called after every single tick and
    // may stop the run by answering false.
    void Run(const std::vector<std::string>& lines, const std::function<bool()>& afterTick = nullptr) {
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string command, a, b;
            words >> command >> a;
            std::getline(words >> std::ws, b);
            if (command == "set") {
                sim::SetField(sim::Target{s, host}, a, b);
            } else if (command == "screen") {
                SetScreen(s, static_cast<uint8_t>(std::stoi(a)));
            } else if (command == "key") {
                auto press = sim::ParseKey(a);
                Key(press->key, press->shift);
            } else if (command == "tick") {
                for (int n = a.empty() ? 1 : std::stoi(a); n > 0; --n) {
                    Tick();
                    if (afterTick && !afterTick()) return;
                }
            }
        }
    }
};

// The lines of content/levels/NAME.solution.
inline std::vector<std::string> SolutionLines(const std::string& name) {
    std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/content/levels/" + name + ".solution");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A copy of the built game directory, made the current directory while it lives.
class GameDirCopy {
public:
    GameDirCopy() : old_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/orvel-replay-XXXXXX";
        path_ = mkdtemp(pattern);
        std::filesystem::copy(ORVEL_DATA_DIR, path_, std::filesystem::copy_options::recursive);
        std::filesystem::remove(path_ / "orvel.ini");
        std::filesystem::remove(path_ / "orvel.hs");
        std::filesystem::current_path(path_);
    }
    ~GameDirCopy() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    GameDirCopy(const GameDirCopy&) = delete;
    GameDirCopy& operator=(const GameDirCopy&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path old_, path_;
};

}  // namespace orvel::test
