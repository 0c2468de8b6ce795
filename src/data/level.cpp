#include "data/level.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/clock.h"
#include "app/files.h"
#include "app/folders.h"
#include "app/game_state.h"
#include "app/random.h"
#include "app/try_level.h"
#include "data/codes.h"
#include "data/level_record.h"
#include "world/actors.h"
#include "world/commands.h"
#include "world/map.h"

namespace orvel {

namespace {

constexpr const char* kPackFile = "orvel.003";

bool IsPackLevel(const GameState& state) { return state.LevelNumber < kPackLevels; }

// A level file's bytes from `offset` on. A tried level file (orvel --level) may
// be a source: it reads as the record it builds, or as nothing when it has errors.
std::optional<std::vector<uint8_t>> ReadLevelBytes(const GameState& state, int64_t offset, size_t maxBytes) {
    if (!PlayingTryLevel(state)) return ReadFileBytes(LevelFileName(state), offset, maxBytes);
    LevelFile file = ReadLevelFile(state.TryLevelPath);
    if (!file.Record) return std::nullopt;
    std::vector<uint8_t> bytes = SerializeLevelRecord(*file.Record);
    size_t from = std::min(bytes.size(), static_cast<size_t>(std::max<int64_t>(offset, 0)));
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + maxBytes)));
}

// A missing file is tried once more before the level gives up on it.
std::optional<std::vector<uint8_t>> ReadTwice(const GameState& state, int64_t offset, size_t maxBytes) {
    auto bytes = ReadLevelBytes(state, offset, maxBytes);
    if (!bytes) bytes = ReadLevelBytes(state, offset, maxBytes);
    return bytes;
}

void ClearLevel(GameState& state) {
    state.CellTypes.fill(0);
    state.Actor.fill(ActorRecord{});
    state.StepCount = 0;
    state.HiddenCount = 0;
    state.FightCount = 0;
    state.ItemCount = 0;
    state.TeleportCount = 0;
    state.ParTime = 0;
    state.LastKeyTime = 0;
    state.CellFlags.fill(0);
    state.CountdownTimers.fill(0);
    for (std::string& text : state.LevelTexts) text.clear();
    // R15 and ScriptFlags carry over from level to level.
    for (int r = 0; r < 15; ++r) state.ScriptRegisters[r] = 0;
    state.ScriptCode.fill(0);
    state.BombX = 255;
    state.LevelZoom = 6;
}

void ApplyTimeLimit(GameState& state, int32_t seconds) {
    // Wide arithmetic, kept within 32 bits at both ends: an absurd limit stays an
    // (almost endless) limit, and an absurdly negative one stays "no limit"
    // instead of wrapping round to a positive count.
    int64_t ticks = int64_t{seconds} * 1000 / SpeedIntervals[state.SpeedIndex % 5];
    state.TickCounter = static_cast<int32_t>(std::clamp<int64_t>(ticks, INT32_MIN, INT32_MAX));
    state.GameFlags = state.TickCounter > 0 ? Flag::TimeLimit : 0;
}

// Actors fill the free slots from the top; a record without the Alive bit leaves
// its slot free for the next one.
void PlaceActors(GameState& state, const std::vector<DiskActor>& actors) {
    for (const DiskActor& d : actors) {
        int32_t slot = FreeActorSlot(state);
        ActorRecord& a = state.Actor[slot < 0 ? 0 : slot];
        a.State = d.State;
        a.X = d.X;
        a.Y = d.Y;
        a.Speed = d.Speed;
        a.Counter = d.Counter;
        uint16_t type = d.State & ActorBit::Type;
        if (type != ActorType::Target && type != ActorType::Sign) {
            a.SubX = static_cast<int32_t>(Random(state, 3)) - 1;
            a.SubY = static_cast<int32_t>(Random(state, 3)) - 1;
        }
    }
}

// Cells between two beam posts, left and right or above and below, carry the beam bit.
void MarkBeams(GameState& state) {
    for (int32_t x = kGridSize - 1; x >= 0; --x)
        for (int32_t y = kGridSize - 1; y >= 0; --y) {
            bool across = GetCell(state, x - 1, y) == Cell::BeamPost && GetCell(state, x + 1, y) == Cell::BeamPost;
            bool down = GetCell(state, x, y - 1) == Cell::BeamPost && GetCell(state, x, y + 1) == Cell::BeamPost;
            if (across || down) OrCellFlags(state, x, y, 0x40);
        }
}

}  // namespace

std::string LevelFileName(const GameState& state) {
    if (PlayingTryLevel(state)) return state.TryLevelPath;
    return IsPackLevel(state) ? DataFile(state, kPackFile) : UserLevelFile(state, state.UserLevelName);
}

void LoadLevel(GameState& state) {
    // Pack levels get their conventional file name; the record is read whole from
    // its offset (the file opened twice at most), and an unreadable one leaves the
    // level cleared.
    if (IsPackLevel(state)) state.UserLevelName = "level" + std::to_string(state.LevelNumber) + ".map";
    auto bytes = ReadTwice(state, LevelOffset(state), kMaxRecordSize);
    if (!bytes) {
        ClearLevel(state);
        return;
    }
    FillLevel(state, ParseLevelRecord(*bytes).Record);
}

void FillLevel(GameState& state, const LevelRecord& r) {
    // 1. Clear the level.
    ClearLevel(state);
    // 5. Fixed part.
    ApplyTimeLimit(state, r.TimeLimit);
    state.Health = r.Health;
    state.Energy = r.Energy;
    state.LevelZoom = r.Zoom;
    state.CellTypes = r.Cells;
    // 6-7. Code text and title.
    SetCodeText(state, static_cast<int32_t>(r.Code));
    state.LevelTitle = r.Title;
    // 8. Actors.
    PlaceActors(state, r.Actors);
    // 9. Script from index 1 on.
    for (size_t i = 0; i < r.Script.size(); ++i) state.ScriptCode[i + 1] = r.Script[i];
    // 10-11. Texts (still scrambled) and the closing fields.
    for (size_t j = 0; j < r.Texts.size(); ++j) state.LevelTexts[j] = r.Texts[j];
    state.ParTime = r.ParTime;
    state.MusicNo = r.MusicNo;
    state.DoneMusicNo = r.DoneMusicNo;
    // 12-16. Texts readable, beams, no message, the player on the start, the clock.
    RestoreLevelTexts(state);
    MarkBeams(state);
    state.MessageNo = -1;
    GameCommand(state, 22, Cell::Start, 0);
    state.LevelTime = ClockMs(state);
}

int32_t ReadPackHeader(GameState& state) {
    auto bytes = ReadFileBytes(DataFile(state, kPackFile), 0, kPackHeaderSize);
    if (!bytes) return -1;
    ByteReader in(*bytes);
    for (int32_t& size : state.LevelSizes) size = in.I32();
    return -1;
}

int32_t ReadLevelCodes(GameState& state) {
    uint8_t level = state.LevelNumber;
    for (int k = kPackLevels - 1; k >= 0; --k) {
        state.LevelNumber = static_cast<uint8_t>(k);
        auto bytes = ReadFileBytes(DataFile(state, kPackFile), int64_t{LevelOffset(state)} + kCodeOffset, 3);
        if (!bytes) continue;
        state.LevelCodes[k] = static_cast<int32_t>(ByteReader(*bytes).U24());
    }
    state.LevelNumber = level;
    return -1;
}

int32_t RestoreLevelTexts(GameState& state) {
    for (std::string& text : state.LevelTexts) {
        if (text.empty()) break;
        text = ScrambleText(text);
    }
    return -1;
}

int32_t ReadLevelTitle(GameState& state) {
    // An unreadable file shows no title rather than the previous level's.
    state.LevelTitle.clear();
    auto bytes = ReadLevelBytes(state, int64_t{LevelOffset(state)} + kTitleOffset, 256);
    if (!bytes) return -1;
    ByteReader in(*bytes);
    state.LevelTitle = in.Chars(in.U8());
    return -1;
}

int32_t LevelOffset(const GameState& state) {
    if (!IsPackLevel(state)) return 0;
    // Sizes from a damaged header wrap as 32-bit numbers; the read then fails quietly.
    uint32_t offset = kPackHeaderSize;
    for (int k = 0; k < state.LevelNumber; ++k) offset += static_cast<uint32_t>(state.LevelSizes[k]);
    return static_cast<int32_t>(offset);
}

int32_t DumpScript(GameState& state) {
    std::string text;
    char line[32];
    for (int i = 1; i < kScriptWords && state.ScriptCode[i] != 0; ++i) {
        std::snprintf(line, sizeof line, "%04X %08X\r\n", i, state.ScriptCode[i]);
        text += line;
    }
    SavePlayerFile(state, PlayerFile(state, "err.txt"), text);
    return -1;
}

}  // namespace orvel
