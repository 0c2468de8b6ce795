/*
 * Maps text names such as "Actor[2].X" onto storage in GameState and the headless host, and
 * converts each value to and from its printed form. Each registry entry pairs a key and a shape
 * with a get/set pair that Make builds from a codec, which prints and parses one element, and a
 * ref lambda, which finds that element's storage. GetField and SetField parse the name into base,
 * indices and member, look up the indexless key, check the indices against the shape to get one
 * flat element number, and then call get or set. Bad names, indices and values all surface as
 * SimError.
 */
#include "fields.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>

namespace orvel::sim {

namespace {

// --- values: how one element prints and parses -----------------------------

template <class T>
struct NumberCodec {
    std::string Format(T v) const { return std::to_string(+v); }  // + prints bytes as numbers
    std::optional<T> Parse(std::string_view text) const {
        // ParseInteger works in int64_t, so the range check against T's limits rejects "256" for
        // uint8_t or "-1" for an unsigned type before the narrowing cast.
        auto v = ParseInteger(text);
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    }
};

// Strings are stored unquoted and printed through QuoteString; maxLength caps the unquoted length,
// so with 32 a 33-character value is refused, while the npos default sets no cap.
struct TextCodec {
    size_t maxLength = std::string::npos;
    std::string Format(const std::string& v) const { return QuoteString(v); }
    std::optional<std::string> Parse(std::string_view text) const {
        auto v = Unquote(text);
        if (v && v->size() > maxLength) return std::nullopt;
        return v;
    }
};

struct ColourCodec {
    std::string Format(Rgb v) const { return FormatRgb(v); }
    std::optional<Rgb> Parse(std::string_view text) const { return ParseRgb(text); }
};

struct FillModeCodec {
    std::string Format(FillMode v) const { return std::to_string(static_cast<int>(v)); }
    // The enum prints as its underlying number, and parsing accepts only values from 0 through
    // FillMode::Clear's value.
    std::optional<FillMode> Parse(std::string_view text) const {
        auto v = NumberCodec<uint8_t>{}.Parse(text);
        if (!v || *v > static_cast<uint8_t>(FillMode::Clear)) return std::nullopt;
        return static_cast<FillMode>(*v);
    }
};

// --- shapes: how a field is indexed -----------------------------------------

using CountFn = int32_t (*)(Target);

// dims sets how many indices a name must carry; count is consulted only for one-index fields and
// receives the target, so a list can take its length from live state, as HighScoreList does, while
// grids use kGridSize on each axis.
struct Shape {
    int dims = 0;             // 0 no index, 1 [i], 2 [x,y]
    CountFn count = nullptr;  // entries of a [i] field
};

// Count function for fixed arrays: it ignores the target and returns the array length N, which
// kList<N> bakes into the shape.
template <size_t N>
int32_t FixedCount(Target) {
    return static_cast<int32_t>(N);
}

constexpr Shape kScalar{};
constexpr Shape kGrid{2, nullptr};
template <size_t N>
constexpr Shape kList{1, &FixedCount<N>};

// --- the field record and its builders --------------------------------------

struct Field {
    std::string_view key;  // "Screen", "CountdownTimers", "Actor.X"
    Shape shape;
    // Receives the flat element number from Locate, which is 0 for scalars, and returns the
    // printed value.
    std::function<std::string(Target, int32_t)> get;
    std::function<bool(Target, int32_t, std::string_view)> set;  // empty: read-only; false: bad value
};

// `ref(target, element)` gives the element's storage.
template <class Codec, class Ref>
Field Make(std::string_view key, Shape shape, Codec codec, Ref ref) {
    // Both lambdas hold their own copies of codec and ref; ref must return a reference so that set
    // can assign through it.
    return Field{key, shape, [codec, ref](Target t, int32_t i) { return codec.Format(ref(t, i)); },
                 [codec, ref](Target t, int32_t i, std::string_view text) {
                     auto v = codec.Parse(text);
                     // Writes only after a successful parse, so a rejected value leaves the field
                     // as it was.
                     if (v) ref(t, i) = *v;
                     return v.has_value();
                 }};
}

template <class T>
Field Number(std::string_view key, T GameState::*m) {
    return Make(key, kScalar, NumberCodec<T>{}, [m](Target t, int32_t) -> T& { return t.state.*m; });
}

// The list length comes from the std::array type, so registry lines never state counts.
template <class T, size_t N>
Field Numbers(std::string_view key, std::array<T, N> GameState::*m) {
    return Make(key, kList<N>, NumberCodec<T>{}, [m](Target t, int32_t i) -> T& { return (t.state.*m)[i]; });
}

// Cells live in one flat array; Locate turns [x,y] into x + kGridSize*y before get or set sees it.
Field Grid(std::string_view key, std::array<uint8_t, kGridCells> GameState::*m) {
    return Make(key, kGrid, NumberCodec<uint8_t>{},
                [m](Target t, int32_t i) -> uint8_t& { return (t.state.*m)[i]; });
}

// Registered under keys such as "Actor.X"; a name like Actor[i].X reaches Actor[i] and then member
// m.
template <class T>
Field ActorPart(std::string_view key, T ActorRecord::*m) {
    return Make(key, kList<kActorCount>, NumberCodec<T>{},
                [m](Target t, int32_t i) -> T& { return t.state.Actor[i].*m; });
}

Field Text(std::string_view key, std::string GameState::*m, size_t maxLength) {
    return Make(key, kScalar, TextCodec{maxLength},
                [m](Target t, int32_t) -> std::string& { return t.state.*m; });
}

template <size_t N>
Field Texts(std::string_view key, std::array<std::string, N> GameState::*m, size_t maxLength) {
    return Make(key, kList<N>, TextCodec{maxLength},
                [m](Target t, int32_t i) -> std::string& { return (t.state.*m)[i]; });
}

Field Colour(std::string_view key, Rgb GameState::*m) {
    return Make(key, kScalar, ColourCodec{}, [m](Target t, int32_t) -> Rgb& { return t.state.*m; });
}

Field Colours(std::string_view key, std::array<Rgb, 256> GameState::*m) {
    return Make(key, kList<256>, ColourCodec{}, [m](Target t, int32_t i) -> Rgb& { return (t.state.*m)[i]; });
}

// Same as Number but reads t.host rather than t.state.
template <class T>
Field HostValue(std::string_view key, T HeadlessHost::*m) {
    return Make(key, kScalar, NumberCodec<T>{}, [m](Target t, int32_t) -> T& { return t.host.*m; });
}

// SetField tests for an empty set only after Locate, so a bad index is reported before the
// read-only error.
Field ReadOnly(Field field) {
    field.set = nullptr;
    return field;
}

// --- fields that need more than a member pointer ----------------------------

constexpr int64_t kMaxHighScoreLines = 10000;  // far above the 11 lines per level the game keeps

Field FillStyleField() {
    return Make("FillStyle", kScalar, FillModeCodec{},
                [](Target t, int32_t) -> FillMode& { return t.state.FillStyle; });
}

// Reads a member of the nested LoadedPicture and cannot be written.
Field PictureSize(std::string_view key, int32_t Picture::*m) {
    return ReadOnly(Make(key, kScalar, NumberCodec<int32_t>{},
                         [m](Target t, int32_t) -> int32_t& { return t.state.LoadedPicture.*m; }));
}

Field HighScoreLines() {
    // The count is the list's current size, so the valid indices change whenever
    // HighScoreList.Count is set.
    Shape shape{1, [](Target t) { return static_cast<int32_t>(t.state.HighScoreList.size()); }};
    return Make("HighScoreList", shape, TextCodec{},
                [](Target t, int32_t i) -> std::string& { return t.state.HighScoreList[i]; });
}

// Built by hand because setting it resizes the list: "3" on a five-line list drops the last two
// lines, "7" appends two empty ones; negatives and values above kMaxHighScoreLines are refused.
Field HighScoreCount() {
    return Field{"HighScoreList.Count", kScalar,
                 [](Target t, int32_t) { return std::to_string(t.state.HighScoreList.size()); },
                 [](Target t, int32_t, std::string_view text) {
                     auto v = ParseInteger(text);
                     if (!v || *v < 0 || *v > kMaxHighScoreLines) return false;
                     t.state.HighScoreList.resize(static_cast<size_t>(*v));
                     return true;
                 }};
}

// --- the registry: one line per field; add new GameState fields here --------
// Not listed: host, folders and FullScreenOption (not game state), FrameBuffer (see `pixel` and `frame`) and
// ColourCache (an internal cache).

const std::vector<Field>& Registry() {
    using G = GameState;
    // Built once on the first call as a function-local static; FindField scans it in order, so for
    // a repeated key the earlier entry wins.
    static const std::vector<Field> fields = {
        // shell: screens and clock
        Number("Screen", &G::Screen),
        Number("TickCounter", &G::TickCounter),
        Numbers("CountdownTimers", &G::CountdownTimers),
        Number("PauseState", &G::PauseState),
        Number("MenuCursor", &G::MenuCursor),
        Number("PageIndex", &G::PageIndex),
        Number("OffsetX", &G::OffsetX),
        Number("OffsetY", &G::OffsetY),
        Number("GameFlags", &G::GameFlags),
        Number("IsFullScreen", &G::IsFullScreen),
        Number("RandomSeed", &G::RandomSeed),
        // settings
        Number("AutoInit", &G::AutoInit),
        Number("FullScreen", &G::FullScreen),
        Number("SpeedIndex", &G::SpeedIndex),
        Number("SoundDevice", &G::SoundDevice),
        Number("Frequency", &G::Frequency),
        Number("SoundFlags", &G::SoundFlags),
        Number("MusicFlags", &G::MusicFlags),
        Number("MusicVolume", &G::MusicVolume),
        Number("SoundVolume", &G::SoundVolume),
        Number("Captions", &G::Captions),
        Numbers("PlayKeyMap", &G::PlayKeyMap),
        Number("ShotModifiers", &G::ShotModifiers),
        // audio
        Number("MusicChannel", &G::MusicChannel),
        Numbers("SampleHandles", &G::SampleHandles),
        // level files and codes
        Number("LevelNumber", &G::LevelNumber),
        Numbers("LevelSizes", &G::LevelSizes),
        Numbers("LevelCodes", &G::LevelCodes),
        Text("UserLevelName", &G::UserLevelName, 32),
        Text("TryLevelPath", &G::TryLevelPath, 4096),
        Text("LevelTitle", &G::LevelTitle, 255),
        Texts("LevelTexts", &G::LevelTexts, 255),
        Number("MusicNo", &G::MusicNo),
        Number("DoneMusicNo", &G::DoneMusicNo),
        Number("ParTime", &G::ParTime),
        Text("EntryText", &G::EntryText, 32),
        Number("EntryChar", &G::EntryChar),
        // high scores
        HighScoreLines(),
        HighScoreCount(),
        Text("HighScoreKey", &G::HighScoreKey, 255),
        Number("HighScoreRank", &G::HighScoreRank),
        // world
        Grid("CellTypes", &G::CellTypes),
        Grid("CellFlags", &G::CellFlags),
        ActorPart("Actor.State", &ActorRecord::State),
        ActorPart("Actor.X", &ActorRecord::X),
        ActorPart("Actor.Y", &ActorRecord::Y),
        ActorPart("Actor.SubX", &ActorRecord::SubX),
        ActorPart("Actor.SubY", &ActorRecord::SubY),
        ActorPart("Actor.Speed", &ActorRecord::Speed),
        ActorPart("Actor.Counter", &ActorRecord::Counter),
        Number("LevelTime", &G::LevelTime),
        Number("Health", &G::Health),
        Number("Energy", &G::Energy),
        Number("Zoom", &G::Zoom),
        Number("LevelZoom", &G::LevelZoom),
        Number("CellWidth", &G::CellWidth),
        Number("CellHeight", &G::CellHeight),
        Number("ViewRadiusX", &G::ViewRadiusX),
        Number("ViewRadiusY", &G::ViewRadiusY),
        Number("PlayerX", &G::PlayerX),
        Number("PlayerY", &G::PlayerY),
        Number("StepCount", &G::StepCount),
        Number("HiddenCount", &G::HiddenCount),
        Number("FightCount", &G::FightCount),
        Number("ItemCount", &G::ItemCount),
        Number("TeleportCount", &G::TeleportCount),
        Number("MessageNo", &G::MessageNo),
        Numbers("PlayerTrail", &G::PlayerTrail),
        Number("TrailHead", &G::TrailHead),
        Number("BombX", &G::BombX),
        Number("BombY", &G::BombY),
        Number("LastKeyTime", &G::LastKeyTime),
        // level script machine
        Numbers("ScriptCode", &G::ScriptCode),
        Number("ScriptPC", &G::ScriptPC),
        Number("ScriptFlags", &G::ScriptFlags),
        Numbers("ScriptRegisters", &G::ScriptRegisters),
        // frame buffer and drawing state
        Colours("Palette", &G::Palette),
        Number("FadeState", &G::FadeState),
        Colour("FillColour", &G::FillColour),
        Colour("PenColour", &G::PenColour),
        FillStyleField(),
        Number("TextScaleX", &G::TextScaleX),
        Number("TextScaleY", &G::TextScaleY),
        Number("TextBackColor", &G::TextBackColor),
        PictureSize("LoadedPicture.Width", &Picture::Width),
        PictureSize("LoadedPicture.Height", &Picture::Height),
        // the headless host
        HostValue("Interval", &HeadlessHost::interval),
        HostValue("TimerEnabled", &HeadlessHost::timerEnabled),
        HostValue("Clock", &HeadlessHost::clockMs),
    };
    return fields;
}

// --- names: Base, Base[i], Base[x,y], Base.Member, Base[i].Member -----------

struct FieldName {
    std::string base;
    // Records that brackets were present; ParseIndexList throws on empty brackets, so a set flag
    // always comes with at least one index.
    bool indexed = false;
    std::vector<int64_t> index;
    std::string member;

    // Drops the indices, so "Actor[2].X" and "Actor.X" both give the registry key "Actor.X";
    // Locate checks the indices separately.
    std::string Key() const { return member.empty() ? base : base + "." + member; }
};

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Advances pos past name characters and returns an empty string when there are none, which callers
// treat as malformed.
std::string TakeName(std::string_view text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    return std::string(text.substr(start, pos - start));
}

// Splits on commas: "4,5" gives {4,5}, while "4,", "" or " 5" fail ParseInteger and throw with the
// whole name; the count of indices is checked later by Locate.
std::vector<int64_t> ParseIndexList(std::string_view inner, std::string_view whole) {
    std::vector<int64_t> out;
    while (true) {
        size_t comma = inner.find(',');
        auto v = ParseInteger(inner.substr(0, comma));
        if (!v) throw SimError("malformed index in \"" + std::string(whole) + "\"");
        out.push_back(*v);
        if (comma == std::string_view::npos) return out;
        inner.remove_prefix(comma + 1);
    }
}

// Accepts a name, an optional bracketed index list and an optional .member, with nothing after:
// "Actor[2].X" gives base Actor, index {2}, member X, whereas "Foo[3" or "Foo[1]x" throw.
FieldName ParseFieldName(std::string_view text) {
    FieldName name;
    size_t pos = 0;
    name.base = TakeName(text, pos);
    bool ok = !name.base.empty();
    if (ok && pos < text.size() && text[pos] == '[') {
        size_t close = text.find(']', pos);
        ok = close != std::string_view::npos;
        if (ok) {
            name.indexed = true;
            name.index = ParseIndexList(text.substr(pos + 1, close - pos - 1), text);
            pos = close + 1;
        }
    }
    if (ok && pos < text.size() && text[pos] == '.') {
        ++pos;
        name.member = TakeName(text, pos);
        ok = !name.member.empty();
    }
    if (!ok || pos != text.size()) throw SimError("malformed field name \"" + std::string(text) + "\"");
    return name;
}

const Field& FindField(const FieldName& name) {
    std::string key = name.Key();
    for (const Field& f : Registry())
        if (f.key == key) return f;
    // "Actor[3]" names a record, not a value.
    for (const Field& f : Registry())
        if (name.member.empty() && f.key.starts_with(key + "."))
            throw SimError(key + " needs a member, such as " + std::string(f.key));
    throw SimError("unknown field \"" + key + "\"");
}

std::string OutOfRange(int64_t i, int32_t count) {
    // For an empty high score list count is 0, so the message reads "0..-1".
    return "index " + std::to_string(i) + " out of range 0.." + std::to_string(count - 1);
}

// Checks the indices against the field's shape; returns the element number
// and the canonical name.
int32_t Locate(Target t, const Field& f, const FieldName& name, std::string& canonical) {
    canonical = name.base;
    if (f.shape.dims == 0) {
        if (name.indexed) throw SimError(name.Key() + " takes no index");
        canonical = name.Key();
        return 0;
    }
    // The index count must equal dims exactly, so CellTypes[4] and CountdownTimers[1,2] both
    // throw.
    if (!name.indexed || name.index.size() != static_cast<size_t>(f.shape.dims))
        throw SimError(name.Key() + (f.shape.dims == 1 ? " needs one index [i]" : " needs two indices [x,y]"));
    int32_t count = f.shape.dims == 1 ? f.shape.count(t) : kGridSize;
    // Every index is bounds-checked in int64_t before the casts below, so those casts cannot
    // overflow.
    for (int64_t i : name.index)
        if (i < 0 || i >= count) throw SimError(OutOfRange(i, count));
    int32_t element = static_cast<int32_t>(name.index[0]);
    // The canonical name is rebuilt from the parsed numbers, so "CountdownTimers[0x3]" prints as
    // "CountdownTimers[3]".
    canonical += "[" + std::to_string(name.index[0]);
    if (f.shape.dims == 2) {
        // Row-major flat index: CellTypes[4,5] becomes element 4 + 5*kGridSize.
        element += kGridSize * static_cast<int32_t>(name.index[1]);
        canonical += "," + std::to_string(name.index[1]);
    }
    canonical += "]";
    // The member follows the brackets, giving "Actor[2].X" from base Actor.
    if (!name.member.empty()) canonical += "." + name.member;
    return element;
}

std::vector<std::string> WholeHighScoreList(Target t) {
    // The count comes first, then each line quoted, all in forms SetField accepts; replaying them
    // sets the count before the indexed lines exist to be written.
    std::vector<std::string> lines = {"HighScoreList.Count=" + std::to_string(t.state.HighScoreList.size())};
    for (size_t i = 0; i < t.state.HighScoreList.size(); ++i)
        lines.push_back("HighScoreList[" + std::to_string(i) + "]=" + QuoteString(t.state.HighScoreList[i]));
    return lines;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two hex digits at text[pos], or -1.
int HexByte(std::string_view text, size_t pos) {
    // Both digits must lie inside text, so a lone digit at the end yields -1.
    if (pos + 2 > text.size()) return -1;
    int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

std::vector<std::string> GetField(Target target, std::string_view text) {
    FieldName name = ParseFieldName(text);
    // A bare HighScoreList is handled before FindField because its registered field needs an index
    // and Locate would reject it.
    if (name.Key() == "HighScoreList" && !name.indexed) return WholeHighScoreList(target);
    const Field& f = FindField(name);
    std::string canonical;
    int32_t element = Locate(target, f, name, canonical);
    return {canonical + "=" + f.get(target, element)};
}

// Checks run in order: name syntax, lookup, indices, read-only, then the value.
void SetField(Target target, std::string_view text, std::string_view value) {
    FieldName name = ParseFieldName(text);
    const Field& f = FindField(name);
    std::string canonical;
    int32_t element = Locate(target, f, name, canonical);
    if (!f.set) throw SimError(canonical + " is read-only");
    if (!f.set(target, element, value))
        throw SimError("bad value " + std::string(value) + " for " + canonical);
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    // A sign is allowed only with decimal digits: "-0x10" fails at the 'x', and "+5", spaces or
    // empty text fail in from_chars.
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    // Requiring more than two characters sends "0x" alone to decimal parsing, where it fails at
    // the 'x'.
    if (!negative && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The whole text must be consumed, so "12ab" fails; magnitudes above INT64_MAX fail too,
    // negatives included.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    int64_t v = static_cast<int64_t>(magnitude);
    return negative ? -v : v;
}

std::optional<std::string> Unquote(std::string_view text) {
    // `""` yields an empty string; anything shorter than two characters or without both outer
    // quotes fails.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last inner character has nothing to escape and fails.
        if (++i >= text.size()) return std::nullopt;
        if (text[i] == '"' || text[i] == '\\') {
            out += text[i];
        } else if (text[i] == 'x' && HexByte(text, i + 1) >= 0) {
            out += static_cast<char>(HexByte(text, i + 1));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string FormatRgb(Rgb colour) {
    // Six hex digits plus the terminator fit in 8 bytes; Rgb{255,128,0} prints as "FF8000".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", colour.r, colour.g, colour.b);
    return buf;
}

std::optional<Rgb> ParseRgb(std::string_view text) {
    // Exactly six characters, each pair read by HexByte: "ff8000" gives {255,128,0}, while
    // "#FF8000" or three-digit forms fail.
    if (text.size() != 6) return std::nullopt;
    int r = HexByte(text, 0), g = HexByte(text, 2), b = HexByte(text, 4);
    if (r < 0 || g < 0 || b < 0) return std::nullopt;
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

}  // namespace orvel::sim
