#include "data/level_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/game_state.h"
#include "data/codes.h"
#include "data/level_names.h"
#include "data/script_asm.h"
#include "gfx/font.h"
#include "world/map.h"

namespace orvel {

namespace {

// Level texts are drawn in a small proportional font below the hero's cell: about
// this many characters fit on a line, and this many lines below the view's middle.
constexpr size_t kTextLineChars = 50;
constexpr size_t kTextLines = 5;
constexpr int kTitleScale = 160;  // the level intro draws the title at this stroke-font scale

// Teleport cells are letters; a letter's partner is the same letter in the other case, got by
// flipping bit 0x20.
bool IsTeleport(uint8_t t) { return (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z'); }

// Formats a coordinate pair as "(x, y)" for messages.
std::string At(int x, int y) {
    std::string at = "(";
    at += std::to_string(x) + ", " + std::to_string(y) + ")";
    return at;
}

// Run appends to out_ and returns a copy, so each call on the same Checker would add the messages
// again; CheckLevel builds a fresh one per level.
class Checker {
public:
    Checker(const LevelRecord& r, const SourcePositions* w) : r_(r), w_(w) {}

    std::vector<Diagnostic> Run() {
        Header();
        Cells();
        Actors();
        Texts();
        Script();
        // The sort is stable, so messages on one line keep the order of the passes. Messages with
        // no known line (0) come first.
        std::stable_sort(out_.begin(), out_.end(), [](const Diagnostic& a, const Diagnostic& b) { return a.Line < b.Line; });
        return out_;
    }

private:
    // Coordinates off the grid read as Cell::Outside, so neighbour tests two cells past an edge
    // never index outside r_.Cells.
    uint8_t Cell(int x, int y) const {
        return x < 0 || y < 0 || x >= kGridSize || y >= kGridSize ? Cell::Outside : r_.Cells[x + kGridSize * y];
    }

    void Report(bool warning, int line, int column, std::string message) {
        out_.push_back({line, column, std::move(message), warning});
    }
    // The pointer to member picks which SourcePositions field holds the line for this header
    // field.
    void HeaderIssue(bool warning, int SourcePositions::*field, std::string message) {
        Report(warning, w_ ? w_->*field : 0, 0, std::move(message));
    }
    // The column is the row's first column plus x, and only when that row's line is known; e.g. a
    // row starting at column 5 puts cell x=3 at column 8.
    void CellIssue(bool warning, int x, int y, std::string message) {
        int line = w_ ? w_->RowLine[y] : 0;
        int column = w_ && line ? w_->RowColumn[y] + x : 0;
        Report(warning, line, column, "cell " + At(x, y) + ": " + message);
    }
    void ActorIssue(bool warning, size_t i, std::string message) {
        int line = w_ && i < w_->ActorLines.size() ? w_->ActorLines[i] : 0;
        Report(warning, line, 0, "actor " + std::to_string(i) + ": " + message);
    }
    void TextIssue(bool warning, size_t j, std::string message) {
        int line = w_ && j < w_->TextLines.size() ? w_->TextLines[j] : 0;
        Report(warning, line, 0, "text " + std::to_string(j) + ": " + message);
    }
    // Instructions are numbered from 1 because the loader copies the script to ScriptCode from
    // index 1 on.
    void WordIssue(bool warning, size_t i, std::string message) {
        int line = w_ && i < w_->ScriptLines.size() ? w_->ScriptLines[i] : 0;
        Report(warning, line, 0, "script instruction " + std::to_string(i + 1) + ": " + message);
    }

    // Where a cell search in the game's order (bottom row first, right to left) finds
    // the n-th cell of a type.
    std::vector<std::pair<int, int>> CellsOf(uint8_t type) const {
        std::vector<std::pair<int, int>> found;
        for (int y = kGridSize - 1; y >= 0; --y)
            for (int x = kGridSize - 1; x >= 0; --x)
                if (Cell(x, y) == type) found.emplace_back(x, y);
        return found;
    }

    void Header() {
        // A code at or above kCodeValues is an error; code 0 is only a warning.
        if (r_.Code >= kCodeValues)
            HeaderIssue(false, &SourcePositions::Code,
                        "the code value " + std::to_string(r_.Code) + " is 36^4 or more: the 4-character code shown cannot reach it");
        else if (r_.Code == 0)
            HeaderIssue(true, &SourcePositions::Code, "code AAAA (value 0) is also what an entry shorter than 4 characters reads as");
        if (r_.Health == 0) HeaderIssue(false, &SourcePositions::Health, "health 0: the hero starts dead");
        if (r_.Energy == 0) HeaderIssue(false, &SourcePositions::Energy, "energy 0: the hero starts exhausted");
        if (r_.Health > 250) HeaderIssue(true, &SourcePositions::Health, "health above 250, the most the game keeps");
        if (r_.Energy > 250) HeaderIssue(true, &SourcePositions::Energy, "energy above 250, the most the game keeps");
        if (r_.Zoom == 0) HeaderIssue(true, &SourcePositions::Zoom, "zoom 0 is shown as zoom 1");
        if (r_.ParTime <= 0) HeaderIssue(true, &SourcePositions::Par, "par time " + std::to_string(r_.ParTime) + ": the summary never gives a time bonus");
        // Only music positions listed here are warned about; any other number, such as 6, passes
        // silently.
        static const std::map<int, const char*> tunes = {{0, "menu"}, {1, "death"}, {2, "level done"}, {3, "level intro"},
                                                         {4, "power pill"}, {5, "story"}, {7, "ending"}};
        if (auto it = tunes.find(r_.MusicNo); it != tunes.end())
            HeaderIssue(true, &SourcePositions::Music, std::string("music position ") + std::to_string(r_.MusicNo) + " is the " + it->second + " tune");
        if (auto it = tunes.find(r_.DoneMusicNo); it != tunes.end())
            HeaderIssue(true, &SourcePositions::DoneMusic, std::string("done-music position ") + std::to_string(r_.DoneMusicNo) + " is the " + it->second + " tune");
        // One warning covers the whole title: the loop stops at the first character outside
        // 32..96.
        for (unsigned char c : r_.Title)
            if (c < 32 || c > 96) {
                HeaderIssue(true, &SourcePositions::Title, "the title font draws only capitals, digits and signs; other characters are left out");
                break;
            }
        // A default GameState serves only to carry the title scale into TextWidth, so the width is
        // measured as the intro draws it.
        GameState state;
        state.TextScaleX = kTitleScale;
        if (int32_t width = TextWidth(state, r_.Title); width > kScreenWidth)
            HeaderIssue(true, &SourcePositions::Title, "the title is " + std::to_string(width) + " pixels wide; the screen has 320");
    }

    void Cells() {
        // Start and exit.
        auto starts = CellsOf(Cell::Start);
        if (starts.empty()) Report(false, 0, 0, "the level has no Start cell: the hero has nowhere to begin");
        // starts[0] is first in search order (bottom row, right to left), so it is the Start the
        // hero uses; each later one is a warning.
        for (size_t i = 1; i < starts.size(); ++i)
            CellIssue(true, starts[i].first, starts[i].second,
                      "a second Start; the hero begins on the one at " + At(starts[0].first, starts[0].second));
        if (CellsOf(Cell::Exit).empty()) Report(false, 0, 0, "the level has no Exit cell");
        // Teleports: each letter needs the other case somewhere; a teleport leads to
        // the first partner cell in search order.
        for (int letter = 'A'; letter <= 'z'; ++letter) {
            if (!IsTeleport(static_cast<uint8_t>(letter))) continue;
            auto cells = CellsOf(static_cast<uint8_t>(letter));
            if (cells.empty()) continue;
            // For example 'A' (0x41) pairs with 'a' (0x61), and 'a' with 'A'.
            auto partners = CellsOf(static_cast<uint8_t>(letter ^ 0x20));
            std::string l(1, static_cast<char>(letter)), p(1, static_cast<char>(letter ^ 0x20));
            // A letter with no partner is reported once, at its last cell in search order.
            if (partners.empty())
                CellIssue(false, cells.back().first, cells.back().second,
                          "teleport '" + l + "' has no partner '" + p + "' (the hero would show the sad face)");
            // With no partner this loop adds nothing. Otherwise every cell after cells[0] is
            // warned about, since cells[0] is the one arrived at.
            for (size_t i = 1; i < cells.size() && !CellsOf(static_cast<uint8_t>(letter ^ 0x20)).empty(); ++i)
                CellIssue(true, cells[i].first, cells[i].second,
                          "every '" + p + "' leads to the '" + l + "' at " + At(cells[0].first, cells[0].second) +
                              "; this one is never arrived at");
        }
        // Beam posts, doors and keys, timed items.
        for (int y = 0; y < kGridSize; ++y)
            for (int x = 0; x < kGridSize; ++x) {
                if (Cell(x, y) != Cell::BeamPost) continue;
                bool paired = Cell(x - 2, y) == Cell::BeamPost || Cell(x + 2, y) == Cell::BeamPost ||
                              Cell(x, y - 2) == Cell::BeamPost || Cell(x, y + 2) == Cell::BeamPost;
                if (!paired) CellIssue(true, x, y, "beam post without a partner two cells away: it makes no beam");
            }
        // The mask 0x083C keeps the Alive bit (0x0800) and the type bits (0x3C), so only a live
        // boss counts.
        bool boss = std::any_of(r_.Actors.begin(), r_.Actors.end(),
                                [](const DiskActor& a) { return (a.State & 0x083C) == (0x0800 | ActorType::Boss); });
        struct Door {
            uint8_t Key, Door1, Door2;
            const char* Colour;
        };
        for (const Door& d : {Door{Cell::CyanKey, Cell::CyanDoor, Cell::CyanDoor2, "cyan"},
                              Door{Cell::MagentaKey, Cell::MagentaDoor, Cell::MagentaDoor2, "magenta"},
                              Door{Cell::YellowKey, Cell::YellowDoor, Cell::YellowDoor2, "yellow"}}) {
            auto doors = CellsOf(d.Door1);
            for (auto c : CellsOf(d.Door2)) doors.push_back(c);
            // Any key cell of the colour satisfies the check. A yellow key also counts as present
            // when a live boss is in the level.
            bool key = !CellsOf(d.Key).empty() || (d.Key == Cell::YellowKey && boss);
            // Both door kinds of a colour are gathered; the warning goes at the first of them in
            // search order.
            if (!doors.empty() && !key)
                CellIssue(true, doors.front().first, doors.front().second,
                          std::string(d.Colour) + " door but no " + d.Colour + " key in the level");
        }
        // A zero or negative limit leaves the TimeLimit flag unset when the level loads, which is
        // why Clock cells are flagged here.
        if (r_.TimeLimit <= 0)
            for (auto c : CellsOf(Cell::Clock))
                CellIssue(true, c.first, c.second, "a Clock adds time only on a level with a time limit");
        size_t targets = std::count_if(r_.Actors.begin(), r_.Actors.end(),
                                       [](const DiskActor& a) { return (a.State & 0x083C) == (0x0800 | ActorType::Target); });
        size_t crates = CellsOf(Cell::Crate).size();
        if (targets > crates)
            Report(true, 0, 0, std::to_string(targets) + " targets but only " + std::to_string(crates) + " crates");
    }

    void Actors() {
        for (size_t i = 0; i < r_.Actors.size(); ++i) {
            const DiskActor& a = r_.Actors[i];
            uint16_t type = a.State & 0x3C;
            std::string name(ActorTypeName(type));
            // PlaceActors takes a free slot for each record, and a dead record leaves that slot
            // free for the next actor.
            if (!(a.State & 0x0800))
                ActorIssue(true, i, name + " without the Alive bit takes no slot: the next actor overwrites it");
            // A boss may stand at most at kGridSize - 2 so that its 2 by 2 block stays on the
            // grid.
            int reach = type == ActorType::Boss ? kGridSize - 2 : kGridSize - 1;
            if (a.X > reach || a.Y > reach) {
                ActorIssue(false, i, name + " at " + At(a.X, a.Y) + " is off the grid" +
                                         (type == ActorType::Boss ? " (the boss covers 2 by 2 cells)" : ""));
                // An actor off the grid gets no further checks, so it draws a single message.
                continue;
            }
            if (IsBlockingCell(Cell(a.X, a.Y)))
                ActorIssue(true, i, name + " stands on a blocking cell (" + std::string(CellName(Cell(a.X, a.Y))) + ")");
            if (type == ActorType::Sign) {
                // Counters of 15 and up are flagged first; below that, the counter is checked
                // against the number of texts the level has.
                if (a.Counter >= 15)
                    ActorIssue(true, i, "a sign shows texts 0..14 only; text=" + std::to_string(a.Counter) + " is never shown");
                else if (a.Counter >= r_.Texts.size())
                    ActorIssue(true, i, "the sign shows text " + std::to_string(a.Counter) + ", which the level does not have");
            }
            if (type == ActorType::Gunner && a.Counter == 0) ActorIssue(true, i, "a gunner with counter=0 never fires");
        }
    }

    void Texts() {
        for (size_t j = 0; j < r_.Texts.size(); ++j) {
            // Texts are kept scrambled in the record; ScrambleText gives the readable form that
            // the game shows.
            std::string text = ScrambleText(r_.Texts[j]);
            size_t lines = 0, start = 0;
            // Lines are split at '\r'. "AB\rCD" is two lines of 2 characters. A trailing '\r' adds
            // no empty line, and an empty text counts 0 lines.
            while (start < text.size()) {
                size_t end = text.find('\r', start);
                if (end == std::string::npos) end = text.size();
                if (end - start > kTextLineChars)
                    TextIssue(true, j, "line " + std::to_string(lines + 1) + " has " + std::to_string(end - start) +
                                           " characters; about " + std::to_string(kTextLineChars) + " fit across the screen");
                ++lines;
                start = end + 1;
            }
            if (lines > kTextLines)
                TextIssue(true, j, std::to_string(lines) + " lines; about " + std::to_string(kTextLines) + " fit below the hero");
        }
    }

    void Script() {
        const std::vector<uint32_t>& s = r_.Script;
        size_t n = s.size();
        // The script ends properly when its last two words are zero, or when it is a single zero
        // word.
        bool ends = n >= 1 && s[n - 1] == 0 && (n == 1 || s[n - 2] == 0);
        if (!ends) Report(false, 0, 0, "the script has no end marker (two zero words); the loader read 1023 words");
        std::vector<uint32_t> body = ScriptBody(s);
        for (size_t i = 0; i < body.size(); ++i) {
            uint32_t w = body[i];
            // Bits 24..29 hold the opcode and bit 21 marks a register operand. Opcode 61 with an
            // immediate count is an erase; opcodes 59 (absolute) and 1 (relative) are jumps.
            int op = (w >> 24) & 63;
            bool reg = w & 0x00200000;
            if (op == 61 && !reg) EraseReach(i, w & 0xFFFF);
            if (op != 1 && op != 59) continue;
            if (reg) {
                WordIssue(true, i, "a jump to a register's value: make sure every pass still ends");
                continue;
            }
            // Targets are instruction numbers. Opcode 59 with 10 goes to 11. Opcode 1 is relative
            // to the next instruction: at i=3 (instruction 4) with offset -2, the target is 3.
            int64_t target = op == 59 ? int64_t{w & 0xFFFF} + 1 : int64_t(i) + 2 + static_cast<int16_t>(w & 0xFFFF);
            // The end marker just past the last instruction is a stop, and a fine target.
            int64_t last = static_cast<int64_t>(body.size()) + 1;
            if (target < 1 || target > last) {
                WordIssue(false, i, "a jump to " + std::to_string(target) + ", outside the program (1.." +
                                        std::to_string(last) + "): the pass ends there as at a stop");
                continue;
            }
            // A target equal to the jump's own number counts as backward too, since it loops on
            // itself.
            if (target <= static_cast<int64_t>(i) + 1)
                WordIssue(true, i, "a backward jump: make sure every pass reaches a stop (a loop that does not is cut "
                                   "off after 65536 instructions, every tick, and nothing after it runs)");
        }
    }

    // erase N at index i + 1 overwrites the N instructions before it and itself;
    // the count is taken modulo 1024.
    void EraseReach(size_t i, uint32_t count) {
        // Counts above 1023 wrap; 1030 & 0x3FF erases 6. Smaller counts are checked against how
        // many instructions precede instruction i + 1.
        if (count > 1023)
            WordIssue(false, i, "erase " + std::to_string(count) + ": the count is taken modulo 1024, so it erases " +
                                    std::to_string(count & 0x3FF) + " instructions back");
        else if (count > i + 1)
            WordIssue(false, i, "erase " + std::to_string(count) + " reaches back past the program's start: "
                                    "instruction " + std::to_string(i + 1) + " has " + std::to_string(i) + " before it");
    }

    const LevelRecord& r_;
    const SourcePositions* w_;
    std::vector<Diagnostic> out_;
};

}  // namespace

std::vector<Diagnostic> CheckLevel(const LevelRecord& record, const SourcePositions* where) {
    return Checker(record, where).Run();
}

// Builds the search order, walks it, and keeps the first level seen for each code; every later
// level with that code is reported as hidden.
std::vector<std::pair<size_t, Diagnostic>> CheckCodes(const std::vector<CodeHolder>& levels) {
    // 1. The search order: pack levels from 15 down, then files by name.
    std::vector<size_t> order(levels.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    auto before = [&](size_t a, size_t b) {
        const CodeHolder &x = levels[a], &y = levels[b];
        // Pack levels sort before files. Within the pack, higher numbers come first; files sort by
        // name. The sort is stable, so equal keys keep their input order.
        if ((x.PackLevel >= 0) != (y.PackLevel >= 0)) return x.PackLevel >= 0;
        return x.PackLevel >= 0 ? x.PackLevel > y.PackLevel : x.FileName < y.FileName;
    };
    std::stable_sort(order.begin(), order.end(), before);
    // 2. The first level with a code is the one found; every later one is hidden.
    std::vector<std::pair<size_t, Diagnostic>> out;
    // Maps each code to the index of the first level in search order that holds it.
    std::map<uint32_t, size_t> found;
    for (size_t k : order) {
        const CodeHolder& level = levels[k];
        // emplace does not replace an entry that exists, so for a repeated code `it` points at the
        // level found first.
        auto [it, first] = found.emplace(level.Code, k);
        if (first) continue;
        const CodeHolder& winner = levels[it->second];
        // A code value that four characters cannot spell is shown as its number.
        std::string code = level.Code < kCodeValues ? CodeText(static_cast<int32_t>(level.Code))
                                                    : "value " + std::to_string(level.Code);
        // For example, if pack levels 15 and 3 share a code and level 3 is checked, level 3 gets
        // the error. If only the level found first is checked, the error goes on it instead. A
        // pair of unchecked levels is not reported.
        if (level.Checked) {
            std::string hidden = level.PackLevel >= 0 ? "typing it starts level " + std::to_string(winner.PackLevel) +
                                                            ", never level " + std::to_string(level.PackLevel)
                                                      : "this level can never be reached";
            out.push_back({k, {level.CodeLine, 0, "code " + code + " belongs to " + winner.Name + ": " + hidden, false}});
        } else if (winner.Checked) {
            out.push_back({it->second, {winner.CodeLine, 0,
                                        "code " + code + " is also the code of " + level.Name +
                                            ", which the code search then never reaches",
                                        false}});
        }
    }
    return out;
}

}  // namespace orvel
