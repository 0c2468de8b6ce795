// orvel-texts DIR OUT.cpp
//
// Reads the four story texts of the game from DIR (intro.txt, story.txt, ending.txt,
// closing.txt: one record per line, an empty line an empty record), checks each
// against its table (number of records, lengths, characters of the stroke font,
// the two-line rule of the pages) and writes them as a C++ source to OUT.cpp.
//
// Pages (story and ending) are shown on two lines when longer than 45 characters:
// characters 1..45 and 45..89, so character 45 must be a space. In the source a
// page may write its two lines as "FIRST LINE | SECOND LINE"; the first line is
// then padded so that the second starts after character 45.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kLineBreak = 45;  // character 45 is shared by both page lines

struct Table {
    const char* file;
    const char* name;    // the array in the game
    size_t records;
    size_t minLength;
    size_t maxLength;
    bool pages;          // two-line rule and "|" syntax
    size_t firstOneLine; // pages from here on show one line only
};

const Table kTables[] = {
    {"intro.txt", "IntroLines", 19, 15, 27, false, 0},
    {"story.txt", "StoryPages", 13, 0, 82, true, 13},
    {"ending.txt", "EndingPages", 11, 0, 83, true, 7},
    {"closing.txt", "ClosingLines", 20, 0, 35, false, 0},
};

struct Failure {
    std::string message;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot read " + path};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The characters the stroke font draws: codes 32..96 (no lower case).
void CheckCharacters(const std::string& text, const std::string& where) {
    for (unsigned char c : text)
        if (c < 32 || c > 96) {
            char code[8];
            std::snprintf(code, sizeof code, "%d", c);
            throw Failure{where + ": character code " + code + " has no glyph (write upper case)"};
        }
}

std::string MakeRecord(const Table& t, const std::string& source, size_t index, const std::string& where) {
    std::string record = source;
    if (t.pages && source.find('|') != std::string::npos) {
        size_t bar = source.find('|');
        std::string first = Trim(source.substr(0, bar));
        std::string second = Trim(source.substr(bar + 1));
        if (second.find('|') != std::string::npos) throw Failure{where + ": more than one \"|\""};
        if (first.empty()) throw Failure{where + ": the first line is empty"};
        if (first.size() > kLineBreak - 1)
            throw Failure{where + ": first line has " + std::to_string(first.size()) + " characters, at most 44"};
        record = second.empty() ? first : first + std::string(kLineBreak - first.size(), ' ') + second;
    }
    CheckCharacters(record, where);
    if (record.size() < t.minLength || record.size() > t.maxLength)
        throw Failure{where + ": " + std::to_string(record.size()) + " characters, allowed " +
                      std::to_string(t.minLength) + ".." + std::to_string(t.maxLength)};
    if (t.pages && record.size() > kLineBreak) {
        if (index >= t.firstOneLine) throw Failure{where + ": this page shows one line only, at most 45 characters"};
        if (record[kLineBreak - 1] != ' ') throw Failure{where + ": a two-line page needs a space at character 45"};
    }
    return record;
}

std::string CppString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string BuildTable(const std::string& dir, const Table& t) {
    std::string path = dir + "/" + t.file;
    std::vector<std::string> lines = ReadLines(path);
    if (lines.size() != t.records)
        throw Failure{path + ": " + std::to_string(lines.size()) + " lines, the table has " +
                      std::to_string(t.records) + " records (one per line, empty lines included)"};
    std::ostringstream out;
    out << "const std::array<std::string_view, " << t.records << "> " << t.name << " = {\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string where = path + ":" + std::to_string(i + 1);
        out << "    " << CppString(MakeRecord(t, lines[i], i, where)) << ",\n";
    }
    out << "};\n\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvel-texts DIR OUT.cpp\n";
        return 2;
    }
    std::string source = "// Made by orvel-texts from content/texts/; edit the texts there.\n"
                         "#include \"ui/texts.h\"\n\nnamespace orvel {\n\n";
    try {
        for (const Table& t : kTables) source += BuildTable(argv[1], t);
    } catch (const Failure& f) {
        std::cerr << "orvel-texts: " << f.message << "\n";
        return 1;
    }
    source += "}  // namespace orvel\n";
    std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << source;
        if (!out.flush()) {
            std::cerr << "orvel-texts: cannot write " << temp << "\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << "orvel-texts: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
