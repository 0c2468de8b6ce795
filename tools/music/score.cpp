/*
 * Parses one or more score texts into a Score (channels, macros, instruments, drum kits and
 * sections), then compiles that into one xm::Module. Read walks every line with a small block
 * state. An instrument or kit block ends at "end" or at the next top-level keyword, and the block
 * state resets at the start of each text. CompileScore first renders each instrument's sample and
 * builds a name-to-number map and a level list. It then compiles each section, in order-position
 * order, into one pattern: ChannelWriter turns each channel's text into cells, and CompileSection
 * adds echoes and two control channels. Every error is thrown as SynthError prefixed with
 * "source:line".
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "instrument.h"
#include "synth.h"

namespace orvel::music {

namespace {

using synth::SynthError;

// One source line after comment stripping, kept with its text name and 1-based number so that Fail
// can throw "source:number: reason".
struct Line {
    std::string source;
    int number = 0;
    std::string text;
    std::string Where() const { return source + ":" + std::to_string(number); }
    [[noreturn]] void Fail(const std::string& reason) const { throw SynthError(Where() + ": " + reason); }
};

// Collects one instrument block; recipe is set only by a "drum" line, and level (0..64) later
// scales every note volume played on this instrument.
struct InstrumentDef {
    Line line;
    std::string name;
    bool drum = false;
    ToneRecipe tone;
    std::optional<synth::RecipeReader> recipe;
    xm::Instrument ins;
    int level = 64;
};

struct KitEntry {
    std::string instrument;
    // Kit notes use the same numbering as melody notes, octave*12 + semitone + 1, so C-4 is 4*12 +
    // 0 + 1 = 49.
    int note = 49;  // C-4
};

struct Kit {
    std::map<char, KitEntry> entries;
    int level = 48;  // lower-case letters; upper-case ones play at 64
};

struct Channel {
    std::string name;
    std::string kit;  // empty: a melodic channel
};

struct ChannelLine {
    std::string channel;
    std::string body;
    Line line;
};

struct Echo {
    std::string from, to;
    int delay = 0, percent = 0;
    Line line;
};

struct Section {
    Line line;
    std::string name;
    // order starts at -1 so that SectionHeader fails unless an order is given; rows 0 means the
    // length comes from the longest channel.
    int order = -1, bpm = 125, speed = 6, loop = 0, bar = 16, rows = 0;
    std::vector<ChannelLine> lines;
    std::vector<Echo> echoes;
};

struct Score {
    std::string name = "Orvel";
    std::vector<Channel> channels;
    // Macro name to raw text, expanded by ChannelWriter at $name; a later def with the same name
    // replaces the earlier one.
    std::map<std::string, std::string> defs;
    std::vector<InstrumentDef> instruments;
    std::map<std::string, Kit> kits;
    std::vector<Section> sections;
};

// A '#' starts a comment only at the line start or after whitespace, so a sharp such as "c#4"
// survives while "c#4 # lead" becomes "c#4 ".
std::string StripComment(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]))))
            return text.substr(0, i);
    return text;
}

// Accepts only whole values, so "3.5" fails with the line's location while "3" and "3.0" both give
// 3.
int Integer(const Line& line, const std::string& word) {
    double v = synth::Number(word, line.Where());
    if (v != std::floor(v)) line.Fail("not a whole number: " + word);
    return static_cast<int>(v);
}

// True for a non-empty run of letters, digits and underscores, the form that channel, macro,
// instrument, kit and section names must take.
bool IsName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// --- reading the text -----------------------------------------------------------

void InstrumentLine(InstrumentDef& def, const std::vector<std::string>& w, const Line& line) {
    // Applies one line of an instrument block, keyed by its first word; need() counts the values
    // after the key. Keys it does not know go to the drum recipe reader, but only after a "drum"
    // line has set def.drum, so recipe lines placed before "drum" fail as unknown keys.
    const std::string& key = w[0];
    auto need = [&](size_t least, size_t most) {
        if (w.size() - 1 < least || w.size() - 1 > most) line.Fail("wrong number of values for " + key);
    };
    auto num = [&](size_t i) { return synth::Number(w[i], line.Where()); };
    xm::Instrument& ins = def.ins;
    if (key == "drum") {
        need(0, 0);
        def.drum = true;
        def.recipe.emplace(line.source);
    } else if (key == "tone") {
        need(1, 64);
        // "organ" takes its harmonic levels literally; any other word names a wave whose harmonics
        // WaveHarmonics builds, with an optional parameter defaulting to 0.5, and an empty result
        // means the name is unknown.
        if (w[1] == "organ") {
            def.tone.harmonics.clear();
            for (size_t i = 2; i < w.size(); ++i) def.tone.harmonics.push_back(num(i));
            if (def.tone.harmonics.empty()) line.Fail("organ needs harmonic levels");
        } else {
            def.tone.harmonics = WaveHarmonics(w[1], w.size() > 2 ? num(2) : 0.5);
            if (def.tone.harmonics.empty()) line.Fail("unknown tone " + w[1]);
        }
    } else if (key == "bright") {
        need(1, 3);
        def.tone.cutoff = num(1);
        // -1 marks "no end cut-off", which is why the positivity check covers cutoffEnd only when
        // a second value was given.
        def.tone.cutoffEnd = w.size() > 2 ? num(2) : -1;
        def.tone.length = w.size() > 3 ? num(3) : 0.3;
        if (def.tone.cutoff <= 0 || (w.size() > 2 && def.tone.cutoffEnd <= 0)) line.Fail("cut-offs must be positive");
        if (def.tone.length < 0 || def.tone.length > 10) line.Fail("the tone may change for 0..10 seconds");
    } else if (key == "chorus") {
        need(1, 2);
        def.tone.chorus = Integer(line, w[1]);
        def.tone.chorusMix = w.size() > 2 ? num(2) : 0.5;
        if (def.tone.chorus < 8 || def.tone.chorus > 256) line.Fail("chorus must be 8..256");
    } else if (key == "adsr") {
        need(4, 4);
        // Builds an attack-decay-sustain-release envelope: adsr 4 8 32 16 gives points (0,0)
        // (4,64) (12,32) (28,0). With attack 0 the (0,0) point is dropped. In either case the
        // sustain index, size-2, lands on the (a+d, s) point.
        int a = Integer(line, w[1]), d = Integer(line, w[2]), s = Integer(line, w[3]), r = Integer(line, w[4]);
        if (a < 0 || d < 1 || r < 1 || s < 0 || s > 64) line.Fail("adsr: attack >= 0, decay and release >= 1, sustain 0..64");
        ins.volume.points.clear();
        if (a > 0) ins.volume.points.push_back({0, 0});
        ins.volume.points.push_back({static_cast<uint16_t>(a), 64});
        ins.volume.points.push_back({static_cast<uint16_t>(a + d), static_cast<uint16_t>(s)});
        ins.volume.points.push_back({static_cast<uint16_t>(a + d + r), 0});
        ins.volume.sustain = static_cast<int>(ins.volume.points.size()) - 2;
        // The default fadeout applies only while fadeout is still 0, so an earlier "fadeout" line
        // is kept, and a later one overrides.
        if (ins.fadeout == 0) ins.fadeout = 1024;
    } else if (key == "pluck") {
        need(1, 1);
        int d = Integer(line, w[1]);
        if (d < 1) line.Fail("pluck needs a decay of at least one tick");
        // Two points and no sustain, so the note dies over d ticks even while the key is held.
        ins.volume.points = {{0, 64}, {static_cast<uint16_t>(d), 0}};
        ins.volume.sustain = -1;
        if (ins.fadeout == 0) ins.fadeout = 2048;
    } else if (key == "envelope") {
        if (w.size() < 3) line.Fail("envelope needs tick and level pairs");
        ins.volume.points.clear();
        ins.volume.sustain = -1;
        size_t i = 1;
        // Reads tick/level pairs until the word "sustain". A lone trailing word leaves i short of
        // the end and fails below. Tick order, levels and the sustain index are checked only when
        // the module is written.
        for (; i + 1 < w.size() && w[i] != "sustain"; i += 2)
            ins.volume.points.push_back({static_cast<uint16_t>(Integer(line, w[i])),
                                         static_cast<uint16_t>(Integer(line, w[i + 1]))});
        if (i < w.size()) {
            if (w[i] != "sustain" || i + 2 != w.size()) line.Fail("envelope: tick level ... [sustain POINT]");
            ins.volume.sustain = Integer(line, w[i + 1]);
        }
        if (ins.fadeout == 0) ins.fadeout = 1024;
    } else if (key == "fadeout") {
        need(1, 1);
        // Out-of-range values are clamped rather than rejected, unlike "level" below, which fails.
        ins.fadeout = static_cast<uint16_t>(std::clamp(Integer(line, w[1]), 0, 0xFFF));
    } else if (key == "autovibrato") {
        need(4, 4);
        ins.vibratoType = static_cast<uint8_t>(std::clamp(Integer(line, w[1]), 0, 3));
        ins.vibratoSweep = static_cast<uint8_t>(std::clamp(Integer(line, w[2]), 0, 255));
        ins.vibratoDepth = static_cast<uint8_t>(std::clamp(Integer(line, w[3]), 0, 15));
        ins.vibratoRate = static_cast<uint8_t>(std::clamp(Integer(line, w[4]), 0, 63));
    } else if (key == "level") {
        need(1, 1);
        def.level = Integer(line, w[1]);
        if (def.level < 0 || def.level > 64) line.Fail("level must be 0..64");
    } else if (key == "pan") {
        need(1, 1);
        ins.sample.panning = static_cast<uint8_t>(std::clamp(Integer(line, w[1]), 0, 255));
    } else if (def.drum) {
        if (!def.recipe->Line(line.text, line.number)) line.Fail("unknown key " + key);
    } else {
        line.Fail("unknown instrument key " + key);
    }
}

// Handles one kit line. "level" clamps to 0..64. Otherwise it maps a lower-case letter to an
// instrument name and an optional note, and a repeated letter replaces its earlier entry. The
// instrument name is looked up only when a drum channel plays the letter.
void KitLine(Kit& kit, const std::vector<std::string>& w, const Line& line) {
    if (w[0] == "level") {
        if (w.size() != 2) line.Fail("level needs one value");
        kit.level = std::clamp(Integer(line, w[1]), 0, 64);
        return;
    }
    if (w[0].size() != 1 || !std::islower(static_cast<unsigned char>(w[0][0])) || w.size() < 2 || w.size() > 3)
        line.Fail("a kit line is: letter instrument [note]");
    KitEntry e;
    e.instrument = w[1];
    if (w.size() == 3) {
        static const std::map<char, int> kSemis = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                   {'g', 7}, {'a', 9}, {'b', 11}};
        const std::string& n = w[2];
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(n[0])));
        if (!kSemis.count(letter) || n.size() < 2) line.Fail("bad note " + n);
        int semis = kSemis.at(letter);
        size_t i = 1;
        if (n[i] == '#') ++semis, ++i;
        if (i + 1 != n.size() || !std::isdigit(static_cast<unsigned char>(n[i]))) line.Fail("bad note " + n);
        // Note letter is case-insensitive, '#' is the only accidental and the octave is one digit:
        // "c#4" gives 4*12 + 1 + 1 = 50.
        e.note = (n[i] - '0') * 12 + semis + 1;
    }
    kit.entries[w[0][0]] = e;
}

void SectionHeader(Section& s, const std::vector<std::string>& w, const Line& line) {
    // The words after NAME must come in setting/value pairs, hence the even word count; a repeated
    // setting keeps its last value.
    if (w.size() < 2 || !IsName(w[1]) || w.size() % 2 != 0) line.Fail("section NAME order N [bpm B] [speed S] [loop ROW] [bar ROWS] [rows N]");
    s.name = w[1];
    s.line = line;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        int v = Integer(line, w[i + 1]);
        if (w[i] == "order") s.order = v;
        else if (w[i] == "bpm") s.bpm = v;
        else if (w[i] == "speed") s.speed = v;
        else if (w[i] == "loop") s.loop = v;
        else if (w[i] == "bar") s.bar = v;
        else if (w[i] == "rows") s.rows = v;
        else line.Fail("unknown section setting " + w[i]);
    }
    // order has no default (-1), so every section must name its order position.
    if (s.order < 0 || s.order >= xm::kMaxOrders) line.Fail("a section needs its order 0..255");
    if (s.bpm < 32 || s.bpm > 255) line.Fail("bpm must be 32..255");
    if (s.speed < 1 || s.speed > 31) line.Fail("speed must be 1..31");
    if (s.loop < 0 || s.loop > 99) line.Fail("the loop row must be 0..99");
    if (s.bar < 1 || s.rows < 0 || s.rows > xm::kMaxRows) line.Fail("bad bar or rows");
}

// Accumulates all texts into one Score. Instrument and kit blocks take every line that does not
// start with a top-level keyword. A section block accepts only "echo" lines and lines whose first
// word contains ':'; anything else, including "end", fails.
Score Read(const std::vector<std::pair<std::string, std::string>>& texts) {
    Score score;
    enum class Block { None, Instrument, Kit, Section } block = Block::None;
    Kit* kit = nullptr;
    for (const auto& [source, text] : texts) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        block = Block::None;
        while (std::getline(in, raw)) {
            Line line{source, ++number, StripComment(raw)};
            std::vector<std::string> w = synth::Words(line.text);
            if (w.empty()) continue;
            const std::string& key = w[0];
            static const std::set<std::string> kTopLevel = {"module", "channels", "def", "instrument", "kit", "section"};
            if ((block == Block::Instrument || block == Block::Kit) && !kTopLevel.count(key)) {
                if (key == "end") {
                    block = Block::None;
                } else if (block == Block::Instrument) {
                    InstrumentLine(score.instruments.back(), w, line);
                } else {
                    KitLine(*kit, w, line);
                }
                continue;
            }
            if (key == "module") {
                // The name is the rest of the stripped line after the keyword, with leading blanks
                // removed; trailing blanks stay.
                score.name = line.text.substr(line.text.find("module") + 6);
                score.name.erase(0, score.name.find_first_not_of(" \t"));
                block = Block::None;
            } else if (key == "channels") {
                // A later "channels" line replaces the whole list. "name:kit" makes a drum
                // channel; the kit's existence is checked only when the channel is compiled.
                score.channels.clear();
                std::set<std::string> seen;
                for (size_t i = 1; i < w.size(); ++i) {
                    Channel c;
                    size_t colon = w[i].find(':');
                    c.name = w[i].substr(0, colon);
                    if (colon != std::string::npos) c.kit = w[i].substr(colon + 1);
                    if (!IsName(c.name) || !seen.insert(c.name).second) line.Fail("bad or repeated channel " + w[i]);
                    score.channels.push_back(c);
                }
                block = Block::None;
            } else if (key == "def") {
                if (w.size() < 2 || !IsName(w[1])) line.Fail("def NAME text...");
                // The search for the name starts after "def" so a name cannot match inside the
                // keyword; "def riff c d e" stores " c d e".
                size_t at = line.text.find(w[1], line.text.find("def") + 3) + w[1].size();
                score.defs[w[1]] = line.text.substr(at);
                block = Block::None;
            } else if (key == "instrument") {
                if (w.size() != 2 || !IsName(w[1])) line.Fail("instrument NAME");
                for (const InstrumentDef& d : score.instruments)
                    if (d.name == w[1]) line.Fail("instrument " + w[1] + " defined twice");
                score.instruments.emplace_back();
                score.instruments.back().name = w[1];
                score.instruments.back().line = line;
                score.instruments.back().ins.name = w[1];
                block = Block::Instrument;
            } else if (key == "kit") {
                if (w.size() != 2 || !IsName(w[1])) line.Fail("kit NAME");
                // Reopening a kit name adds to or replaces entries of the same Kit. The pointer
                // stays valid while later kits are inserted because std::map never moves its
                // elements.
                kit = &score.kits[w[1]];
                block = Block::Kit;
            } else if (key == "section") {
                score.sections.emplace_back();
                SectionHeader(score.sections.back(), w, line);
                block = Block::Section;
            } else if (block == Block::Section && key == "echo") {
                if (w.size() != 5) line.Fail("echo FROM TO DELAY PERCENT");
                score.sections.back().echoes.push_back(
                    {w[1], w[2], Integer(line, w[3]), Integer(line, w[4]), line});
            } else if (block == Block::Section && key.find(':') != std::string::npos) {
                // The channel is everything before the first colon, trimmed, so "lead: o4 c d" and
                // "lead:o4 c d" both target "lead".
                size_t colon = line.text.find(':');
                std::string channel = line.text.substr(0, colon);
                channel.erase(0, channel.find_first_not_of(" \t"));
                channel.erase(channel.find_last_not_of(" \t") + 1);
                score.sections.back().lines.push_back({channel, line.text.substr(colon + 1), line});
            } else {
                line.Fail("unexpected: " + key);
            }
        }
    }
    return score;
}

// --- compiling a section -------------------------------------------------------------

struct Context {
    // References into data owned by CompileScore. instrumentIndex gives XM instrument numbers
    // starting at 1, and instruments and levels are indexed by that number minus one.
    const Score& score;
    const std::map<std::string, int>& instrumentIndex;  // name -> 1..
    const std::vector<xm::Instrument>& instruments;
    const std::vector<int>& levels;
};

// Writes one channel's events into its column of cells.
class ChannelWriter {
public:
    // One writer per channel per section. Its position, octave, length, volume, transpose and
    // instrument persist across every Run call for that channel, so a channel's lines in one
    // section continue one another.
    ChannelWriter(const Context& ctx, const Section& section, const Channel& channel)
        : ctx_(ctx), section_(section), channel_(channel) {}

    // Expands macros first, then parses with the melody grammar, or the drum grammar when the
    // channel names a kit.
    void Run(const std::string& body, const Line& line) {
        line_ = &line;
        std::string text = Expand(body, 0);
        size_t i = 0;
        if (channel_.kit.empty()) Melody(text, i, false);
        else Drums(text, i, false);
    }

    // Rows written so far; CompileSection takes the longest channel as the section length.
    int rows() const { return row_; }
    std::map<int, xm::Cell>& cells() { return cells_; }

private:
    // Adds the channel and current row to the line's location, which points at the row where the
    // text went wrong.
    [[noreturn]] void Fail(const std::string& reason) const {
        line_->Fail("channel " + channel_.name + ", row " + std::to_string(row_) + ": " + reason);
    }

    // Replaces each $name with its macro text padded by spaces so it cannot join its neighbours.
    // Nesting deeper than 16 fails, which also stops a macro that refers to itself.
    std::string Expand(const std::string& text, int depth) const {
        if (depth > 16) Fail("macros nested too deep");
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '$') {
                out += text[i];
                continue;
            }
            size_t j = i + 1;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            std::string name = text.substr(i + 1, j - i - 1);
            auto it = ctx_.score.defs.find(name);
            if (it == ctx_.score.defs.end()) Fail("unknown macro $" + name);
            out += " " + Expand(it->second, depth + 1) + " ";
            i = j - 1;
        }
        return out;
    }

    // The body of a [ ... ]N group starting after '['; leaves i after N.
    std::pair<std::string, int> Group(const std::string& s, size_t& i) const {
        // Counts bracket depth so nested groups stay inside the body. The loop exits one past the
        // matching ']', so "[c d]3" yields body "c d" and count 3. A missing count reads as 0 and
        // fails.
        int depth = 1;
        size_t start = i;
        for (; i < s.size() && depth > 0; ++i) {
            if (s[i] == '[') ++depth;
            if (s[i] == ']') --depth;
        }
        if (depth != 0) Fail("[ without ]");
        std::string body = s.substr(start, i - 1 - start);
        int count = ReadInt(s, i, 0);
        if (count < 1 || count > xm::kMaxRows) Fail("a repeat needs a count 1..256 after ]");
        return {body, count};
    }

    // Reads an optional sign and digits. Without digits it returns fallback, except that the
    // fallback -999 marks the number as required and fails instead.
    int ReadInt(const std::string& s, size_t& i, int fallback) const {
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (fallback == -999) Fail("a number is missing");
            return fallback;
        }
        int v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
        return negative ? -v : v;
    }

    // A length: a note value (1, 2, 4, 8, 16, ...) with dots, in rows.
    int ReadLength(const std::string& s, size_t& i, int fallback) const {
        // rows = bar / value, and each dot adds half the previous part. With bar 16, "4." is 4 + 2
        // = 6 rows. "8.." fails because 2 rows halve to 1, and 1 cannot halve again.
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (i < s.size() && s[i] == '.') Fail("a dot needs a note value before it");
            return fallback;
        }
        int value = ReadInt(s, i, -999);
        int whole = section_.bar;
        if (value <= 0 || whole % value != 0) Fail("note value 1/" + std::to_string(value) + " is not a whole number of rows");
        int part = whole / value, rows = part;
        while (i < s.size() && s[i] == '.') {
            ++i;
            if (part % 2 != 0) Fail("a dotted value that is not a whole number of rows");
            part /= 2;
            rows += part;
        }
        return rows;
    }

    // Keeps the channel within xm::kMaxRows rows before anything is written at row_.
    void Check(int rows) const {
        if (row_ + rows > xm::kMaxRows) Fail("more than 256 rows");
    }

    // A '|' must fall on a multiple of the section's bar length.
    void BarCheck() const {
        if (row_ % section_.bar != 0) Fail("bar line in the middle of a bar");
    }

    // Scales a 0..64 volume by the instrument's level, rounding: volume 50 at level 40 gives (2000
    // + 32) / 64 = 31.
    int Volume(int instrument, int volume) const {
        return (volume * ctx_.levels[instrument - 1] + 32) / 64;
    }

    // Writes note, instrument and a set-volume value (0x10 + 0..64) at the current row. The
    // instrument's relativeNote must keep the note at 118 or below. It then holds for the note's
    // length with its arpeggio.
    void Note(int note, int rows, int arp) {
        if (instrument_ == 0) Fail("a note before any @instrument");
        if (note < 1 || note > 96) Fail("note out of range");
        if (note + ctx_.instruments[instrument_ - 1].sample.relativeNote > 118) Fail("note too high for its instrument");
        Check(rows);
        xm::Cell& c = cells_[row_];
        c.note = static_cast<uint8_t>(note);
        c.instrument = static_cast<uint8_t>(instrument_);
        c.volume = static_cast<uint8_t>(0x10 + Volume(instrument_, volume_));
        arp_ = arp;
        Hold(rows);
    }

    // Advances `rows` rows, keeping the current arpeggio going.
    void Hold(int rows) {
        // While an arpeggio is active, each held row, including the note's own, gets it as the
        // parameter with effect 0, which XM plays as arpeggio.
        Check(rows);
        for (int r = 0; r < rows; ++r, ++row_)
            if (arp_) cells_[row_].param = static_cast<uint8_t>(arp_);
    }

    // Parses the melody grammar. A group's body is parsed count times with the state carried over
    // between repeats. Digits after a note letter are its length, never its octave; octaves come
    // only from o, > and <. '>' and '<' are unchecked here, so an octave pushed out of range fails
    // only at the next note.
    void Melody(const std::string& s, size_t& i, bool nested) {
        static const std::map<char, int> kSemis = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                   {'g', 7}, {'a', 9}, {'b', 11}};
        while (i < s.size()) {
            char c = s[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '[') {
                ++i;
                auto [body, count] = Group(s, i);
                for (int k = 0; k < count; ++k) {
                    size_t j = 0;
                    Melody(body, j, true);
                }
            } else if (c == ']') {
                Fail("] without [");
            } else if (c == '|') {
                ++i;
                BarCheck();
            } else if (c == 'o') {
                ++i;
                octave_ = ReadInt(s, i, -999);
                if (octave_ < 0 || octave_ > 7) Fail("octave must be 0..7");
            } else if (c == '>' || c == '<') {
                ++i;
                octave_ += c == '>' ? 1 : -1;
            } else if (c == 'l') {
                ++i;
                length_ = ReadLength(s, i, -1);
                if (length_ < 0) Fail("l needs a note value");
            } else if (c == 'v') {
                ++i;
                volume_ = ReadInt(s, i, -999);
                if (volume_ < 0 || volume_ > 64) Fail("volume must be 0..64");
            } else if (c == 'k') {
                ++i;
                transpose_ = ReadInt(s, i, -999);
            } else if (c == '@') {
                size_t j = ++i;
                while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
                std::string name = s.substr(j, i - j);
                auto it = ctx_.instrumentIndex.find(name);
                if (it == ctx_.instrumentIndex.end()) Fail("unknown instrument @" + name);
                instrument_ = it->second;
            } else if (kSemis.count(c)) {
                ++i;
                int semis = kSemis.at(c);
                while (i < s.size() && (s[i] == '#' || s[i] == '+' || s[i] == '-')) semis += s[i++] == '-' ? -1 : 1;
                int rows = ReadLength(s, i, length_);
                int arp = 0;
                if (i < s.size() && s[i] == '&') {
                    ++i;
                    if (i + 2 > s.size() || !std::isxdigit(static_cast<unsigned char>(s[i])) ||
                        !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
                        Fail("& needs two hex digits");
                    arp = std::stoi(s.substr(i, 2), nullptr, 16);
                    i += 2;
                }
                // With o4 and no transpose, "e" is 4*12 + 4 + 0 + 1 = 53.
                Note(octave_ * 12 + semis + transpose_ + 1, rows, arp);
            } else if (c == 'r') {
                ++i;
                int rows = ReadLength(s, i, length_);
                Check(rows);
                // A rest writes key-off and stops the arpeggio. '_' continues the note silently
                // without its arpeggio, while '^' ties and keeps it.
                cells_[row_].note = xm::kKeyOff;
                arp_ = 0;
                Hold(rows);
            } else if (c == '_') {
                ++i;
                arp_ = 0;
                Hold(ReadLength(s, i, length_));
            } else if (c == '^') {
                ++i;
                Hold(ReadLength(s, i, length_));
            } else {
                Fail(std::string("unexpected '") + c + "'");
            }
        }
        (void)nested;
    }

    // Parses the drum grammar, one row per character: '.' empty, '-' key-off, a letter plays its
    // kit entry. The played letter is lower-cased to find the entry. An upper-case letter plays at
    // volume 64 and a lower-case one at the kit level, both then scaled by the instrument's level.
    void Drums(const std::string& s, size_t& i, bool nested) {
        auto kitIt = ctx_.score.kits.find(channel_.kit);
        if (kitIt == ctx_.score.kits.end()) Fail("unknown kit " + channel_.kit);
        const Kit& kit = kitIt->second;
        while (i < s.size()) {
            char c = s[i++];
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (c == '[') {
                auto [body, count] = Group(s, i);
                for (int k = 0; k < count; ++k) {
                    size_t j = 0;
                    Drums(body, j, true);
                }
            } else if (c == ']') {
                Fail("] without [");
            } else if (c == '|') {
                BarCheck();
            } else if (c == '.') {
                Hold(1);
            } else if (c == '-') {
                Check(1);
                cells_[row_].note = xm::kKeyOff;
                Hold(1);
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                auto e = kit.entries.find(letter);
                if (e == kit.entries.end()) Fail(std::string("no drum '") + letter + "' in kit " + channel_.kit);
                auto ins = ctx_.instrumentIndex.find(e->second.instrument);
                if (ins == ctx_.instrumentIndex.end()) Fail("unknown instrument " + e->second.instrument);
                instrument_ = ins->second;
                volume_ = std::isupper(static_cast<unsigned char>(c)) ? 64 : kit.level;
                Note(e->second.note, 1, 0);
            } else {
                Fail(std::string("unexpected '") + c + "'");
            }
        }
        (void)nested;
    }

    const Context& ctx_;
    const Section& section_;
    const Channel& channel_;
    const Line* line_ = nullptr;
    std::map<int, xm::Cell> cells_;
    // length_ is in rows, not a note value, so the default of 4 is a quarter note only when bar is
    // 16.
    int row_ = 0, octave_ = 4, length_ = 4, volume_ = 64, transpose_ = 0, instrument_ = 0, arp_ = 0;
};

// Builds one pattern for a section and reports its row count. Lines run in text order, so a
// channel's lines concatenate. section.rows acts as a minimum length, and a loop row at or past
// the end fails.
xm::Pattern CompileSection(const Context& ctx, const Section& section, int& rowsOut) {
    const std::vector<Channel>& channels = ctx.score.channels;
    std::vector<ChannelWriter> writers;
    for (const Channel& c : channels) writers.emplace_back(ctx, section, c);
    auto channelIndex = [&](const std::string& name, const Line& line) {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].name == name) return static_cast<int>(i);
        line.Fail("unknown channel " + name);
    };
    // 1. Each channel's lines, in order.
    for (const ChannelLine& cl : section.lines) writers[channelIndex(cl.channel, cl.line)].Run(cl.body, cl.line);
    int rows = section.rows;
    for (const ChannelWriter& w : writers) rows = std::max(rows, w.rows());
    if (rows < 1) section.line.Fail("section " + section.name + " has no rows");
    if (section.loop >= rows) section.line.Fail("the loop row lies past the section's end");
    // 2. Echoes: a delayed, quieter copy of one channel in another, empty one.
    for (const Echo& e : section.echoes) {
        auto& from = writers[channelIndex(e.from, e.line)].cells();
        auto& to = writers[channelIndex(e.to, e.line)].cells();
        // A target must be empty, so a second echo into the same channel fails. An echo may copy
        // from a channel filled by an earlier echo.
        if (!to.empty()) e.line.Fail("the echo channel " + e.to + " already has notes");
        if (e.delay < 1 || e.percent < 1 || e.percent > 100) e.line.Fail("echo delay >= 1, percent 1..100");
        for (const auto& [row, cell] : from) {
            if (row + e.delay >= rows) continue;
            xm::Cell c = cell;
            // Scales only the set-volume value, rounding: 0x50 (64) at 50 percent becomes 0x10 +
            // (3200 + 50) / 100 = 0x30. Key-offs and arpeggio-only cells are copied unchanged, and
            // copies past the last row are dropped.
            if (c.volume) c.volume = static_cast<uint8_t>(0x10 + ((c.volume - 0x10) * e.percent + 50) / 100);
            to[row + e.delay] = c;
        }
    }
    // 3. The pattern, with two control channels: speed and tempo at the top, the jump
    // back to the loop row at the bottom. Channels silent at the top release whatever
    // a section before left sounding.
    const int control = static_cast<int>(channels.size());
    // Channels plus two control channels, rounded up to an even count: 3 channels give 3 + 2 + 1 =
    // 6.
    xm::Pattern p(rows, control + 2 + (control % 2));
    for (int ch = 0; ch < control; ++ch) {
        for (const auto& [row, cell] : writers[ch].cells())
            if (row < rows) p.At(row, ch) = cell;
        if (p.At(0, ch).note == 0) p.At(0, ch).note = xm::kKeyOff;
    }
    // Both use the set-speed effect: XM reads a parameter below 32 as speed and 32 or above as
    // tempo, and SectionHeader's ranges (speed 1..31, bpm 32..255) keep the two apart.
    p.At(0, control) = {0, 0, 0, xm::kSetSpeed, static_cast<uint8_t>(section.speed)};
    p.At(0, control + 1) = {0, 0, 0, xm::kSetSpeed, static_cast<uint8_t>(section.bpm)};
    // Jumping to the section's own order on the last row makes the section repeat.
    xm::Cell& jump = p.At(rows - 1, control);
    jump.effect = xm::kPositionJump;
    jump.param = static_cast<uint8_t>(section.order);
    if (section.loop > 0) {
        xm::Cell& brk = p.At(rows - 1, control + 1);
        brk.effect = xm::kPatternBreak;
        // The pattern-break parameter holds the row as two decimal digits in the two nibbles: loop
        // 25 gives 2*16 + 5 = 0x25. Loop 0 needs no break, since the jump alone starts at row 0.
        brk.param = static_cast<uint8_t>((section.loop / 10) * 16 + section.loop % 10);
    }
    rowsOut = rows;
    return p;
}

}  // namespace

// Renders the instruments before any section, since ChannelWriter needs each sample's relativeNote
// and level. Instrument numbers start at 1 in text order. Context keeps a reference to
// m.instruments, which nothing below changes.
Compiled CompileScore(const std::vector<std::pair<std::string, std::string>>& texts) {
    Score score = Read(texts);
    if (score.channels.empty()) throw SynthError("the score names no channels");
    // Two extra channels carry speed, tempo and the loop jump.
    if (score.channels.size() + 2 > xm::kMaxChannels) throw SynthError("too many channels");
    if (score.sections.empty()) throw SynthError("the score has no sections");
    // 1. Instruments.
    Compiled out;
    xm::Module& m = out.module;
    m.name = score.name;
    std::map<std::string, int> index;
    std::vector<int> levels;
    for (InstrumentDef& def : score.instruments) {
        if (def.drum) {
            def.ins.sample = [&] {
                // RenderDrum and RenderTone return a whole new sample, so the panning set by a
                // "pan" line is saved and put back.
                uint8_t pan = def.ins.sample.panning;
                xm::Sample s = RenderDrum(def.recipe->Finish());
                s.panning = pan;
                return s;
            }();
        } else {
            uint8_t pan = def.ins.sample.panning;
            def.ins.sample = RenderTone(def.tone);
            def.ins.sample.panning = pan;
        }
        m.instruments.push_back(def.ins);
        levels.push_back(def.level);
        index[def.name] = static_cast<int>(m.instruments.size());
    }
    // 2. Sections, one pattern each, at their order positions.
    Context ctx{score, index, m.instruments, levels};
    std::map<int, const Section*> byOrder;
    for (const Section& s : score.sections)
        if (!byOrder.emplace(s.order, &s).second) s.line.Fail("order " + std::to_string(s.order) + " used twice");
    int last = byOrder.rbegin()->first;
    for (int order = 0; order <= last; ++order)
        if (!byOrder.count(order)) throw SynthError("no section at order " + std::to_string(order));
    for (const auto& [order, section] : byOrder) {
        int rows = 0;
        m.patterns.push_back(CompileSection(ctx, *section, rows));
        m.orders.push_back(static_cast<uint8_t>(m.patterns.size() - 1));
        out.sections.push_back({section->name, order, rows, section->loop});
    }
    // Every pattern has the same channel count, because all use one channel list.
    m.channels = m.patterns.front().channels;
    const Section& first = *byOrder.begin()->second;
    // The module starts with the speed and tempo of the section at order 0.
    m.speed = first.speed;
    m.bpm = first.bpm;
    return out;
}

}  // namespace orvel::music
