// Fixtures for tests: a game state on the headless host, and a temporary game
// directory that the test runs in.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_state.h"
#include "host/headless_host.h"

namespace orvel::test {

struct World {
    HeadlessHost host;
    GameState s;
    explicit World(uint32_t interval = 64) {
        s.host = &host;
        host.interval = interval;
        host.timerEnabled = true;
    }
};

// Makes a fresh directory the current one for the test's lifetime.
class TempGameDir {
public:
    TempGameDir() : old_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/orvel-test-XXXXXX";
        path_ = mkdtemp(pattern);
        std::filesystem::current_path(path_);
    }
    ~TempGameDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};

}  // namespace orvel::test
