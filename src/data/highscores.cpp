#include "data/highscores.h"

#include <strings.h>

#include <fstream>
#include <iterator>

#include "app/files.h"
#include "app/folders.h"
#include "app/game_state.h"
#include "app/ini.h"
#include "host/host.h"

namespace orvel {

const std::array<uint32_t, 16> ChecksumMixTable = {
    0x5A3C96E1, 0x0F1E2D3C, 0xC3A5E187, 0x7B2D4F61, 0x9E3779B9, 0x243F6A88, 0x85A308D3, 0x13198A2E,
    0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89, 0x452821E6, 0x38D01377, 0xBE5466CF};

namespace {

constexpr const char* kChecksumName = "CRC";

// The text before the first "=", empty for a line without one.
std::string NameOf(const std::string& line) {
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

long FindName(const GameState& state, const std::string& name) {
    for (size_t i = 0; i < state.HighScoreList.size(); ++i)
        if (strcasecmp(NameOf(state.HighScoreList[i]).c_str(), name.c_str()) == 0) return static_cast<long>(i);
    return -1;
}

// The file's lines: a line ends at CR, LF or CR LF, and a NUL byte ends the text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // characters seen since the last line end
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

}  // namespace

std::string HighScoreValue(const GameState& state, const std::string& name) {
    long i = FindName(state, name);
    if (i < 0) return "";
    const std::string& line = state.HighScoreList[i];
    return line.substr(line.find('=') + 1);
}

void SetHighScoreValue(GameState& state, const std::string& name, const std::string& value) {
    long i = FindName(state, name);
    if (value.empty()) {
        if (i >= 0) state.HighScoreList.erase(state.HighScoreList.begin() + i);
    } else if (i >= 0) {
        state.HighScoreList[i] = name + "=" + value;
    } else {
        state.HighScoreList.push_back(name + "=" + value);
    }
}

int32_t ReadScoreValue(const GameState& state, const std::string& name) {
    // A value that is not a number (only a hand-edited file has one) reads as 0.
    return ParseIniInt(HighScoreValue(state, name)).value_or(0);
}

int32_t ScoreChecksum(GameState& state) {
    // 1-2. Even lines mix into bits 0..7, odd lines into bits 16..23, last line first.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = state.HighScoreList.size(); i-- > 0;) {
        const std::string& line = state.HighScoreList[i];
        if (NameOf(line) == kChecksumName) continue;
        unsigned shift = 16 * (i % 2);
        for (unsigned char ch : line) c ^= static_cast<uint32_t>(ch) << shift;
    }
    // 3-4. The mixing word.
    c ^= ChecksumMixTable[c & 15];
    return static_cast<int32_t>(c);
}

int32_t LoadHighScores(GameState& state) {
    // 1-2. No file: empty tables.
    std::ifstream in(PlayerFile(state, kHighScoreFile), std::ios::binary);
    if (!in) return -1;
    std::string text(std::istreambuf_iterator<char>(in), {});
    state.HighScoreList = SplitLines(text);
    // 3-4. A matching checksum: done.
    int32_t stored = ReadScoreValue(state, kChecksumName);
    if (ScoreChecksum(state) == stored) return -1;
    // 5. Tampered: purge, with a word for whoever wrote a checksum of his own.
    if (stored != 0)
        state.host->MessageBox("High score CRC error!",
                               "Some jerk tried to hack the high score table.\rSo it is purged now. You may thank him.");
    state.HighScoreList.clear();
    SaveHighScores(state);
    return -1;
}

int32_t SaveHighScores(GameState& state) {
    SetHighScoreValue(state, kChecksumName, std::to_string(ScoreChecksum(state)));
    std::string text;
    for (const std::string& line : state.HighScoreList) text += line + "\r\n";
    SavePlayerFile(state, PlayerFile(state, kHighScoreFile), text);
    return -1;
}

}  // namespace orvel
