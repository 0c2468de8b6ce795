// The one record of all game variables. Every subsystem reads and writes it
// through plain functions; nothing else in the game keeps state (the platform
// services live behind `Host`).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/folders.h"

namespace orvel {

class Host;
struct ReplaySession;

constexpr int kGridSize = 29;                       // cells per row and per column
constexpr int kGridCells = kGridSize * kGridSize;   // 841
constexpr int kActorCount = 256;
constexpr int kTimerCount = 15;
constexpr int kScriptWords = 1024;                  // index 0 is never executed
constexpr int kTrailLength = 64;
constexpr int kSampleCount = 53;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int32_t kCentreX = 2147483647;            // DrawText x that asks for centring
constexpr int32_t kDefaultVolume = 2147483647;      // PlaySample volume meaning SoundVolume

// Clock periods in ms during play, by SpeedIndex 0..4 (0 is the fastest game).
constexpr std::array<uint32_t, 5> SpeedIntervals = {40, 64, 80, 128, 160};
constexpr uint32_t kMenuInterval = 50;
constexpr uint32_t kIntroInterval = 56;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One of the 256 actor records. `State` packs Dir (bits 0..1), Type (State & 0x3C),
// Teleported 0x40, NearOnly 0x80, Tracker 0x100, NoReverse 0x200, Fragile 0x400,
// Alive 0x800.
struct ActorRecord {
    uint16_t State = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t SubX = 0;   // pixel offset of the drawn figure from its cell
    int32_t SubY = 0;
    uint8_t Speed = 0;  // pixels per tick at the level's nominal zoom; 0 never moves
    uint8_t Counter = 0;
};

// A decoded credits picture: 8-bit indices with its own colour table.
struct Picture {
    int32_t Width = 0;  // 0 = no picture
    int32_t Height = 0;
    std::vector<uint8_t> Pixels;  // Width * Height, top row first
    std::array<Rgb, 256> Colours{};
};

enum class FillMode : uint8_t { Solid, Clear };

// One line of the sound captions: which sample it names, whether it was made far
// from the hero, and the clock ticks it stays on screen. Sample 0 = no line.
struct SoundCaption {
    uint8_t Sample = 0;
    uint8_t Distant = 0;
    int32_t TicksLeft = 0;
};
constexpr int kCaptionLines = 3;

// Bits of GameFlags.
namespace Flag {
constexpr uint32_t StepDirMask = 0x00000003;
constexpr uint32_t HeldInBeam = 0x00000004;
constexpr uint32_t InPit = 0x00000008;
constexpr uint32_t Explosion = 0x00000010;
constexpr uint32_t Hit = 0x00000020;
constexpr uint32_t Teleported = 0x00000040;
constexpr uint32_t ItemPicked = 0x00000080;
constexpr uint32_t TimerExpired = 0x00000100;
constexpr uint32_t FrameDone = 0x00000200;
constexpr uint32_t TrapKilled = 0x00000400;
constexpr uint32_t LevelDone = 0x00000800;
constexpr uint32_t TimeLimit = 0x00001000;
constexpr uint32_t StoryFollows = 0x00002000;
constexpr uint32_t Dynamite = 0x00004000;
constexpr uint32_t CyanKey = 0x00008000;
constexpr uint32_t MagentaKey = 0x00010000;
constexpr uint32_t YellowKey = 0x00020000;
constexpr uint32_t Gun = 0x00040000;
constexpr uint32_t Bomb = 0x00080000;
constexpr uint32_t BombPlaced = 0x00100000;
constexpr uint32_t TeleportLock = 0x00200000;
constexpr uint32_t PageDrawn = 0x00400000;
constexpr uint32_t SignRead = 0x00800000;
constexpr uint32_t HappyFace = 0x02000000;
constexpr uint32_t SadFace = 0x04000000;
constexpr uint32_t SampleErrorShown = 0x08000000;
constexpr uint32_t AtRest = 0x10000000;
}  // namespace Flag

// Countdown slot numbers.
namespace Slot {
constexpr int EndOfLevel = 0;
constexpr int PowerPill = 1;
constexpr int Poison = 2;
constexpr int Calm = 3;
constexpr int Lamp = 4;
constexpr int RoundLens = 5;
constexpr int Boots = 6;
constexpr int Message = 7;
constexpr int Confusion = 8;
constexpr int Distortion = 9;
constexpr int Menu = 10;
constexpr int HitFlash = 11;
constexpr int GiverCooldown = 12;
constexpr int Magnifier = 13;
constexpr int Bump = 14;
}  // namespace Slot

// The key map that changes no key.
constexpr std::array<uint16_t, 256> IdentityKeyMap() {
    std::array<uint16_t, 256> map{};
    for (uint16_t k = 0; k < 256; ++k) map[k] = k;
    return map;
}

struct GameState {
    Host* host = nullptr;  // platform services; not game state, never compared or saved
    // Where this run's files are, and the display the command line asked for
    // (for this run only); not game state either.
    Folders folders;
    std::optional<bool> FullScreenOption;
    ReplaySession* replay = nullptr;  // recording and rewind of the main window; not game state either

    // --- shell: screens and clock ---
    uint8_t Screen = 0;
    int32_t TickCounter = 0;
    std::array<int32_t, kTimerCount> CountdownTimers{};
    uint8_t PauseState = 0;     // 0 running, 1 pause requested, 2 in-game menu open
    int32_t MenuCursor = 0;
    int32_t PageIndex = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    uint32_t GameFlags = 0;
    uint8_t IsFullScreen = 0;
    uint32_t RandomSeed = 0;

    // --- settings (stored in orvel.ini) ---
    uint8_t AutoInit = 1;
    uint8_t FullScreen = 0;
    uint8_t SpeedIndex = 1;
    int32_t SoundDevice = 0;
    int32_t Frequency = 44100;
    int32_t SoundFlags = 256;
    int32_t MusicFlags = 516;
    int32_t MusicVolume = 100;
    int32_t SoundVolume = 100;
    uint8_t Captions = 0;       // 1: sounds of play are shown as captions
    // The player's play keys ([Keys]): each pressed key's virtual-key code (0..255)
    // gives the default key of its action, itself for a key of no action, or 0 for
    // a default key moved away (dropped). Filled by LoadSettings.
    std::array<uint16_t, 256> PlayKeyMap = IdentityKeyMap();
    uint8_t ShotModifiers = 1;  // the Mod bits that fire the gun with a direction

    // --- audio ---
    uint32_t MusicChannel = 0;
    std::array<uint32_t, kSampleCount + 1> SampleHandles{};  // 1..53; 0 = not loaded

    // --- sound captions, oldest first ---
    std::array<SoundCaption, kCaptionLines> CaptionLines{};

    // --- level files and codes ---
    uint8_t LevelNumber = 0;    // 0 tutorial, 1..15 pack levels, 16 a user level
    std::array<int32_t, 16> LevelSizes{};
    std::array<int32_t, 16> LevelCodes{};
    std::string UserLevelName;  // at most 32 characters
    std::string TryLevelPath;   // orvel --level FILE: the level file tried, read afresh on every load; else empty
    std::string LevelTitle;     // at most 255 characters
    std::array<std::string, 16> LevelTexts;
    uint8_t MusicNo = 0;
    uint8_t DoneMusicNo = 0;
    int16_t ParTime = 0;
    std::string EntryText;      // at most 32 characters
    uint8_t EntryChar = 0;

    // --- high scores ---
    std::vector<std::string> HighScoreList;  // name=value lines
    std::string HighScoreKey;
    int32_t HighScoreRank = 0;

    // --- world ---
    std::array<uint8_t, kGridCells> CellTypes{};  // index x + 29 * y
    std::array<uint8_t, kGridCells> CellFlags{};
    std::array<ActorRecord, kActorCount> Actor{};
    int32_t LevelTime = 0;
    int32_t Health = 0;
    int32_t Energy = 0;
    uint8_t Zoom = 0;
    uint8_t LevelZoom = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t ViewRadiusX = 0;
    int32_t ViewRadiusY = 0;
    uint8_t PlayerX = 0;
    uint8_t PlayerY = 0;
    int16_t StepCount = 0;
    int16_t HiddenCount = 0;
    int16_t FightCount = 0;
    int16_t ItemCount = 0;
    int16_t TeleportCount = 0;
    int32_t MessageNo = 0;
    std::array<uint16_t, kTrailLength> PlayerTrail{};
    int32_t TrailHead = 0;
    int32_t BombX = 0;
    int32_t BombY = 0;
    int32_t LastKeyTime = 0;

    // --- level script machine ---
    std::array<uint32_t, kScriptWords> ScriptCode{};
    int32_t ScriptPC = 0;
    uint32_t ScriptFlags = 0;
    std::array<int32_t, 16> ScriptRegisters{};

    // --- frame buffer and drawing state ---
    std::array<uint8_t, kScreenWidth * kScreenHeight> FrameBuffer{};
    std::array<Rgb, 256> Palette{};
    uint16_t FadeState = 0;
    Rgb FillColour{};
    Rgb PenColour{};
    FillMode FillStyle = FillMode::Solid;
    // Nearest-colour cache: entry = (rgb << 8) | palette index, direct mapped by
    // a hash of rgb. All zero means "black is index 0", which is true.
    std::array<uint32_t, 4096> ColourCache{};
    uint16_t TextScaleX = 0;
    uint16_t TextScaleY = 0;
    int32_t TextBackColor = 0;
    Picture LoadedPicture;
};

}  // namespace orvel
