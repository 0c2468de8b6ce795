/*
 * Translates between a level record and its text form. ParseLevelSource splits the text into lines
 * and SourceParser reads them in order as a small state machine: top-level keyword lines fill
 * record fields, while legend, map and script sections collect their lines until 'end', and each
 * problem becomes a diagnostic with line and column instead of stopping the parse. Finish then
 * checks the required lines, turns map characters into cell values through letters, the file's
 * legend and the default legend, and hands the script lines to AssembleScript. WriteLevelSource
 * goes the other way, printing the fields, a legend drawn from kDefaultLegend and spare
 * characters, the map, actors, unscrambled texts, the disassembled script and any trailer.
 */
#include "data/level_source.h"

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "data/codes.h"
#include "data/level_names.h"
#include "world/map.h"

namespace orvel {

namespace {

// ---- Characters ----

// Map characters of the types that have a name: readable first, ASCII where a
// fitting sign exists.
constexpr std::pair<uint8_t, std::string_view> kDefaultLegend[] = {
    {0, "."},   {1, "#"},   {2, "!"},   {3, "^"},   {4, "+"},   {5, "*"},   {6, "&"},   {7, "@"},
    {8, ">"},   {9, "♥"},   {10, "~"},  {11, "◷"},  {12, ","},  {13, "1"},  {14, "2"},  {15, "3"},
    {16, "["},  {17, "]"},  {18, "("},  {19, ")"},  {20, "{"},  {21, "}"},  {22, "%"},  {23, "¤"},
    {24, "?"},  {25, "─"},  {26, "│"},  {27, "└"},  {28, "┌"},  {29, "┐"},  {30, "┘"},  {31, "0"},
    {32, "●"},  {33, "="},  {34, "_"},  {35, "/"},  {36, "\\"}, {37, "¡"},  {38, "¬"},  {40, "☼"},
    {41, "↑"},  {42, "→"},  {43, "↓"},  {44, "←"},  {45, "█"},  {46, "¦"},  {47, "-"},  {48, "8"},
    {49, "¿"},  {50, "§"},  {51, "⊕"},  {52, "◣"},  {53, "◢"},  {54, "◤"},  {55, "◥"},  {56, "\""},
    {57, "▲"},  {58, "►"},  {59, "▼"},  {60, "◄"},  {255, "░"},
};

// Only ASCII letters: on a map they are teleports and stand for the cell value of their own code,
// so Finish turns 'A' into 65.
bool IsLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Encodes one code point as UTF-8: 0xE9 gives C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// One code point of `s` at byte `i`; advances i. Nothing for bytes that are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
    // i must be below s.size(); each caller loops while it is.
    uint8_t lead = static_cast<uint8_t>(s[i]);
    // The lead byte fixes how many continuation bytes follow: 0 for ASCII, 1 for 110xxxxx, 2 for
    // 1110xxxx, 3 for 11110xxx; a stray continuation byte or any other lead gives -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // Refuses a sequence the string ends inside, such as a lone 0xC3 as the last byte.
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F for two-byte forms, 0x0F for three, 0x07 for
    // four.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t next = static_cast<uint8_t>(s[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // i moves only on success; on failure it is left where it was.
    i += static_cast<size_t>(extra) + 1;
    return c;
}

// Spare characters for cell values without a name: ASCII signs the default legend
// leaves free, then Latin, Greek and Cyrillic letters (never mistaken for teleports,
// which are ASCII letters).
std::vector<std::string> SpareChars() {
    std::vector<std::string> spare;
    // 11 ASCII signs, then 62 Latin-1 letters, 49 Greek and 64 Cyrillic letters: 186 characters in
    // all.
    for (char c : std::string_view("$':<|4567`9")) spare.emplace_back(1, c);
    for (char32_t c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) spare.push_back(Utf8(c));
    // Greek capitals 0x391..0x3A9 without 0x3A2, then small letters 0x3B1..0x3C9.
    for (char32_t c = 0x391; c <= 0x3C9; ++c)
        if (c != 0x3A2 && (c <= 0x3A9 || c >= 0x3B1)) spare.push_back(Utf8(c));
    for (char32_t c = 0x410; c <= 0x44F; ++c) spare.push_back(Utf8(c));
    return spare;
}

// ---- Small text helpers ----

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Byte offset of the first ';' outside double quotes (strings) or the line's end.
size_t CommentStart(std::string_view line, bool strings) {
    // With strings set, a ';' inside quotes is kept and a backslash inside quotes skips the next
    // byte, so in title "a\";b" ; note the cut falls at the second ';'.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (strings && quoted && c == '\\') {
            ++i;
            continue;
        }
        if (strings && c == '"') quoted = !quoted;
        if (c == ';' && !quoted) return i;
    }
    return line.size();
}

std::optional<int64_t> ParseNumber(std::string_view t) {
    // Accepts an optional '-', then decimal or 0x-prefixed hexadecimal digits: "-0x10" gives -16,
    // while "+5", "0x" and an empty token give nothing.
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    if (hex) t.remove_prefix(2);
    // Ten digits at most keep v well inside int64_t (9999999999 or 0xFFFFFFFFFF), leaving range
    // checks to the callers.
    if (t.empty() || t.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                                                      : -1;
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + d;
    }
    return negative ? -v : v;
}

// A token of a line with its byte offset.
struct Token {
    std::string_view Text;
    size_t Offset = 0;
};

// Tokens are runs of non-blanks; each keeps its byte offset so messages can point at its column.
std::vector<Token> Tokens(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

// The words that begin a line outside the sections.
constexpr std::string_view kKeywords[] = {"title", "code", "time", "health", "energy", "zoom", "par", "music",
                                          "done-music", "legend", "map", "actor", "text", "script", "trailer", "end"};

// Letters to change, add or remove to make `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b) {
    // One-row Levenshtein table: row[j] holds the distance between the first i letters of a and
    // the first j of b, and diagonal keeps the previous row's row[j - 1]. "titel" to "title" is 2.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The keyword `word` is most likely a misspelling of (two letters off at most), or "".
std::string_view NearestKeyword(std::string_view word) {
    // Lowercased first, so "TITLE" matches "title" at distance 0 and is suggested as it.
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view best;
    // Starting at 3 admits distances 0..2 only; the strict < keeps the earliest keyword on a tie.
    size_t bestDistance = 3;
    for (std::string_view k : kKeywords) {
        size_t d = EditDistance(lower, k);
        if (d < bestDistance && d < k.size()) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

// ---- Parser ----

class SourceParser {
public:
    explicit SourceParser(std::string_view text) {
        // Some editors begin UTF-8 files with a byte-order mark; it is no part of the level.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        // lines_ holds views into text, so text must outlive the parser; ParseLevelSource runs it
        // at once.
        size_t start = 0;
        // The <= test with the break below gives a text ending in '\n' a last empty line, and an
        // empty text one empty line.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Drops the '\r' of CRLF line ends.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            if (end == text.size()) break;
            start = end + 1;
        }
    }

    ParsedSource Run() {
        // lineNo_ is the current line for every helper: Line, ErrorAt and the section readers read
        // it instead of taking a parameter.
        for (lineNo_ = 1; lineNo_ <= static_cast<int>(lines_.size()); ++lineNo_) {
            std::string_view line = Line();
            // A line with bad bytes gets one message and is skipped whole, so the readers below
            // may dereference NextCodePoint on any line they see.
            if (!ValidUtf8(line)) continue;
            switch (section_) {
            case Section::Top: TopLine(line); break;
            case Section::Legend: LegendLine(line); break;
            case Section::Map: MapLine(line); break;
            case Section::Script: ScriptLine(line); break;
            case Section::Unknown: UnknownSectionLine(line); break;
            }
        }
        // Reported at the section's opening line; an Unknown section had its message already.
        if (section_ != Section::Top && section_ != Section::Unknown) Error(sectionLine_, 0, "this section has no 'end'");
        Finish();
        return std::move(out_);
    }

private:
    enum class Section { Top, Legend, Map, Script, Unknown };

    std::string_view Line() const { return lines_[lineNo_ - 1]; }

    // Column (1-based, in characters) of byte offset `at` in line `line`.
    int ColumnOf(int line, size_t at) const {
        // Counts bytes that do not start with binary 10, so each UTF-8 character counts once: byte
        // offset 6 in "░░x" is column 3.
        std::string_view s = lines_[line - 1];
        int column = 1;
        for (size_t i = 0; i < at && i < s.size(); ++i)
            if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) ++column;
        return column;
    }

    void Error(int line, int column, std::string message) {
        out_.Errors.push_back({line, column, std::move(message), false});
    }
    void ErrorAt(size_t offset, std::string message) { Error(lineNo_, ColumnOf(lineNo_, offset), std::move(message)); }
    // part must be a view into the current line; the pointer difference is its byte offset.
    size_t OffsetOf(std::string_view part) const { return static_cast<size_t>(part.data() - Line().data()); }
    void ErrorAt(std::string_view part, std::string message) { ErrorAt(OffsetOf(part), std::move(message)); }

    bool ValidUtf8(std::string_view line) {
        for (size_t i = 0; i < line.size();) {
            size_t at = i;
            if (!NextCodePoint(line, i)) {
                ErrorAt(at, "this byte is not UTF-8 text");
                return false;
            }
        }
        return true;
    }

    // ---- top level ----

    void TopLine(std::string_view raw) {
        // The cut knows about strings, so a ';' inside a title or text stays part of it.
        std::string_view line = raw.substr(0, CommentStart(raw, true));
        std::vector<Token> tokens = Tokens(line);
        if (tokens.empty()) return;
        std::string_view key = tokens[0].Text;
        if (key == "legend" || key == "map" || key == "script") {
            // The section still opens after the message, so its lines are read as section lines.
            if (tokens.size() > 1) ErrorAt(tokens[1].Offset, "nothing may follow '" + std::string(key) + "' on its line");
            StartSection(key);
            return;
        }
        if (key == "end") return ErrorAt(tokens[0].Offset, "'end' without a section to close");
        if (key == "title") return Title(line, tokens);
        if (key == "code") return Code(tokens);
        if (key == "actor") return Actor(tokens);
        if (key == "text") return Text(line, tokens);
        if (key == "trailer") return Trailer(tokens);
        // Each Field points at the SourcePositions entry that records the key's line; that entry
        // also tells FirstTime whether the key came before.
        struct Field {
            std::string_view Name;
            int* Line;
            int64_t Low, High;
        };
        const Field fields[] = {
            {"time", &out_.Where.Time, INT32_MIN, INT32_MAX}, {"health", &out_.Where.Health, 0, 255},
            {"energy", &out_.Where.Energy, 0, 255},          {"zoom", &out_.Where.Zoom, 0, 255},
            {"par", &out_.Where.Par, INT16_MIN, INT16_MAX},  {"music", &out_.Where.Music, 0, 255},
            {"done-music", &out_.Where.DoneMusic, 0, 255}};
        for (const Field& f : fields) {
            if (key != f.Name) continue;
            // A repeated key is reported and ignored; the first value stays.
            if (!FirstTime(*f.Line, tokens[0])) return;
            auto v = Value(tokens, f.Low, f.High);
            if (!v) return;
            LevelRecord& r = out_.Record;
            // Value has checked the range of the field's type, so these casts never cut a value.
            if (key == "time") r.TimeLimit = static_cast<int32_t>(*v);
            if (key == "health") r.Health = static_cast<uint8_t>(*v);
            if (key == "energy") r.Energy = static_cast<uint8_t>(*v);
            if (key == "zoom") r.Zoom = static_cast<uint8_t>(*v);
            if (key == "par") r.ParTime = static_cast<int16_t>(*v);
            if (key == "music") r.MusicNo = static_cast<uint8_t>(*v);
            if (key == "done-music") r.DoneMusicNo = static_cast<uint8_t>(*v);
            return;
        }
        UnknownLine(tokens);
    }

    // A misspelt keyword is reported once: when it stands alone on its line it
    // opened a section, whose lines up to 'end' (or the next keyword) are skipped.
    void UnknownLine(const std::vector<Token>& tokens) {
        std::string key(tokens[0].Text);
        std::string_view near = NearestKeyword(key);
        ErrorAt(tokens[0].Offset, "unknown line '" + key + "'" +
                                      (near.empty() ? "; expected title, code, time, health, energy, zoom, par, music, "
                                                      "done-music, legend, map, actor, text, script or trailer"
                                                    : "; did you mean '" + std::string(near) + "'?"));
        // Only a lone word opens the skipped section; a misspelt key with arguments is reported
        // and the next line is read normally.
        if (tokens.size() == 1) {
            section_ = Section::Unknown;
            sectionLine_ = lineNo_;
        }
    }

    void UnknownSectionLine(std::string_view raw) {
        // Skipping ends at 'end', or at a keyword line, which is then read as one.
        if (IsEnd(raw)) {
            section_ = Section::Top;
        } else if (IsKeywordLine(raw)) {
            section_ = Section::Top;
            TopLine(raw);
        }
    }

    // A line that begins with a top-level keyword (and is no constant definition
    // 'time = 5' or label 'map:' of a script).
    static bool IsKeywordLine(std::string_view raw) {
        std::vector<Token> tokens = Tokens(raw.substr(0, CommentStart(raw, true)));
        if (tokens.empty()) return false;
        // A second token starting with '=' makes the line a script definition, not the keyword.
        if (tokens.size() > 1 && tokens[1].Text.front() == '=') return false;
        for (std::string_view k : kKeywords)
            if (tokens[0].Text == k) return true;
        return false;
    }

    // A section that lacks its 'end' runs into the next keyword line: one message
    // there, and the line is read as what it is.
    bool SectionRanOn(std::string_view raw, const char* name) {
        if (!IsKeywordLine(raw)) return false;
        // Column 1: the message is about the whole line.
        Error(lineNo_, 1, std::string("the ") + name + " (line " + std::to_string(sectionLine_) +
                              ") has no 'end' before this line");
        section_ = Section::Top;
        TopLine(raw);
        return true;
    }

    bool FirstTime(int& where, const Token& key) {
        // 0 means not yet seen, since lines count from 1.
        if (where != 0) {
            ErrorAt(key.Offset, "'" + std::string(key.Text) + "' was given already on line " + std::to_string(where));
            return false;
        }
        where = lineNo_;
        return true;
    }

    std::optional<int64_t> Value(const std::vector<Token>& tokens, int64_t low, int64_t high) {
        if (tokens.size() != 2) {
            // Points at the line's end when the number is missing, otherwise at the first extra
            // token.
            ErrorAt(tokens.size() < 2 ? Line().size() : tokens[2].Offset,
                    "'" + std::string(tokens[0].Text) + "' takes one number");
            return std::nullopt;
        }
        return Number(tokens[1], low, high);
    }

    std::optional<int64_t> Number(const Token& t, int64_t low, int64_t high) {
        // The range is compared in int64_t, so "health 300" is reported as outside 0..255 rather
        // than wrapping.
        auto v = ParseNumber(t.Text);
        if (!v) {
            ErrorAt(t.Offset, "not a number: '" + std::string(t.Text) + "'");
            return std::nullopt;
        }
        if (*v < low || *v > high) {
            ErrorAt(t.Offset, std::string(t.Text) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
            return std::nullopt;
        }
        return v;
    }

    // The opening line is kept for the run-on and missing-'end' messages. A second legend adds to
    // the first; a second map or script is reported, the map then starting its rows over and the
    // script adding its lines to the first.
    void StartSection(std::string_view key) {
        sectionLine_ = lineNo_;
        if (key == "legend") section_ = Section::Legend;
        if (key == "script") {
            if (scriptSeen_) Error(lineNo_, 1, "a level has one script section");
            scriptSeen_ = true;
            section_ = Section::Script;
        }
        if (key == "map") {
            if (mapSeen_) Error(lineNo_, 1, "a level has one map section");
            mapSeen_ = true;
            rows_.clear();
            refusedRows_ = 0;
            section_ = Section::Map;
        }
    }

    // A double-quoted string starting at byte `at` of the line: its bytes, and the
    // offset just past the closing quote.
    std::optional<std::string> QuotedString(std::string_view line, size_t at, size_t& end) {
        if (at >= line.size() || line[at] != '"') {
            ErrorAt(at, "a text in double quotes is expected");
            return std::nullopt;
        }
        std::string bytes;
        // One byte per character: escapes give a single byte, other characters up to U+00FF their
        // own value, so "é" becomes the byte 0xE9.
        size_t i = at + 1;
        while (i < line.size() && line[i] != '"') {
            size_t here = i;
            if (line[i] == '\\') {
                char e = i + 1 < line.size() ? line[i + 1] : '\0';
                if (e == '"' || e == '\\') {
                    bytes += e;
                    i += 2;
                } else if (e == 'n') {
                    // \n stores a carriage return, the byte QuoteSourceString turns back into \n.
                    bytes += '\r';
                    i += 2;
                } else if (e == 'x' && i + 3 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 3]))) {
                    bytes += static_cast<char>(std::stoi(std::string(line.substr(i + 2, 2)), nullptr, 16));
                    i += 4;
                } else {
                    ErrorAt(here, "unknown escape; use \\\" \\\\ \\n or \\xHH");
                    return std::nullopt;
                }
                continue;
            }
            // Cannot fail: the line passed ValidUtf8, and the cut at CommentStart falls on a ';',
            // never inside a character.
            auto c = NextCodePoint(line, i);
            if (*c > 0xFF) {
                ErrorAt(here, "only characters up to U+00FF fit in a level text; use \\xHH for other bytes");
                return std::nullopt;
            }
            bytes += static_cast<char>(*c);
        }
        // The loop ran off the line without meeting a closing quote.
        if (i >= line.size()) {
            ErrorAt(at, "this text has no closing '\"'");
            return std::nullopt;
        }
        // The single length byte holds at most 255.
        if (bytes.size() > 255) {
            ErrorAt(at, "a text holds 255 characters at most; this one has " + std::to_string(bytes.size()));
            return std::nullopt;
        }
        end = i + 1;
        return bytes;
    }

    // The rest of the line after a string must be empty.
    bool NothingAfter(std::string_view line, size_t end) {
        std::string_view rest = TrimView(line.substr(end));
        if (rest.empty()) return true;
        ErrorAt(rest, "unexpected '" + std::string(rest) + "' after the text");
        return false;
    }

    void Title(std::string_view line, const std::vector<Token>& tokens) {
        if (!FirstTime(out_.Where.Title, tokens[0])) return;
        size_t end = 0;
        // Without a second token the offset is the line's end, so QuotedString reports the missing
        // quote there.
        size_t at = tokens.size() > 1 ? tokens[1].Offset : line.size();
        if (auto s = QuotedString(line, at, end); s && NothingAfter(line, end)) out_.Record.Title = *s;
    }

    void Code(const std::vector<Token>& tokens) {
        if (!FirstTime(out_.Where.Code, tokens[0])) return;
        // "code value N" stores any 24-bit number; the four-character form goes through CodeValue.
        if (tokens.size() == 3 && tokens[1].Text == "value") {
            if (auto v = Number(tokens[2], 0, 0xFFFFFF)) out_.Record.Code = static_cast<uint32_t>(*v);
            return;
        }
        if (tokens.size() != 2) {
            ErrorAt(tokens[0].Offset, "write 'code ABCD' (four letters A-Z or digits) or 'code value N'");
            return;
        }
        std::string_view c = tokens[1].Text;
        bool ok = c.size() == 4;
        for (char ch : c) ok = ok && ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'));
        if (!ok) {
            ErrorAt(tokens[1].Offset, "a level code is four capital letters A-Z or digits, like 'Q7XM'");
            return;
        }
        out_.Record.Code = static_cast<uint32_t>(CodeValue(std::string(c)));
    }

    void Actor(const std::vector<Token>& tokens) {
        out_.Where.ActorLines.push_back(lineNo_);
        if (tokens.size() < 4) {
            ErrorAt(tokens[0].Offset, "write 'actor TYPE X Y' and then any of dir=, speed=, counter= (text= for a "
                                      "sign), the flags, free, high=");
            return;
        }
        DiskActor a;
        auto type = ActorTypeByName(tokens[1].Text);
        if (!type) {
            std::string names;
            // Lists all sixteen types by stepping the stored value by 4 from 0 to 60.
            for (uint16_t t = 0; t < 64; t += 4) names += (t ? ", " : "") + std::string(ActorTypeName(t));
            ErrorAt(tokens[1].Offset, "unknown actor type '" + std::string(tokens[1].Text) + "'; types: " + names);
            return;
        }
        auto x = Number(tokens[2], 0, 0xFFFF);
        auto y = Number(tokens[3], 0, 0xFFFF);
        if (!x || !y) return;
        // Each actor starts alive (0x0800); the word free clears that bit.
        a.State = static_cast<uint16_t>(*type | 0x0800);
        a.X = static_cast<uint16_t>(*x);
        a.Y = static_cast<uint16_t>(*y);
        // Keys are the part before '=', so each flag and each field may appear once.
        std::map<std::string, int> seen;
        for (size_t i = 4; i < tokens.size(); ++i) {
            std::string_view t = tokens[i].Text;
            size_t eq = t.find('=');
            std::string key(t.substr(0, eq));
            // Each error returns before push_back, so the whole actor is dropped.
            if (seen.count(key)) return ErrorAt(tokens[i].Offset, "'" + key + "' is given twice");
            seen[key] = 1;
            if (eq == std::string_view::npos) {
                if (key == "free") {
                    a.State &= static_cast<uint16_t>(~0x0800);
                    continue;
                }
                bool known = false;
                // Scans all named bits; a word matching none is refused below.
                for (const NamedBit& bit : ActorFlagNames())
                    if (bit.Name == key) {
                        a.State |= bit.Mask;
                        known = true;
                    }
                if (!known)
                    return ErrorAt(tokens[i].Offset, "unknown actor flag '" + key +
                                                         "'; flags: Teleported, NearOnly, Tracker, NoReverse, Fragile, free");
                continue;
            }
            // The value's offset lies past the '=', so messages point at the value itself.
            Token value{t.substr(eq + 1), tokens[i].Offset + eq + 1};
            if (key == "dir") {
                auto d = DirectionByName(value.Text);
                // A name or a plain number: dir=Down and dir=2 both set the low two bits to 2.
                if (!d && !ParseNumber(value.Text))
                    return ErrorAt(value.Offset, "unknown direction '" + std::string(value.Text) +
                                                     "'; write Up, Right, Down, Left or a number 0..3");
                if (!d) {
                    auto n = Number(value, 0, 3);
                    if (!n) return;
                    d = static_cast<int>(*n);
                }
                a.State = static_cast<uint16_t>((a.State & ~3) | *d);
            } else if (key == "speed" || key == "counter" || key == "text") {
                // text= and counter= both fill Counter; text= is kept for signs, and both on one
                // actor are refused.
                if (key == "text" && *type != ActorType::Sign)
                    return ErrorAt(tokens[i].Offset, "text= belongs to signs; other actors have counter=");
                if (key != "speed" && seen.count(key == "text" ? "counter" : "text"))
                    return ErrorAt(tokens[i].Offset, "text= and counter= are the same field");
                auto n = Number(value, 0, 255);
                if (!n) return;
                (key == "speed" ? a.Speed : a.Counter) = static_cast<uint8_t>(*n);
            } else if (key == "high") {
                auto n = Number(value, 0, 15);
                if (!n) return;
                // The value 0..15 fills bits 12..15: high=3 gives State | 0x3000.
                a.State = static_cast<uint16_t>(a.State | (*n << 12));
            } else {
                return ErrorAt(tokens[i].Offset, "unknown actor field '" + key + "'; fields: dir, speed, counter, text, high");
            }
        }
        // Checked after the fields, so a bad field is reported first even on a full level.
        if (out_.Record.Actors.size() == kMaxActorRecords)
            return ErrorAt(tokens[0].Offset, "a level holds 255 actors at most");
        out_.Record.Actors.push_back(a);
    }

    void Text(std::string_view line, const std::vector<Token>& tokens) {
        size_t expected = out_.Record.Texts.size();
        if (tokens.size() < 3) return ErrorAt(tokens[0].Offset, "write 'text N \"...\"'");
        // Numbers must run 0, 1, 2 ... in order, so each text's number is its index in Texts.
        auto n = Number(tokens[1], 0, kMaxLevelTexts - 1);
        if (!n) return;
        if (static_cast<size_t>(*n) != expected)
            return ErrorAt(tokens[1].Offset, "texts are numbered 0, 1, 2 ... in order; text " + std::to_string(expected) +
                                                 " comes next");
        size_t end = 0;
        auto s = QuotedString(line, tokens[2].Offset, end);
        if (!s || !NothingAfter(line, end)) return;
        // An empty text would write a zero length byte, which the loader reads as the end of the
        // list.
        if (s->empty()) return ErrorAt(tokens[2].Offset, "a level text cannot be empty: an empty text ends the list");
        // Stored scrambled, the form LevelRecord keeps.
        out_.Record.Texts.push_back(ScrambleText(*s));
        out_.Where.TextLines.push_back(lineNo_);
    }

    void Trailer(const std::vector<Token>& tokens) {
        for (size_t i = 1; i < tokens.size(); ++i) {
            std::string_view t = tokens[i].Text;
            // Reading stops at the first bad token; bytes before it stay in Trailer.
            if (t.size() != 2 || !std::isxdigit(static_cast<unsigned char>(t[0])) ||
                !std::isxdigit(static_cast<unsigned char>(t[1])))
                return ErrorAt(tokens[i].Offset, "trailer bytes are two hexadecimal digits each");
            out_.Record.Trailer.push_back(static_cast<uint8_t>(std::stoi(std::string(t), nullptr, 16)));
        }
    }

    // ---- sections ----

    bool IsEnd(std::string_view raw) { return TrimView(raw.substr(0, CommentStart(raw, false))) == "end"; }

    void LegendLine(std::string_view raw) {
        // The comment is cut without string handling, since section lines hold no strings: "end ;
        // map" closes the section.
        if (IsEnd(raw)) {
            section_ = Section::Top;
            return;
        }
        if (SectionRanOn(raw, "legend")) return;
        // Quotes are not strings here because '"' is itself a legend character (Bush by default).
        std::string_view line = TrimView(raw.substr(0, CommentStart(raw, false)));
        if (line.empty()) return;
        size_t i = 0;
        // Cannot fail: the line passed ValidUtf8 and is not empty.
        char32_t c = *NextCodePoint(line, i);
        std::string_view rest = TrimView(line.substr(i));
        if (IsLetter(c)) return ErrorAt(line, "letters stand for teleports and cannot be given another meaning");
        // The character must be followed by a blank: "##  Wall" is refused.
        if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            return ErrorAt(line, "a legend line is one character, blanks, then a cell type");
        if (rest.empty()) return ErrorAt(line, "the cell type for this character is missing");
        // A name or a number: "$  39" maps '$' to the unnamed value 39.
        std::optional<uint8_t> type = CellByName(rest);
        if (!type) {
            auto n = ParseNumber(rest);
            if (!n || *n < 0 || *n > 255)
                return ErrorAt(rest, "unknown cell type '" + std::string(rest) + "': a name like Wall or a number 0..255");
            type = static_cast<uint8_t>(*n);
        }
        if (legend_.count(c)) return ErrorAt(line, "this character is in the legend already, on line " +
                                                       std::to_string(legend_[c].second));
        // The line is kept for the duplicate message above.
        legend_[c] = {*type, lineNo_};
    }

    void MapLine(std::string_view raw) {
        if (IsEnd(raw)) {
            // A row refused for its width has had its message; it still counts as a row.
            size_t rows = rows_.size() + refusedRows_;
            // 28 accepted rows and one row refused for being 30 wide make 29, so no count message
            // follows.
            if (rows != static_cast<size_t>(kGridSize))
                Error(lineNo_, 1, "the map has " + std::to_string(rows) + " rows; it needs 29");
            section_ = Section::Top;
            return;
        }
        if (SectionRanOn(raw, "map")) return;
        std::string_view body = raw.substr(0, CommentStart(raw, false));
        std::string_view row = TrimView(body);
        if (row.empty()) return;
        // Refused rows count here too, so a bad row cannot let a thirtieth row in.
        if (rows_.size() + refusedRows_ >= static_cast<size_t>(kGridSize))
            return ErrorAt(row, "the map has 29 rows; this is one too many");
        Row r{lineNo_, ColumnOf(lineNo_, OffsetOf(row)), {}};
        // One cell per character, not per byte, so "░" is one cell though three bytes long.
        for (size_t i = 0; i < row.size();) r.Cells.push_back(*NextCodePoint(row, i));
        if (r.Cells.size() != static_cast<size_t>(kGridSize)) {
            ++refusedRows_;
            return ErrorAt(row, "a map row has 29 cells; this one has " + std::to_string(r.Cells.size()));
        }
        // Indexed by accepted rows only.
        out_.Where.RowLine[rows_.size()] = r.Line;
        out_.Where.RowColumn[rows_.size()] = r.Column;
        rows_.push_back(std::move(r));
    }

    void ScriptLine(std::string_view raw) {
        if (IsEnd(raw)) {
            section_ = Section::Top;
            return;
        }
        // Kept whole, comments included, with its line for AssembleScript's messages.
        script_.push_back({lineNo_, 1, std::string(raw)});
    }

    // ---- the whole level ----

    void Finish() {
        LevelRecord& r = out_.Record;
        SourcePositions& w = out_.Where;
        struct Required {
            int Line;
            const char* Name;
        };
        // A Where entry still 0 means that key's line never appeared.
        for (const Required& q : {Required{w.Title, "title"}, {w.Code, "code"}, {w.Time, "time"},
                                  {w.Health, "health"}, {w.Energy, "energy"}, {w.Zoom, "zoom"}, {w.Par, "par"},
                                  {w.Music, "music"}, {w.DoneMusic, "done-music"}})
            if (q.Line == 0) Error(0, 0, std::string("the level has no '") + q.Name + "' line");
        if (!mapSeen_) Error(0, 0, "the level has no map");
        // Map characters through the file's legend, then the default one.
        std::map<std::string, uint8_t> defaults;
        // Reverse of kDefaultLegend, keyed by each character's UTF-8 bytes.
        for (const auto& [type, ch] : kDefaultLegend) defaults[std::string(ch)] = type;
        for (size_t y = 0; y < rows_.size(); ++y)
            for (size_t x = 0; x < rows_[y].Cells.size(); ++x) {
                char32_t c = rows_[y].Cells[x];
                uint8_t type = 0;
                // Letters come first, then the file's legend, then the default, so "#  Bush" in a
                // legend makes '#' a bush.
                if (IsLetter(c)) {
                    type = static_cast<uint8_t>(c);
                } else if (auto it = legend_.find(c); it != legend_.end()) {
                    type = it->second.first;
                } else if (auto d = defaults.find(Utf8(c)); d != defaults.end()) {
                    type = d->second;
                } else {
                    // The column is the row's first character plus x, counted in characters.
                    Error(rows_[y].Line, rows_[y].Column + static_cast<int>(x),
                          "'" + Utf8(c) + "' is in no legend; add a line '" + Utf8(c) + "  TYPE' to the legend");
                    // The cell stays 0.
                    continue;
                }
                r.Cells[x + kGridSize * y] = type;
            }
        // The script: assembled, then ended the way the loader expects.
        AssembledScript a = AssembleScript(script_);
        // The assembler's messages follow the parser's own.
        for (const Diagnostic& d : a.Errors) out_.Errors.push_back(d);
        // Zero words are added where needed so the loader stops at the script's end.
        r.Script = TerminatedScript(a.Words);
        w.ScriptLines = a.WordLines;
    }

    struct Row {
        int Line;
        int Column;
        std::vector<char32_t> Cells;
    };

    std::vector<std::string_view> lines_;
    int lineNo_ = 0;
    Section section_ = Section::Top;
    int sectionLine_ = 0;
    bool mapSeen_ = false, scriptSeen_ = false;
    std::vector<Row> rows_;
    size_t refusedRows_ = 0;  // rows of the wrong width, told where they stand
    // Character to cell value and the line that defined it.
    std::map<char32_t, std::pair<uint8_t, int>> legend_;
    std::vector<SourceLine> script_;
    ParsedSource out_;
};

std::string Padded(std::string s, size_t width) {
    // Pads with blanks and never cuts a longer string.
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

std::string_view DefaultCellChar(uint8_t type) {
    // Gives "" for values without a default character.
    for (const auto& [t, ch] : kDefaultLegend)
        if (t == type) return ch;
    return "";
}

ParsedSource ParseLevelSource(std::string_view text) { return SourceParser(text).Run(); }

bool LooksLikeLevelSource(std::string_view bytes) {
    // Empty input and any control byte other than tab, LF or CR mean not source; bytes from 0x80
    // up pass, so UTF-8 text does.
    if (bytes.empty()) return false;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

std::string QuoteSourceString(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        uint8_t c = static_cast<uint8_t>(ch);
        // Inverse of QuotedString: quote and backslash escaped, '\r' as \n, other bytes outside
        // 0x20..0x7E as \xHH, so the byte 0xE9 is written \xE9 and reads back the same.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\r') {
            out += "\\n";
        } else if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string WriteLevelSource(const LevelRecord& r) {
    std::string out = "; ORVEL level source (docs/levels.md)\n";
    // Names are padded to 11 columns; the longest, "done-music" with 10, still gets a blank.
    auto field = [&](const char* name, const std::string& value) { out += Padded(name, 11) + value + "\n"; };
    field("title", QuoteSourceString(r.Title));
    // Values below kCodeValues have a four-character text; others go out in the "value N" form the
    // parser also takes.
    field("code", r.Code < kCodeValues ? CodeText(static_cast<int32_t>(r.Code)) : "value " + std::to_string(r.Code));
    // The note marks 0 and negatives, which the record treats as no limit.
    field("time", std::to_string(r.TimeLimit) + (r.TimeLimit > 0 ? "" : "    ; no time limit"));
    field("health", std::to_string(r.Health));
    field("energy", std::to_string(r.Energy));
    field("zoom", std::to_string(r.Zoom));
    field("par", std::to_string(r.ParTime));
    field("music", std::to_string(r.MusicNo));
    field("done-music", std::to_string(r.DoneMusicNo));

    // Legend: every character the map uses, letters (teleports) aside.
    std::array<std::string, 256> chars;
    std::vector<std::string> spare = SpareChars();
    size_t nextSpare = 0;
    std::array<bool, 256> used{};
    for (uint8_t c : r.Cells) used[c] = true;
    out += "\nlegend\n";
    // Every value gets a character, used or not, so spare characters are handed out in value order
    // and a given value always gets the same one.
    for (int t = 0; t < 256; ++t) {
        if (IsLetter(static_cast<char32_t>(t))) {
            chars[t] = std::string(1, static_cast<char>(t));
            continue;
        }
        std::string_view def = DefaultCellChar(static_cast<uint8_t>(t));
        // Values needing a spare are 39 and 61..254 without the 52 letters, 143 in all, within the
        // 186 SpareChars supplies.
        chars[t] = def.empty() ? spare[nextSpare++] : std::string(def);
        // Only values the map uses appear in the legend.
        if (!used[t]) continue;
        std::string_view name = CellName(static_cast<uint8_t>(t));
        // Unnamed values are written as numbers, which LegendLine accepts.
        out += chars[t] + "  " + (name.empty() ? std::to_string(t) : std::string(name)) + "\n";
    }
    // The two comment lines number the columns 0..28 above the map.
    out += "end\n\nmap\n;          1111111111222222222\n;01234567890123456789012345678\n";
    for (int y = 0; y < kGridSize; ++y) {
        std::string row;
        for (int x = 0; x < kGridSize; ++x) row += chars[r.Cells[x + kGridSize * y]];
        // The row number goes in a trailing comment, which MapLine drops.
        out += row + "  ; " + std::to_string(y) + "\n";
    }
    out += "end\n";

    if (!r.Actors.empty()) out += "\n";
    for (const DiskActor& a : r.Actors) {
        // Only the type bits; direction, flags, Alive and high bits follow as fields.
        uint16_t type = a.State & 0x3C;
        // Signs get text=, the only actors the parser allows it for; both words fill Counter.
        out += "actor " + Padded(std::string(ActorTypeName(type)), 11) + " " + Padded(std::to_string(a.X), 2) + " " +
               Padded(std::to_string(a.Y), 2) + " dir=" + std::string(DirectionName(a.State & 3)) +
               " speed=" + std::to_string(a.Speed) + (type == ActorType::Sign ? " text=" : " counter=") +
               std::to_string(a.Counter);
        for (const NamedBit& bit : ActorFlagNames())
            if (a.State & bit.Mask) (out += ' ') += bit.Name;
        // The word free marks an actor without the Alive bit 0x0800.
        if (!(a.State & 0x0800)) out += " free";
        // Bits 12..15 go out as high=, 1..15.
        if (a.State >> 12) out += " high=" + std::to_string(a.State >> 12);
        out += "\n";
    }
    if (!r.Texts.empty()) out += "\n";
    // Texts are stored scrambled, so they are unscrambled for printing; Text scrambles them again
    // when reading.
    for (size_t j = 0; j < r.Texts.size(); ++j)
        out += "text " + std::to_string(j) + " " + QuoteSourceString(ScrambleText(r.Texts[j])) + "\n";
    out += "\nscript\n" + DisassembleScript(r.Script) + "end\n";
    // Sixteen bytes per trailer line, the note only before the first.
    for (size_t i = 0; i < r.Trailer.size(); i += 16) {
        out += i == 0 ? "\n; bytes after the record, which the game does not read\n" : "";
        out += "trailer";
        for (size_t k = i; k < std::min(r.Trailer.size(), i + 16); ++k) {
            char buf[4];
            std::snprintf(buf, sizeof buf, " %02X", r.Trailer[k]);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

}  // namespace orvel
