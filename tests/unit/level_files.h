// Helpers for tests that read and write level files: a scratch directory made the
// current one (the game opens its files by bare name) and a hand-made record.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvel::test {

// A fresh directory that is the current directory while the object lives.
class ScratchDir {
public:
    ScratchDir() : old_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian bytes written field by field, independently of the game's writer.
class Bytes {
public:
    Bytes& U8(uint32_t v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Bytes& U24(uint32_t v) { return U16(v).U8(v >> 16); }
    Bytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    Bytes& Text(const std::string& s) {
        U8(static_cast<uint32_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    std::vector<uint8_t> data;
};

// The fixed part of a record: time limit, health, energy, zoom, an empty grid but
// for `cells` (x, y, type), and the code value.
inline Bytes FixedPart(int32_t seconds, uint8_t health, uint8_t energy, uint8_t zoom,
                       const std::vector<std::tuple<int, int, uint8_t>>& cells, uint32_t code) {
    Bytes b;
    b.U32(static_cast<uint32_t>(seconds)).U8(health).U8(energy).U8(zoom);
    std::vector<uint8_t> grid(841, 0);
    for (auto [x, y, t] : cells) grid[x + 29 * y] = t;
    b.data.insert(b.data.end(), grid.begin(), grid.end());
    b.U24(code);
    return b;
}

}  // namespace orvel::test
