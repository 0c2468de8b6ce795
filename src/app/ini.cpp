/*
 * Keeps an INI file as its raw lines and edits them in place, so text it does not parse survives a
 * save. Locate scans every line once and uses each "[name]" header to track whether the scan is
 * inside the wanted section. It reports the first matching header, the end of that section's last
 * non-blank line and the first matching key. IniValue and SetIniValue build on Locate, while
 * IniSectionEntries repeats the scan to collect every key. ReadIni strips one trailing CR per
 * line, and IniText ends every line with CR LF.
 */
#include "app/ini.h"

#include <fstream>
#include <strings.h>

#include "app/files.h"

namespace orvel {

namespace {

// Blanks are space, tab and CR. An empty or all-blank string gives "" because find_first_not_of
// returns npos; for example "  a b \r" gives "a b".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Section and key names match without letter case, so "Keys" and "KEYS" are the same name.
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = Trim(line);
    // A header needs at least "[]". "[ Video ]" gives "Video" after the inner trim, and "[]" gives
    // an empty name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return Trim(t.substr(1, t.size() - 2));
}

// The key of a "key=value" line that is not a comment.
std::optional<std::string> KeyOf(const std::string& line) {
    std::string t = Trim(line);
    // A line starting with '[' is never a key, even when it holds '=', so a malformed header is
    // not read as one.
    if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // The key is everything before the first '=', so "a = b=c" has key "a", and "=x" gives an
    // empty key.
    return Trim(t.substr(0, eq));
}

struct Found {
    long sectionLine = -1;  // index of the section header, -1 when absent
    long sectionEnd = -1;   // one past the section's last non-blank line
    long keyLine = -1;
};

Found Locate(const IniFile& ini, const std::string& section, const std::string& key) {
    Found f;
    bool inside = false;
    // A section may appear more than once. `inside` turns on at every matching header and off at
    // any other, so sectionEnd ends after the last part's content while sectionLine stays at the
    // first header.
    for (size_t i = 0; i < ini.Lines.size(); ++i) {
        const std::string& line = ini.Lines[i];
        if (auto name = SectionOf(line)) {
            inside = SameName(*name, section);
            if (inside && f.sectionLine < 0) f.sectionLine = static_cast<long>(i);
            // An empty section ends right after its header, so a new key lands directly below it.
            if (inside) f.sectionEnd = static_cast<long>(i) + 1;
            continue;
        }
        if (!inside) continue;
        // Blank lines do not extend the section, so a new key goes before the gap. For example,
        // with "[A]" at 0, "a=1" at 1, a blank at 2 and "[B]" at 3, sectionEnd is 2.
        if (!Trim(line).empty()) f.sectionEnd = static_cast<long>(i) + 1;
        auto k = KeyOf(line);
        // Only the first matching key counts; a later duplicate is neither read nor replaced.
        if (k && f.keyLine < 0 && SameName(*k, key)) f.keyLine = static_cast<long>(i);
    }
    return f;
}

}  // namespace

IniFile ReadIni(const std::string& path) {
    IniFile ini;
    // Binary mode keeps CR bytes, which the loop strips. A file that fails to open yields no
    // lines.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.Lines.push_back(line);
    }
    return ini;
}

std::optional<std::string> IniValue(const IniFile& ini, const std::string& section, const std::string& key) {
    Found f = Locate(ini, section, key);
    if (f.keyLine < 0) return std::nullopt;
    const std::string& line = ini.Lines[f.keyLine];
    // The line is sure to hold '=' because KeyOf requires one. The value is everything after the
    // first '=', trimmed.
    return Trim(line.substr(line.find('=') + 1));
}

std::vector<IniEntry> IniSectionEntries(const IniFile& ini, const std::string& section) {
    std::vector<IniEntry> entries;
    bool inside = false;
    for (size_t i = 0; i < ini.Lines.size(); ++i) {
        const std::string& line = ini.Lines[i];
        if (auto name = SectionOf(line)) {
            inside = SameName(*name, section);
            continue;
        }
        auto key = inside ? KeyOf(line) : std::nullopt;
        // Line is i + 1, counting from 1. Every part of a repeated section contributes, and
        // duplicate keys each appear.
        if (key) entries.push_back({*key, Trim(line.substr(line.find('=') + 1)), static_cast<int32_t>(i + 1)});
    }
    return entries;
}

void SetIniValue(IniFile& ini, const std::string& section, const std::string& key, const std::string& value) {
    Found f = Locate(ini, section, key);
    // The new line has no spaces around '=', whatever style the replaced line had.
    std::string line = key + "=" + value;
    if (f.keyLine >= 0) {
        ini.Lines[f.keyLine] = line;
    } else if (f.sectionLine >= 0) {
        // Inserting at sectionEnd places the key after the last non-blank line of the section's
        // last part.
        ini.Lines.insert(ini.Lines.begin() + f.sectionEnd, line);
    } else {
        // A blank line separates the new section from the text before it, unless the file is empty
        // or already ends blank.
        if (!ini.Lines.empty() && !Trim(ini.Lines.back()).empty()) ini.Lines.push_back("");
        ini.Lines.push_back("[" + section + "]");
        ini.Lines.push_back(line);
    }
}

std::string IniText(const IniFile& ini) {
    std::string text;
    for (const std::string& line : ini.Lines) text += line + "\r\n";
    return text;
}

bool WriteIniAtomically(const IniFile& ini, const std::string& path) { return WriteFileAtomically(path, IniText(ini)); }

std::optional<int32_t> ParseIniInt(const std::string& raw) {
    std::string t = Trim(raw);
    if (t.empty()) return std::nullopt;
    bool negative = t[0] == '-';
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // The hex prefix needs a digit after it. "0x" alone is read as decimal and is refused at the
    // 'x'.
    bool hex = t.size() > i + 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X');
    if (hex) i += 2;
    if (i >= t.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (hex && c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (hex && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // The limit is checked after each digit, so the 64-bit value cannot overflow before it is
        // refused.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // Decimal text is limited to -2147483648..2147483647. Hex text accepts any 32-bit pattern, so
    // "0xFFFFFFFF" gives -1, and "-0x1" negates the pattern to -1 as well.
    if (!hex && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
    uint32_t bits = static_cast<uint32_t>(value);
    // The negation is done in unsigned arithmetic, so -2147483648 works: 0u - 0x80000000 is
    // 0x80000000, which converts to the lowest int32_t.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace orvel
