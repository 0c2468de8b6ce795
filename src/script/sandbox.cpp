#include "script/sandbox.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/game_state.h"

namespace orvel {

namespace {

constexpr uint8_t kUserLevel = 16;
constexpr int32_t kCallCommandA = 17, kCallCommandB = 18;

// 13, 14: the pack's header and codes read again; 15..19: the high-score table
// and its file; 27, 28: the menu; 37, 40, 41: the audio device and the samples;
// 46: the game's ending; 50, 51, 57: the level files read, searched and measured;
// 58: err.txt written.
constexpr std::array<int, 17> kForbidden = {13, 14, 15, 16, 17, 18, 19, 27, 28, 37, 40, 41, 46, 50, 51, 57, 58};

uint32_t Field(uint32_t word, int shift) { return (word >> shift) & 15; }

// The registers (as a bit per register) that instruction `word` may write.
uint32_t WrittenRegisters(uint32_t word) {
    const uint32_t op = (word >> 24) & 63;
    const uint32_t a = 1u << Field(word, 0), b = 1u << Field(word, 4), c = 1u << Field(word, 8),
                   d = 1u << Field(word, 16);
    uint32_t written = (word & 0x00400000) ? d : 0;  // keep: D := ScriptFlags
    if ((op >= 2 && op <= 6) || (op >= 8 && op <= 16) || (op >= 35 && op <= 40)) written |= d;
    if (op == 7 || (op >= 41 && op <= 48) || op == 50 || op == 51 || op == 53) written |= a;
    if (op == 60 && Field(word, 0) != 0) written |= a;
    if (op == 7 || op == 18 || (op >= 49 && op <= 51)) written |= b;
    if (op == 17 || op == 52) written |= c;
    return written;
}

// A register's value when the script only ever loads it with one immediate
// (op 2 without the register operand); registers it never writes hold 0, except
// R15, which comes from the level before.
std::array<std::optional<int32_t>, 16> KnownRegisters(std::span<const uint32_t> script) {
    std::array<std::optional<int32_t>, 16> known;
    std::array<bool, 16> spoilt{};
    for (int r = 0; r < 15; ++r) known[r] = 0;
    spoilt[15] = true;
    std::array<bool, 16> loaded{};
    for (uint32_t word : script) {
        uint32_t written = WrittenRegisters(word);
        bool load = ((word >> 24) & 63) == 2 && !(word & 0x00600000);
        for (uint32_t r = 0; r < 16; ++r) {
            if (!(written & (1u << r))) continue;
            int32_t value = static_cast<int32_t>(word & 0xFFFF);
            if (!load || r != Field(word, 16) || (loaded[r] && known[r] != value)) spoilt[r] = true;
            loaded[r] = true;
            known[r] = value;
        }
    }
    for (int r = 0; r < 16; ++r)
        if (spoilt[r]) known[r].reset();
    return known;
}

bool Forbidden(int32_t code) { return std::binary_search(kForbidden.begin(), kForbidden.end(), code); }

}  // namespace

std::span<const int> UserLevelForbiddenCommands() { return kForbidden; }

bool ScriptMayCall(const GameState& state, int32_t code) {
    return state.LevelNumber < kUserLevel || !Forbidden(code);
}

std::vector<ScriptCall> ForbiddenScriptCalls(std::span<const uint32_t> script) {
    // Values are followed down the script; where a jump may land, only what
    // holds over the whole script (KnownRegisters) is still known.
    const auto global = KnownRegisters(script);
    std::vector<bool> target(script.size() + 1, false);
    bool anywhere = false;  // a jump to a computed index may land on any instruction
    for (size_t i = 0; i < script.size(); ++i) {
        uint32_t word = script[i], op = (word >> 24) & 63;
        std::optional<int32_t> written = global[Field(word, 4)];  // op 58 with 21 writes ScriptPC
        bool writesPC = op == 58 && (!written || *written == 21);
        if (writesPC || ((op == 1 || op == 59) && (word & 0x00200000))) anywhere = true;
        int64_t to = op == 59 ? int64_t{word & 0xFFFF} : int64_t(i) + 1 + static_cast<int16_t>(word & 0xFFFF);
        if ((op == 1 || op == 59) && to >= 0 && to < static_cast<int64_t>(script.size())) target[to] = true;
    }
    auto known = global;
    if (!target[0] && !anywhere)
        for (int r = 0; r < 15; ++r) known[r] = 0;
    std::vector<ScriptCall> calls;
    for (size_t i = 0; i < script.size(); ++i) {
        if (target[i] || anywhere) known = global;
        uint32_t word = script[i];
        if (word != 0 && ((word >> 24) & 63) == 60) {
            std::optional<int32_t> kind = known[Field(word, 4)], code = known[Field(word, 8)];
            if (kind == kCallCommandA || kind == kCallCommandB) {
                if (!code) calls.push_back({i, -1});
                else if (Forbidden(*code & 0xFFFF)) calls.push_back({i, *code & 0xFFFF});
            }
        }
        // A skipped conditional load leaves the value it would have replaced.
        uint32_t written = WrittenRegisters(word);
        bool load = ((word >> 24) & 63) == 2 && !(word & 0x00600000);
        auto value = static_cast<int32_t>(word & 0xFFFF);
        for (uint32_t r = 0; r < 16; ++r) {
            if (!(written & (1u << r))) continue;
            bool sure = load && r == Field(word, 16) && (!(word & 0x00800000) || known[r] == value);
            known[r] = sure ? std::optional<int32_t>(value) : std::nullopt;
        }
    }
    return calls;
}

}  // namespace orvel
