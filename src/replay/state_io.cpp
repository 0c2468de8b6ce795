#include "replay/state_io.h"

#include <memory>

#include "app/game_state.h"
#include "app/screens.h"
#include "replay/bytes.h"

namespace orvel {

namespace {

constexpr uint32_t kStateMagic = 0x5453524F;  // "ORST"
constexpr size_t kMaxText = 1 << 16;          // longer than any string the game keeps
constexpr size_t kMaxScoreLines = 1 << 16;

// The one list of saved fields, walked by the writer and the reader alike. A new
// field goes at the end of its group and raises kStateFormatVersion.
template <class Io, class S>
void Fields(Io& io, S& s) {
    // Shell.
    io(s.Screen), io(s.TickCounter), io(s.CountdownTimers), io(s.PauseState), io(s.MenuCursor);
    io(s.PageIndex), io(s.OffsetX), io(s.OffsetY), io(s.GameFlags), io(s.IsFullScreen), io(s.RandomSeed);
    // Settings.
    io(s.AutoInit), io(s.FullScreen), io(s.SpeedIndex), io(s.SoundDevice), io(s.Frequency);
    io(s.SoundFlags), io(s.MusicFlags), io(s.MusicVolume), io(s.SoundVolume);
    // Audio.
    io(s.MusicChannel), io(s.SampleHandles);
    // Level files and codes.
    io(s.LevelNumber), io(s.LevelSizes), io(s.LevelCodes), io(s.UserLevelName), io(s.LevelTitle);
    io(s.LevelTexts), io(s.MusicNo), io(s.DoneMusicNo), io(s.ParTime), io(s.EntryText), io(s.EntryChar);
    // High scores.
    io(s.HighScoreList), io(s.HighScoreKey), io(s.HighScoreRank);
    // World.
    io(s.CellTypes), io(s.CellFlags), io(s.Actor), io(s.LevelTime), io(s.Health), io(s.Energy);
    io(s.Zoom), io(s.LevelZoom), io(s.CellWidth), io(s.CellHeight), io(s.ViewRadiusX), io(s.ViewRadiusY);
    io(s.PlayerX), io(s.PlayerY), io(s.StepCount), io(s.HiddenCount), io(s.FightCount), io(s.ItemCount);
    io(s.TeleportCount), io(s.MessageNo), io(s.PlayerTrail), io(s.TrailHead), io(s.BombX), io(s.BombY);
    io(s.LastKeyTime);
    // Script machine.
    io(s.ScriptCode), io(s.ScriptPC), io(s.ScriptFlags), io(s.ScriptRegisters);
    // Frame and drawing state.
    io(s.FrameBuffer), io(s.Palette), io(s.FadeState), io(s.FillColour), io(s.PenColour), io(s.FillStyle);
    io(s.TextScaleX), io(s.TextScaleY), io(s.TextBackColor);
}

struct Writer {
    ByteSink out;

    template <class T>
        requires std::is_integral_v<T>
    void operator()(const T& v) { out.Int(v); }
    void operator()(const FillMode& v) { out.Int(static_cast<uint8_t>(v)); }
    void operator()(const Rgb& c) { out.Int(c.r), out.Int(c.g), out.Int(c.b); }
    void operator()(const ActorRecord& a) {
        (*this)(a.State), (*this)(a.X), (*this)(a.Y), (*this)(a.SubX), (*this)(a.SubY);
        (*this)(a.Speed), (*this)(a.Counter);
    }
    void operator()(const std::string& s) { out.Text(s); }
    void operator()(const std::vector<std::string>& list) {
        out.Int(static_cast<uint32_t>(list.size()));
        for (const std::string& s : list) out.Text(s);
    }
    template <class T, size_t N>
    void operator()(const std::array<T, N>& a) {
        if constexpr (std::is_same_v<T, uint8_t>)
            out.Bytes(a);
        else
            for (const T& v : a) (*this)(v);
    }
};

struct Reader {
    ByteSource in;

    template <class T>
        requires std::is_integral_v<T>
    void operator()(T& v) { v = in.Int<T>(); }
    void operator()(FillMode& v) { v = in.Int<uint8_t>() == 0 ? FillMode::Solid : FillMode::Clear; }
    void operator()(Rgb& c) { (*this)(c.r), (*this)(c.g), (*this)(c.b); }
    void operator()(ActorRecord& a) {
        (*this)(a.State), (*this)(a.X), (*this)(a.Y), (*this)(a.SubX), (*this)(a.SubY);
        (*this)(a.Speed), (*this)(a.Counter);
    }
    void operator()(std::string& s) { s = in.Text(kMaxText); }
    void operator()(std::vector<std::string>& list) {
        auto n = in.Int<uint32_t>();
        // Each line takes at least its 4-byte length: a count beyond that is damage.
        if (n > kMaxScoreLines || n > in.Left() / 4) in.failed = true;
        list.assign(in.failed ? 0 : n, std::string());
        for (std::string& s : list) s = in.Text(kMaxText);
    }
    template <class T, size_t N>
    void operator()(std::array<T, N>& a) {
        for (T& v : a) (*this)(v);
    }
};

// What belongs to this run of the program rather than to play.
struct SessionFields {
    uint8_t IsFullScreen, AutoInit, FullScreen;
    int32_t SoundDevice, Frequency, SoundFlags, MusicFlags, MusicVolume, SoundVolume;
    uint32_t MusicChannel;
    std::array<uint32_t, kSampleCount + 1> SampleHandles;

    explicit SessionFields(const GameState& s)
        : IsFullScreen(s.IsFullScreen), AutoInit(s.AutoInit), FullScreen(s.FullScreen), SoundDevice(s.SoundDevice),
          Frequency(s.Frequency), SoundFlags(s.SoundFlags), MusicFlags(s.MusicFlags), MusicVolume(s.MusicVolume),
          SoundVolume(s.SoundVolume), MusicChannel(s.MusicChannel), SampleHandles(s.SampleHandles) {}
    void PutBack(GameState& s) const {
        s.IsFullScreen = IsFullScreen, s.AutoInit = AutoInit, s.FullScreen = FullScreen;
        s.SoundDevice = SoundDevice, s.Frequency = Frequency, s.SoundFlags = SoundFlags;
        s.MusicFlags = MusicFlags, s.MusicVolume = MusicVolume, s.SoundVolume = SoundVolume;
        s.MusicChannel = MusicChannel, s.SampleHandles = SampleHandles;
    }
};

// A field the game indexes by without a check, holding a value the game itself
// never gives it (a crafted or damaged replay): its name, else null. Only such
// fields are checked, so that every state the game saved loads back.
const char* FieldOutOfRange(const GameState& s) {
    constexpr uint8_t kLastScreen = ScreenId::Ending;
    if (s.Screen > kLastScreen) return "Screen";
    if (s.TrailHead < 0 || s.TrailHead >= kTrailLength) return "TrailHead";
    if (s.PlayerX >= kGridSize || s.PlayerY >= kGridSize) return "PlayerX/PlayerY";
    if (s.LevelNumber > 16) return "LevelNumber";
    if (s.SpeedIndex >= SpeedIntervals.size()) return "SpeedIndex";
    if (s.PauseState > 2) return "PauseState";
    return nullptr;
}

}  // namespace

std::vector<uint8_t> SaveState(const GameState& state) {
    Writer w;
    w.out.bytes.reserve(100000);
    w.out.Int(kStateMagic);
    w.out.Int(kStateFormatVersion);
    Fields(w, state);
    return std::move(w.out.bytes);
}

std::string LoadState(GameState& state, std::span<const uint8_t> bytes, LoadMode mode) {
    // 1. Header.
    Reader r{ByteSource(bytes)};
    if (r.in.Int<uint32_t>() != kStateMagic || r.in.failed) return "not a saved game state";
    auto version = r.in.Int<uint16_t>();
    if (version != kStateFormatVersion)
        return "game state of format " + std::to_string(version) + " (this game reads " +
               std::to_string(kStateFormatVersion) + ")";
    // 2. Fields into a copy, so that damage leaves the live state as it was.
    auto loaded = std::make_unique<GameState>(state);
    Fields(r, *loaded);
    if (r.in.failed) return "game state cut short or damaged";
    if (r.in.Left() != 0) return "game state followed by " + std::to_string(r.in.Left()) + " unknown bytes";
    if (const char* field = FieldOutOfRange(*loaded)) return std::string("game state with ") + field + " out of range";
    // 3. The session's own fields, and a cache that refills itself.
    if (mode == LoadMode::KeepSession) SessionFields(state).PutBack(*loaded);
    loaded->ColourCache.fill(0);
    state = std::move(*loaded);
    return "";
}

}  // namespace orvel
