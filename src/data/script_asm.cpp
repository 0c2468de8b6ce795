/*
 * Translates between 32-bit script words and a line-based assembly text, in both directions, with
 * instructions numbered from 1. Disassembly trims trailing zero words with ScriptBody and collects
 * immediate jump targets as labels. It then renders each word through Decode and the kOps form
 * table, falling back to .word when a word has bits its form cannot show. Assembly runs Assembler
 * in two passes: CollectNames records labels, constants and instruction lines; then each statement
 * goes through Translate and Encode, evaluating constants lazily and memoizing them. Every
 * statement yields one word, 0 if it failed, so word indexes, source lines and labels stay aligned
 * for CheckTermination and for messages.
 */
#include "data/script_asm.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "data/level_names.h"
#include "data/level_record.h"

namespace orvel {

namespace {

// How an opcode's operands are written; the letters name the word's register fields.
enum class Form {
    Stop,     // the word 0
    DV,       // D, V
    Jump,     // absolute jump target, or a register
    RelJump,  // relative jump target, or a register
    V,        // V
    A,
    None,
    // AB and BA both fill fields A and B; the name gives the written order, so a BA instruction is
    // written with B's register first.
    AB,
    BA,
    Mac,      // C, D, B, A
    ABC,
    CAB,
    GetCell,  // C, A, B, or C, A with A packed
    Swap,     // A (the register form), or A, imm with A = imm & 15
    World,    // A, B [, C [, X [, D]]]
};

struct OpInfo {
    std::string_view Name;
    Form Shape;
};

// Indexed by the 6-bit opcode, so bits 24..29 of a word pick the row directly; Translate searches
// it by lowercase name and uses the row index as the opcode.
constexpr std::array<OpInfo, 64> kOps = {{
    {"stop", Form::Stop},       {"jr", Form::RelJump},     {"mov", Form::DV},        {"not", Form::DV},
    {"neg", Form::DV},          {"movhi", Form::DV},       {"movlo", Form::DV},      {"xchg", Form::AB},
    {"and", Form::DV},          {"xor", Form::DV},         {"or", Form::DV},         {"andn", Form::DV},
    {"add", Form::DV},          {"sub", Form::DV},         {"rsub", Form::DV},       {"mul", Form::DV},
    {"div", Form::DV},          {"mac", Form::Mac},        {"packhi", Form::BA},     {"teq", Form::DV},
    {"tne", Form::DV},          {"tany", Form::DV},        {"tnone", Form::DV},      {"tall", Form::DV},
    {"tnall", Form::DV},        {"tgt", Form::DV},         {"tge", Form::DV},        {"tlt", Form::DV},
    {"tle", Form::DV},          {"tz", Form::A},           {"tnz", Form::A},         {"tnneg", Form::A},
    {"tneg", Form::A},          {"clrf", Form::None},      {"setf", Form::None},     {"shl", Form::DV},
    {"shr", Form::DV},          {"mulpow2", Form::DV},     {"divpow2", Form::DV},    {"rol", Form::DV},
    {"ror", Form::DV},          {"abs", Form::A},          {"inv", Form::A},         {"negate", Form::A},
    {"sign", Form::A},          {"flagsnz", Form::A},      {"flagsz", Form::A},      {"sext", Form::A},
    {"swap", Form::Swap},       {"getstate", Form::BA},    {"getpos", Form::ABC},    {"getcnt", Form::ABC},
    {"getcell", Form::GetCell}, {"read", Form::World},     {"setstate", Form::AB},   {"setpos", Form::CAB},
    {"setcnt", Form::CAB},      {"setcell", Form::ABC},    {"write", Form::World},   {"jmp", Form::Jump},
    {"call", Form::World},      {"erase", Form::V},        {"nop", Form::None},      {"nop2", Form::None},
}};

// Opcode in bits 24..29, then the unless (Cond), keep and register-operand flags in bits 23, 22
// and 21; bits 30, 31 and 20 belong to no field.
constexpr uint32_t kOpMask = 0x3F000000, kCond = 0x00800000, kKeep = 0x00400000, kReg = 0x00200000;
// Five 4-bit register fields D, X, C, B, A from bit 16 down; the 16-bit immediate covers X, C, B
// and A, so Encode writes either the immediate or those four fields.
constexpr uint32_t kFieldD = 0x000F0000, kFieldX = 0x0000F000, kFieldC = 0x00000F00, kFieldB = 0x000000F0,
                   kFieldA = 0x0000000F, kImm = 0x0000FFFF;

// Decode fills every member from any word, so X..A overlap Imm; which members matter depends on
// the opcode's Form and the Reg flag.
struct Fields {
    int Op = 0;
    bool Cond = false, Keep = false, Reg = false;
    int D = 0, X = 0, C = 0, B = 0, A = 0;
    uint32_t Imm = 0;
};

// Any 32-bit word decodes, including ones with the ignored bits set; HasWrittenForm decides
// whether the result can be shown as an instruction.
Fields Decode(uint32_t w) {
    Fields f;
    f.Op = static_cast<int>((w >> 24) & 63);
    f.Cond = w & kCond;
    f.Keep = w & kKeep;
    f.Reg = w & kReg;
    f.D = (w >> 16) & 15;
    f.X = (w >> 12) & 15;
    f.C = (w >> 8) & 15;
    f.B = (w >> 4) & 15;
    f.A = w & 15;
    f.Imm = w & kImm;
    return f;
}

// True for the forms whose operand V or jump target is an immediate, and only when the register
// bit is clear; Swap's immediate also carries field A in its low 4 bits.
bool UsesImmediate(Form form, bool reg) {
    return !reg && (form == Form::DV || form == Form::Jump || form == Form::RelJump || form == Form::V ||
                    form == Form::Swap);
}

// Packs Fields back into a word, giving the same word for anything HasWrittenForm accepts; in
// immediate forms X, C, B and A are not used and Imm goes in whole, so Swap's register must
// already sit in Imm's low bits.
uint32_t Encode(const Fields& f) {
    uint32_t w = (static_cast<uint32_t>(f.Op) << 24) | (f.Cond ? kCond : 0) | (f.Keep ? kKeep : 0) |
                 (f.Reg ? kReg : 0) | (static_cast<uint32_t>(f.D) << 16);
    if (UsesImmediate(kOps[f.Op].Shape, f.Reg)) return w | f.Imm;
    return w | (static_cast<uint32_t>(f.X) << 12) | (static_cast<uint32_t>(f.C) << 8) |
           (static_cast<uint32_t>(f.B) << 4) | static_cast<uint32_t>(f.A);
}

// The bits an instruction of this form may have set and still be written as one.
uint32_t AllowedBits(Form form, bool reg, bool keep) {
    // Only the word 0 itself is written as stop; any other word with opcode 0 falls through to a
    // .word line.
    if (form == Form::Stop) return 0;
    // Every form may carry the unless bit; the keep bit and field D are allowed together only when
    // keep is set, since keep Rn is what names D.
    uint32_t m = kOpMask | kCond | (keep ? kKeep | kFieldD : 0);
    // V is either the register bit with field A or, with the bit clear, the whole immediate.
    uint32_t v = kReg | (reg ? kFieldA : kImm);
    switch (form) {
    case Form::DV: return m | kFieldD | v;
    case Form::Jump:
    case Form::RelJump:
    case Form::V:
    case Form::Swap: return m | v;
    case Form::A: return m | kFieldA;
    case Form::None: return m;
    case Form::AB:
    case Form::BA: return m | kFieldA | kFieldB;
    case Form::Mac: return m | kFieldD | kFieldC | kFieldB | kFieldA;
    case Form::ABC:
    case Form::CAB: return m | kFieldC | kFieldB | kFieldA;
    // GetCell allows the register bit: set, it takes two registers C, A; clear, a third register B
    // as well.
    case Form::GetCell: return m | kReg | kFieldC | kFieldA | (reg ? 0 : kFieldB);
    case Form::World: return m | kFieldD | kFieldX | kFieldC | kFieldB | kFieldA;
    case Form::Stop: break;
    }
    return 0;
}

// Decides whether Instruction can print the word as a mnemonic with operands or must use .word.
// Example: mov R3, 5 is 0x02030005 and passes; the same opcode with the register bit and field B
// set fails, since no operand names B.
bool HasWrittenForm(uint32_t w) {
    Fields f = Decode(w);
    if (w & 0xC0100000u) return false;  // bits the machine ignores
    return (w & ~AllowedBits(kOps[f.Op].Shape, f.Reg, f.Keep)) == 0;
}

// Opcodes 8..11 (and, xor, or, andn) and 21..24 (tany, tnone, tall, tnall), whose immediates
// Instruction shows in hex once above 9.
bool IsBitwise(int op) { return (op >= 8 && op <= 11) || (op >= 21 && op <= 24); }

std::string Reg(int r) {
    std::string name = "R";
    return name += std::to_string(r);
}

// Labels in a disassembly are named after the index they point at, so L12 labels instruction 12.
std::string LabelName(int64_t index) {
    std::string name = "L";
    return name += std::to_string(index);
}

// digits is a minimum width: Hex(0x1F, 4) gives 0x001F, and wider values print in full.
std::string Hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

std::string TargetText(int64_t target, const std::set<int64_t>& labels) {
    return labels.count(target) ? LabelName(target) : std::to_string(target);
}

// Absolute target of an immediate jump at index `at`, if the word is one.
std::optional<int64_t> JumpTarget(uint32_t w, int at) {
    // Words printed as .word have no target, so no label is made for them.
    if (!HasWrittenForm(w)) return std::nullopt;
    Fields f = Decode(w);
    if (f.Reg) return std::nullopt;
    // jmp stores target - 1, so an immediate of 9 jumps to instruction 10.
    if (kOps[f.Op].Shape == Form::Jump) return int64_t{f.Imm} + 1;
    // jr counts from the next instruction with a signed 16-bit offset: at 5 with immediate 0xFFFE
    // (-2) the target is 5 + 1 - 2 = 4.
    if (kOps[f.Op].Shape == Form::RelJump) return int64_t{at} + 1 + static_cast<int16_t>(f.Imm);
    return std::nullopt;
}

// One instruction line as written, without its comment.
std::string Instruction(uint32_t w, int at, const std::set<int64_t>& labels) {
    // The whole word in 8 hex digits, which assembly reads back as the same word.
    if (!HasWrittenForm(w)) return "        .word   " + Hex(w, 8);
    Fields f = Decode(w);
    const OpInfo& info = kOps[f.Op];
    // V as written: a register, or the immediate in hex for bitwise ops above 9 (0x00FF),
    // otherwise in decimal.
    std::string v = f.Reg ? Reg(f.A) : (IsBitwise(f.Op) && f.Imm > 9 ? Hex(f.Imm, 4) : std::to_string(f.Imm));
    std::vector<std::string> ops;
    bool dWritten = false;
    switch (info.Shape) {
    case Form::Stop:
    case Form::None: break;
    case Form::DV:
        ops = {Reg(f.D), v};
        dWritten = true;
        break;
    case Form::Jump:
    // Immediate jumps show their target, which JumpTarget always yields here since HasWrittenForm
    // already passed above.
    case Form::RelJump: ops = {f.Reg ? Reg(f.A) : TargetText(*JumpTarget(w, at), labels)}; break;
    case Form::V: ops = {v}; break;
    case Form::A: ops = {Reg(f.A)}; break;
    case Form::AB: ops = {Reg(f.A), Reg(f.B)}; break;
    case Form::BA: ops = {Reg(f.B), Reg(f.A)}; break;
    case Form::Mac:
        ops = {Reg(f.C), Reg(f.D), Reg(f.B), Reg(f.A)};
        dWritten = true;
        break;
    case Form::ABC: ops = {Reg(f.A), Reg(f.B), Reg(f.C)}; break;
    case Form::CAB: ops = {Reg(f.C), Reg(f.A), Reg(f.B)}; break;
    case Form::GetCell:
        ops = {Reg(f.C), Reg(f.A)};
        if (!f.Reg) ops.push_back(Reg(f.B));
        break;
    case Form::Swap: ops = f.Reg ? std::vector<std::string>{Reg(f.A)} : std::vector<std::string>{Reg(f.A), Hex(f.Imm, 4)}; break;
    case Form::World: {
        // Fields in written order; trailing zero registers after the second are dropped, so call
        // with A=1, B=2 and the rest 0 prints as call R1, R2. With keep, D is no operand and only
        // A, B, C, X count.
        int fields[5] = {f.A, f.B, f.C, f.X, f.D};
        int shown = 2;
        for (int i = 2; i < (f.Keep ? 4 : 5); ++i)
            if (fields[i] != 0) shown = i + 1;
        for (int i = 0; i < shown; ++i) ops.push_back(Reg(fields[i]));
        // D appears as an operand only when all five are shown; otherwise keep has to name it.
        dWritten = shown == 5;
        break;
    }
    }
    // 'unless' goes in the label column, where labels never are in a dump.
    std::string text = f.Cond ? "unless  " : "        ";
    text += info.Name;
    if (!ops.empty()) {
        // Pads the mnemonic out to column 16, or by one blank when it is already longer, before
        // the operands.
        text.resize(std::max<size_t>(text.size() + 1, 16), ' ');
        for (size_t i = 0; i < ops.size(); ++i) text += (i ? ", " : "") + ops[i];
    }
    // Forms whose D is an operand write bare keep; the rest name D after it, which is the form
    // Translate accepts.
    if (f.Keep) text += dWritten ? " keep" : " keep " + Reg(f.D);
    return text;
}

// ---- Assembly ----

std::string Trim(std::string_view s, size_t* lead = nullptr) {
    // lead receives the count of blanks removed at the front, so callers can move a column past
    // them.
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    size_t e = s.size();
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (lead) *lead = b;
    return std::string(s.substr(b, e - b));
}

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

std::optional<int> RegisterIndex(std::string_view s) {
    // R or r with one or two digits up to 15, and a two-digit number may not start with 0: R7 and
    // r15 are registers, R05 and R16 are not.
    if (s.size() < 2 || s.size() > 3 || (s[0] != 'R' && s[0] != 'r')) return std::nullopt;
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        n = n * 10 + (s[i] - '0');
    }
    if (s.size() == 3 && s[1] == '0') return std::nullopt;
    return n <= 15 ? std::optional<int>(n) : std::nullopt;
}

// A piece of a line with the column where it starts.
struct Piece {
    std::string Text;
    // Column of Text's first character in its source line, carried through every split so messages
    // point at the operand itself.
    int Column = 0;
};

// Splits at `sep` outside character literals.
std::vector<Piece> SplitOutsideQuotes(const Piece& p, char sep) {
    std::vector<Piece> out;
    size_t start = 0;
    bool quoted = false;
    // Runs one past the end to flush the last piece, so empty text gives one empty piece and two
    // adjacent separators give an empty piece between them. A backslash inside a literal skips the
    // next character, so a quoted separator or quote never splits.
    for (size_t i = 0; i <= p.Text.size(); ++i) {
        if (i < p.Text.size()) {
            char c = p.Text[i];
            if (c == '\\' && quoted) {
                ++i;
                continue;
            }
            if (c == '\'') quoted = !quoted;
            if (quoted || c != sep) continue;
        }
        size_t lead = 0;
        std::string t = Trim(std::string_view(p.Text).substr(start, i - start), &lead);
        out.push_back({t, p.Column + static_cast<int>(start + lead)});
        start = i + 1;
    }
    return out;
}

// The text before a ';' that is not inside a character literal, tabs made blanks
// (one column each, as messages count them).
std::string StripComment(std::string text) {
    // Tabs become single blanks first, so every later column counts one per byte.
    for (char& c : text)
        if (c == '\t') c = ' ';
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && quoted) {
            ++i;
            continue;
        }
        // Quotes are tracked as in SplitOutsideQuotes, so a ';' written as a character literal is
        // data, not a comment.
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) return text.substr(0, i);
    }
    return text;
}

class Assembler {
public:
    // Keeps a reference to lines, which must outlive Run.
    explicit Assembler(const std::vector<SourceLine>& lines) : lines_(lines) {}

    // All names are collected before any value is evaluated, since a label or constant may be used
    // above its definition. Every constant is then evaluated, in name order, even if unused, so
    // its errors are reported. Each statement becomes one word, and the limit and stop checks run
    // last over the finished words.
    AssembledScript Run() {
        CollectNames();
        for (auto& [name, constant] : constants_) NameValue(name, constant.Line, constant.Expr.Column);
        for (const Statement& s : statements_) EmitInstruction(s);
        CheckTermination();
        return std::move(result_);
    }

private:
    struct Statement {
        int Line;
        int Index;   // ScriptCode index of the word
        Piece Body;  // the instruction after label and comment
    };
    struct Constant {
        Piece Expr;
        int Line;
        // Busy marks a constant while its expression is being evaluated, to catch cycles; Done
        // memoizes the result, including a failure left as no value.
        bool Busy = false;
        bool Done = false;
        std::optional<int64_t> Value;
    };

    void Error(int line, int column, std::string message) {
        result_.Errors.push_back({line, column, std::move(message), false});
    }

    // Pass 1: labels, constant definitions and the instruction lines in order.
    void CollectNames() {
        // Index of the next instruction word, counted from 1, the same numbering that jump targets
        // and labels use.
        int next = 1;
        for (const SourceLine& src : lines_) {
            Piece rest{StripComment(src.Text), src.Column};
            size_t lead = 0;
            rest.Text = Trim(rest.Text, &lead);
            rest.Column += static_cast<int>(lead);
            // label:
            size_t n = 0;
            while (n < rest.Text.size() && IsIdentChar(rest.Text[n])) ++n;
            // A label is identifier characters directly followed by ':'; it takes the index of the
            // next instruction, so a label on a line of its own points at the instruction below
            // it.
            if (n > 0 && IsIdentStart(rest.Text[0]) && n < rest.Text.size() && rest.Text[n] == ':') {
                // A refused name is still cut off, so the rest of the line is parsed anyway.
                if (DefineName(rest.Text.substr(0, n), src.Line, rest.Column)) labels_[rest.Text.substr(0, n)] = next;
                std::string after = rest.Text.substr(n + 1);
                rest.Text = Trim(after, &lead);
                // Column moves past the label, its colon and the blanks after them.
                rest.Column += static_cast<int>(n + 1 + lead);
                n = 0;
                while (n < rest.Text.size() && IsIdentChar(rest.Text[n])) ++n;
            }
            // Lines holding only a comment, a label or nothing make no word.
            if (rest.Text.empty()) continue;
            // name = expression
            size_t eq = rest.Text.find('=');
            // Only blanks may lie between the name and '=', so an instruction line that contains
            // '=' further on stays an instruction.
            if (n > 0 && IsIdentStart(rest.Text[0]) && eq != std::string::npos &&
                Trim(rest.Text.substr(n, eq - n)).empty()) {
                std::string name = rest.Text.substr(0, n);
                std::string expr = rest.Text.substr(eq + 1);
                std::string t = Trim(expr, &lead);
                // Only the text is stored; Run or the first use evaluates it.
                if (DefineName(name, src.Line, rest.Column))
                    constants_[name] = Constant{{t, rest.Column + static_cast<int>(eq + 1 + lead)}, src.Line, false, false, std::nullopt};
                continue;
            }
            statements_.push_back({src.Line, next++, rest});
        }
    }

    bool DefineName(const std::string& name, int line, int column) {
        // Registers, built-in constants and the two keywords cannot be defined, since uses of them
        // would read as something else.
        if (RegisterIndex(name) || ScriptConstant(name) || name == "keep" || name == "unless") {
            Error(line, column, "'" + name + "' is a register or built-in name and cannot be defined");
            return false;
        }
        // Labels and constants share one set of names.
        if (labels_.count(name) || constants_.count(name)) {
            Error(line, column, "'" + name + "' is defined twice");
            return false;
        }
        return true;
    }

    std::optional<int64_t> NameValue(const std::string& name, int line, int column) {
        // Built-in names are tried first, then labels, then constants; DefineName keeps every name
        // in at most one of them.
        if (auto v = ScriptConstant(name)) return *v;
        if (auto it = labels_.find(name); it != labels_.end()) return it->second;
        auto it = constants_.find(name);
        if (it == constants_.end()) {
            Error(line, column, "unknown name '" + name + "'");
            return std::nullopt;
        }
        Constant& k = it->second;
        if (k.Done) return k.Value;  // a failed constant was reported once already
        // Example: with a = b + 1 and b = a, evaluating a reaches a again while it is Busy; the
        // error goes to the use of a inside b, and both end Done with no value.
        if (k.Busy) {
            Error(line, column, "'" + name + "' is defined in terms of itself");
            return std::nullopt;
        }
        k.Busy = true;
        k.Value = Evaluate(k.Expr, k.Line);
        k.Busy = false;
        k.Done = true;
        return k.Value;
    }

    // One term: number, character literal or name, with an optional leading minus.
    std::optional<int64_t> Term(const Piece& p, int line) {
        std::string t = p.Text;
        if (t.empty()) {
            Error(line, p.Column, "a value is missing");
            return std::nullopt;
        }
        // A leading minus negates the rest, recursively, so - -3 is 3.
        if (t[0] == '-') {
            size_t lead = 0;
            std::string inner = Trim(std::string_view(t).substr(1), &lead);
            auto v = Term({inner, p.Column + 1 + static_cast<int>(lead)}, line);
            return v ? std::optional<int64_t>(-*v) : std::nullopt;
        }
        // A character literal is its byte, with one backslash escape allowed: 'A' is 65 and '\''
        // is 39.
        if (t.size() >= 3 && t.front() == '\'' && t.back() == '\'') {
            std::string inner = t.substr(1, t.size() - 2);
            if (inner.size() == 2 && inner[0] == '\\') inner = inner.substr(1);
            // More than one byte is refused, which includes any character UTF-8 writes as several
            // bytes.
            if (inner.size() == 1) return static_cast<uint8_t>(inner[0]);
            Error(line, p.Column, "a character literal holds one character: " + t);
            return std::nullopt;
        }
        if (std::isdigit(static_cast<unsigned char>(t[0]))) {
            // 0x starts hex; a bare 0x has no digits and fails as not a number.
            bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
            int64_t v = 0;
            for (size_t i = hex ? 2 : 0; i < t.size(); ++i) {
                int digit = std::isdigit(static_cast<unsigned char>(t[i])) ? t[i] - '0'
                            : hex && std::isxdigit(static_cast<unsigned char>(t[i]))
                                ? std::tolower(static_cast<unsigned char>(t[i])) - 'a' + 10
                                : -1;
                if (digit < 0) {
                    Error(line, p.Column, "not a number: " + t);
                    return std::nullopt;
                }
                v = v * (hex ? 16 : 10) + digit;
                // Checked after each digit, so the value never grows past 32 bits; 4294967295 is
                // the largest number.
                if (v > 0xFFFFFFFFll) {
                    Error(line, p.Column, "number too large: " + t);
                    return std::nullopt;
                }
            }
            return v;
        }
        if (IsIdentStart(t[0])) {
            for (char c : t)
                if (!IsIdentChar(c)) {
                    Error(line, p.Column, "not a value: " + t);
                    return std::nullopt;
                }
            if (RegisterIndex(t)) {
                Error(line, p.Column, "a register is not allowed here: " + t);
                return std::nullopt;
            }
            // A name like R16 or R05 is a register outside the sixteen, so it gets its own message
            // rather than unknown name.
            if ((t[0] == 'R' || t[0] == 'r') && t.size() > 1 &&
                t.find_first_not_of("0123456789", 1) == std::string::npos) {
                Error(line, p.Column, "there are 16 registers, R0..R15: " + t);
                return std::nullopt;
            }
            return NameValue(t, line, p.Column);
        }
        Error(line, p.Column, "not a value: " + t);
        return std::nullopt;
    }

    // Terms joined by + - |, evaluated from left to right.
    std::optional<int64_t> Evaluate(const Piece& p, int line) {
        // Starts at 0 with '+' so the first term is added in; terms then apply strictly left to
        // right with no precedence: 1 | 2 + 4 is (1 | 2) + 4 = 7.
        int64_t value = 0;
        char op = '+';
        size_t start = 0;
        bool quoted = false;
        const std::string& t = p.Text;
        for (size_t i = 0; i <= t.size(); ++i) {
            if (i < t.size()) {
                char c = t[i];
                if (c == '\\' && quoted) {
                    ++i;
                    continue;
                }
                if (c == '\'') quoted = !quoted;
                // A '-' right after an operator (or at the start) is a sign, not an operator.
                bool binary = !quoted && (c == '+' || c == '|' || c == '-') &&
                              !Trim(std::string_view(t).substr(start, i - start)).empty();
                // Example: in 3 - -2 only blanks lie between the first '-' and the second, so the
                // last term is -2 and the result 5.
                if (!binary) continue;
            }
            size_t lead = 0;
            std::string term = Trim(std::string_view(t).substr(start, i - start), &lead);
            auto v = Term({term, p.Column + static_cast<int>(start + lead)}, line);
            if (!v) return std::nullopt;
            value = op == '+' ? value + *v : op == '-' ? value - *v : (value | *v);
            // Checked after every step, so an intermediate outside -2147483648..4294967295 fails
            // even if later terms would bring it back.
            if (value > 0xFFFFFFFFll || value < -0x80000000ll) {
                Error(line, p.Column, "value out of range: " + t);
                return std::nullopt;
            }
            // The separator that ended this term becomes the operator for the next one.
            if (i < t.size()) op = t[i];
            start = i + 1;
        }
        return value;
    }

    std::optional<int> Register(const Piece& p, int line) {
        if (auto r = RegisterIndex(p.Text)) return r;
        Error(line, p.Column, p.Text.empty() ? "a register is missing" : "expected a register R0..R15, found '" + p.Text + "'");
        return std::nullopt;
    }

    // A register where V goes: the reg bit and field a.
    static bool RegisterOperand(const Piece& p, Fields& f) {
        auto r = RegisterIndex(p.Text);
        if (!r) return false;
        f.Reg = true;
        f.A = *r;
        return true;
    }

    // An operand V: a register (the reg bit) or an immediate 0..65535.
    bool Operand(const Piece& p, int line, Fields& f) {
        if (RegisterOperand(p, f)) return true;
        auto v = Evaluate(p, line);
        if (!v) return false;
        // Values outside 16 bits are refused rather than cut, since only 16 bits go into the word.
        if (*v < 0 || *v > 0xFFFF) {
            Error(line, p.Column, "an immediate is 0..65535 (" + std::to_string(*v) +
                                      "); put larger or negative values together with movhi, not or neg");
            return false;
        }
        f.Imm = static_cast<uint32_t>(*v);
        return true;
    }

    bool JumpOperand(const Piece& p, int line, int at, Form form, Fields& f) {
        if (RegisterOperand(p, f)) return true;
        auto target = Evaluate(p, line);
        if (!target) return false;
        if (form == Form::Jump) {
            // jmp holds target - 1 in 16 bits, so targets run 1..65536 and jmp 10 stores 9.
            if (*target < 1 || *target > 0x10000) {
                Error(line, p.Column, "jump target " + std::to_string(*target) + " is outside 1..65536");
                return false;
            }
            f.Imm = static_cast<uint32_t>(*target - 1);
            return true;
        }
        // Offset from the next instruction: jr at 5 to target 4 gives -2, stored as 0xFFFE, which
        // JumpTarget turns back into 4.
        int64_t offset = *target - at - 1;
        if (offset < -32768 || offset > 32767) {
            Error(line, p.Column, "jr reaches 32768 instructions at most; use jmp");
            return false;
        }
        f.Imm = static_cast<uint32_t>(offset) & 0xFFFF;
        return true;
    }

    // Reads registers from ops in order into the given fields; ops must have at least as many
    // entries as fields, which each caller ensures with count first.
    bool Registers(const std::vector<Piece>& ops, int line, std::initializer_list<int*> fields) {
        size_t i = 0;
        for (int* field : fields) {
            auto r = Register(ops[i++], line);
            if (!r) return false;
            *field = *r;
        }
        return true;
    }

    void EmitInstruction(const Statement& s) {
        // Errors are counted before and after, so a word Translate returned despite errors (.word
        // with unless, text after keep Rn) still counts as failed.
        size_t errors = result_.Errors.size();
        std::optional<uint32_t> word = Translate(s);
        bool failed = !word || result_.Errors.size() != errors;
        // Each statement yields exactly one word, 0 if it failed, so Words, WordLines, failed_ and
        // the label indexes stay aligned.
        if (failed) word = 0;
        failed_.push_back(failed);
        result_.Words.push_back(*word);
        result_.WordLines.push_back(s.Line);
    }

    std::optional<uint32_t> Translate(const Statement& s) {
        const int line = s.Line;
        Piece body = s.Body;
        Fields f;
        // unless / mnemonic
        auto word = [&](Piece& p) {
            size_t n = 0;
            while (n < p.Text.size() && !std::isspace(static_cast<unsigned char>(p.Text[n]))) ++n;
            Piece w{p.Text.substr(0, n), p.Column};
            size_t lead = 0;
            std::string rest = Trim(std::string_view(p.Text).substr(n), &lead);
            p = {rest, p.Column + static_cast<int>(n + lead)};
            return w;
        };
        Piece mnemonic = word(body);
        std::string lower = mnemonic.Text;
        // Mnemonics and unless match regardless of case.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "unless") {
            f.Cond = true;
            mnemonic = word(body);
            lower = mnemonic.Text;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower == ".word") {
            // Reported, but the word is still produced; EmitInstruction marks it failed.
            if (f.Cond) Error(line, mnemonic.Column, ".word takes no 'unless'");
            auto v = Evaluate(body, line);
            if (!v) return std::nullopt;
            // Any value Evaluate allows goes in; a negative one wraps to 32 bits, so -1 gives
            // 0xFFFFFFFF.
            return static_cast<uint32_t>(*v);
        }
        int op = -1;
        for (int i = 0; i < 64; ++i)
            if (kOps[i].Name == lower) op = i;
        if (op < 0) {
            // The mnemonic is empty only after unless, since blank lines never become statements.
            Error(line, mnemonic.Column, mnemonic.Text.empty() ? "an instruction is missing after 'unless'"
                                                                : "unknown instruction '" + mnemonic.Text + "'");
            return std::nullopt;
        }
        f.Op = op;
        Form form = kOps[op].Shape;
        // keep [Rn] after the operands
        std::optional<Piece> keepRegister;
        {
            // keep is found as a blank-separated word anywhere after the mnemonic; the operands
            // are everything before it and the next word, if any, is the register for D.
            std::vector<Piece> words = SplitOutsideQuotes(body, ' ');
            for (size_t i = 0; i < words.size(); ++i) {
                std::string k = words[i].Text;
                for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (k != "keep") continue;
                f.Keep = true;
                size_t cut = static_cast<size_t>(words[i].Column - body.Column);
                if (i + 1 < words.size()) keepRegister = words[i + 1];
                if (i + 2 < words.size()) Error(line, words[i + 2].Column, "nothing may follow 'keep Rn'");
                body.Text = Trim(body.Text.substr(0, cut));
                break;
            }
        }
        std::vector<Piece> ops;
        // Guarded because splitting empty text would give one empty operand instead of none.
        if (!body.Text.empty()) ops = SplitOutsideQuotes(body, ',');
        auto count = [&](size_t low, size_t high) {
            if (ops.size() >= low && ops.size() <= high) return true;
            std::string want = low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
            Error(line, mnemonic.Column, std::string(kOps[op].Name) + " takes " + want + " operand" +
                                             (high == 1 ? "" : "s") + ", found " + std::to_string(ops.size()));
            return false;
        };
        bool ok = true;
        bool writesD = false;
        switch (form) {
        case Form::Stop:
            ok = count(0, 0);
            // stop is encoded as the word 0, which has no bits set for these.
            if (f.Cond || f.Keep) {
                Error(line, mnemonic.Column, "stop is the word 0 and takes no 'unless' or 'keep'");
                ok = false;
            }
            break;
        case Form::DV:
            // D comes from the first operand, then V as a register or an immediate.
            ok = count(2, 2) && Registers(ops, line, {&f.D}) && Operand(ops[1], line, f);
            writesD = true;
            break;
        case Form::Jump:
        case Form::RelJump: ok = count(1, 1) && JumpOperand(ops[0], line, s.Index, form, f); break;
        case Form::V: ok = count(1, 1) && Operand(ops[0], line, f); break;
        case Form::A: ok = count(1, 1) && Registers(ops, line, {&f.A}); break;
        case Form::None: ok = count(0, 0); break;
        case Form::AB: ok = count(2, 2) && Registers(ops, line, {&f.A, &f.B}); break;
        case Form::BA: ok = count(2, 2) && Registers(ops, line, {&f.B, &f.A}); break;
        case Form::Mac:
            ok = count(4, 4) && Registers(ops, line, {&f.C, &f.D, &f.B, &f.A});
            writesD = true;
            break;
        case Form::ABC: ok = count(3, 3) && Registers(ops, line, {&f.A, &f.B, &f.C}); break;
        case Form::CAB: ok = count(3, 3) && Registers(ops, line, {&f.C, &f.A, &f.B}); break;
        case Form::GetCell:
            ok = count(2, 3) && Registers(ops, line, {&f.C, &f.A});
            if (ok && ops.size() == 3) ok = Registers({ops[2]}, line, {&f.B});
            // Two operands set the register bit (C, A); three leave it clear and add B, matching
            // AllowedBits for GetCell.
            f.Reg = ops.size() == 2;
            break;
        case Form::Swap:
            ok = count(1, 2) && Registers(ops, line, {&f.A});
            f.Reg = ops.size() == 1;
            if (ok && ops.size() == 2) {
                ok = Operand(ops[1], line, f);
                if (ok && f.Reg) {
                    Error(line, ops[1].Column, "swap Rn, Rm is not an instruction; write swap Rn");
                    ok = false;
                } else if (ok && static_cast<int>(f.Imm & 15) != f.A) {
                    Error(line, ops[1].Column, "in swap Rn, imm the immediate's low 4 bits are n (they share bits)");
                    ok = false;
                }
            }
            break;
        case Form::World: {
            ok = count(2, 5);
            int* fields[5] = {&f.A, &f.B, &f.C, &f.X, &f.D};
            // Operands fill A, B, C, X, D in that order; missing ones stay R0, the registers
            // Instruction drops when printing.
            for (size_t i = 0; ok && i < ops.size(); ++i) ok = Registers({ops[i]}, line, {fields[i]});
            // Only with five operands is D written, so a keep register must then equal it.
            writesD = ops.size() == 5;
            break;
        }
        }
        if (!ok) return std::nullopt;
        // keep with no register leaves D as the operands set it, R0 for forms without a D operand.
        if (f.Keep && keepRegister) {
            auto r = Register(*keepRegister, line);
            if (!r) return std::nullopt;
            if (writesD && *r != f.D) {
                Error(line, keepRegister->Column, "keep stores into the instruction's own D register " + Reg(f.D));
                return std::nullopt;
            }
            f.D = *r;
        }
        return Encode(f);
    }

    // The loader stops at two zero words in a row: nothing may follow them.
    void CheckTermination() {
        const auto& w = result_.Words;
        // Words past kMaxScriptWords are not loaded; the error points at the line of the first of
        // them.
        if (w.size() > static_cast<size_t>(kMaxScriptWords)) {
            Error(result_.WordLines[kMaxScriptWords], 0,
                  "the script has " + std::to_string(w.size()) + " instructions; at most 1023 are loaded");
            return;
        }
        // A word that did not assemble stands as 0 but is no stop: its error is told already.
        auto stop = [&](size_t i) { return w[i] == 0 && !failed_[i]; };
        // A stop at index 0, or a stop right after another, ends loading; the first such place
        // with a word still after it is reported at that word's line. Words 5, 0, 0, 7 report at
        // the 7; 5, 0, 0 passes.
        for (size_t i = 0; i + 1 < w.size(); ++i) {
            if (stop(i) && (i == 0 || stop(i - 1))) {
                Error(result_.WordLines[i + 1], 0,
                      i == 0 ? "the script ends at its first instruction 'stop'; nothing after it is loaded"
                             : "two stops in a row end the script; nothing after them is loaded");
                return;
            }
        }
    }

    const std::vector<SourceLine>& lines_;
    std::vector<Statement> statements_;
    // Name to the 1-based index of the instruction it labels.
    std::map<std::string, int> labels_;
    std::map<std::string, Constant> constants_;
    AssembledScript result_;
    std::vector<bool> failed_;  // per word: it had an error
};

}  // namespace

// Masks to 6 bits, so any int picks a row of kOps.
std::string_view Mnemonic(int op) { return kOps[op & 63].Name; }

AssembledScript AssembleScript(const std::vector<SourceLine>& lines) { return Assembler(lines).Run(); }

// Examples: 7, 0, 0 gives 7, 0; 0, 0 gives nothing; 7 stays 7.
std::vector<uint32_t> ScriptBody(std::vector<uint32_t> words) {
    // One closing stop stays: with the end marker added back it gives the same words.
    bool ended = !words.empty() && words.back() == 0;
    while (!words.empty() && words.back() == 0) words.pop_back();
    if (ended && !words.empty()) words.push_back(0);
    return words;
}

std::string DisassembleScript(const std::vector<uint32_t>& loaded) {
    std::vector<uint32_t> words = ScriptBody(loaded);
    const int count = static_cast<int>(words.size());
    std::set<int64_t> labels;
    for (int i = 0; i < count; ++i)
        if (auto t = JumpTarget(words[i], i + 1); t && *t >= 1 && *t <= count + 1) labels.insert(*t);
    std::string out;
    // Runs one past the last word so that final label is printed.
    for (int i = 0; i <= count; ++i) {
        int at = i + 1;
        if (labels.count(at)) out += LabelName(at) + ":\n";
        if (i == count) break;
        std::string line = Instruction(words[i], at, labels);
        // Pads to column 44 and appends the 1-based index after ';', which assembly ignores as a
        // comment.
        line.resize(std::max<size_t>(line.size() + 1, 44), ' ');
        out += line + "; " + std::to_string(at) + "\n";
    }
    return out;
}

}  // namespace orvel
