// A small INI file reader and writer that keeps what it does not know: unknown
// sections, keys and comments survive a save. Names compare without letter case.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

struct IniFile {
    std::vector<std::string> Lines;  // the file as read, one entry per line
};

// Reads `path`; a missing or unreadable file gives an empty IniFile.
IniFile ReadIni(const std::string& path);
// The raw text of key in section, if present.
std::optional<std::string> IniValue(const IniFile& ini, const std::string& section, const std::string& key);
// One "key=value" line of a section: key and value trimmed, Line counted from 1.
struct IniEntry {
    std::string Key;
    std::string Value;
    int32_t Line = 0;
};
// Every key line of `section` (all its parts, if it appears more than once) in
// file order.
std::vector<IniEntry> IniSectionEntries(const IniFile& ini, const std::string& section);
// Replaces the key's value, or adds the key (and the section) when missing.
void SetIniValue(IniFile& ini, const std::string& section, const std::string& key, const std::string& value);
// The file's text: every line ended by CR LF.
std::string IniText(const IniFile& ini);
// Writes the file atomically: a temporary file beside it, flushed to disk, then
// renamed over `path`. Returns false (and leaves the old file whole) on any failure.
bool WriteIniAtomically(const IniFile& ini, const std::string& path);

// A signed decimal number, or hexadecimal after "0x"/"0X" (a 32-bit pattern);
// surrounding blanks allowed. Nothing when the text is not such a number.
std::optional<int32_t> ParseIniInt(const std::string& text);
}  // namespace orvel
