/*
 * Tests the script assembler and disassembler. AssembleScript turns numbered source lines into
 * 32-bit words or diagnostics, and DisassembleScript turns words back into source. The round-trip
 * tests require every loadable script to come back word for word after disassembly and reassembly.
 * Other tests check the encoding of each operand form, how names and labels resolve, that errors
 * point at a line and column, and that built-in names clash with neither registers nor mnemonics.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "data/level_names.h"
#include "data/level_record.h"
#include "data/script_asm.h"

namespace orvel {
namespace {

std::vector<SourceLine> Lines(const std::string& text) {
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string line;
    // Line numbers count from 1, so diagnostics can be matched against the text.
    for (int n = 1; std::getline(in, line); ++n) lines.push_back({n, 1, line});
    return lines;
}

AssembledScript Assemble(const std::string& text) { return AssembleScript(Lines(text)); }

std::vector<uint32_t> Words(const std::string& text) {
    AssembledScript a = Assemble(text);
    // Any diagnostic fails the test, so callers of Words must pass source without errors.
    for (const Diagnostic& d : a.Errors) ADD_FAILURE() << d.Line << ":" << d.Column << ": " << d.Message;
    return a.Words;
}

TEST(ScriptAssembler, EncodesEachOperandForm) {
    struct Case {
        const char* line;
        uint32_t word;
    };
    // Opcode sits in bits 24-29, unless is bit 23, keep is bit 22, and bit 21 marks the register
    // or one-operand form. A keep register goes in the D byte, and jmp stores its target minus 1.
    // The immediate of swap must end in the register's number, as 0x1233 does for R3.
    const Case cases[] = {
        {"stop", 0x00000000},
        {"mov R0, 5", 0x02000005},
        {"mov R1, 5", 0x02010005},
        {"mov R1, R3", 0x02210003},
        {"unless mov R1, 1", 0x02810001},
        {"mov R0, 0 keep", 0x02400000},
        {"teq R0, 5", 0x13000005},
        {"and R2, 0xFFFF", 0x0802FFFF},
        {"xchg R1, R2", 0x07000021},
        {"packhi R2, R1", 0x12000021},
        {"mac R1, R2, R3, R4", 0x11020134},
        {"tz R7", 0x1D000007},
        {"clrf", 0x21000000},
        {"swap R3", 0x30200003},
        {"swap R3, 0x1233", 0x30001233},
        {"getstate R2, R1", 0x31000021},
        {"getpos R1, R2, R3", 0x32000321},
        {"setpos R3, R1, R2", 0x37000321},
        {"getcell R3, R1, R2", 0x34000321},
        {"getcell R3, R1", 0x34200301},
        {"setcell R1, R2, R3", 0x39000321},
        {"read R1, R2", 0x35000021},
        {"read R1, R2, R3, R4", 0x35004321},
        {"call R1, R2, R3, R4, R5", 0x3C054321},
        {"call R0, R2 keep R9", 0x3C490020},
        {"unless write R1, R2, R3 keep R4", 0x3AC40321},
        {"jmp 10", 0x3B000009},
        {"jmp R4", 0x3B200004},
        {"erase 3", 0x3D000003},
        {"nop", 0x3E000000},
        {"nop2", 0x3F000000},
        {".word 0xC0100000", 0xC0100000},
        {".word -1", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> w = Words(c.line);
        ASSERT_EQ(w.size(), 1u) << c.line;
        EXPECT_EQ(w[0], c.word) << c.line;
    }
}

TEST(ScriptAssembler, ResolvesLabelsConstantsAndNames) {
    std::vector<uint32_t> w = Words(
        "WALL_X = 10 + 4\n"
        "top:    mov R1, WALL_X          ; 1\n"
        "        teq R3, SwitchOn        ; 2\n"
        "        mov R2, 'a'             ; 3\n"
        "        mov R4, Alive | Sign | Left\n"
        "        mov R5, cmd.Explosion\n"
        "        mov R6, world.Health\n"
        "        mov R7, call.CommandB\n"
        "        jr  top                 ; 8: back 8\n"
        "        jr  done                ; 9: forward 1\n"
        "        jmp done                ; 10\n"
        "done:   stop                    ; 11\n");
    // Jump targets count words from 1, and jr stores target - (index + 1) in 16 bits. So jr done
    // at 9 stores 11 - 10 = 1, and jmp done stores 11 - 1 = 10.
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[0], 0x0201000Eu);
    EXPECT_EQ(w[1], 0x13030023u);
    EXPECT_EQ(w[2], 0x02020061u);
    EXPECT_EQ(w[3], 0x02040800u | 36 | 3);
    EXPECT_EQ(w[4], 0x02050003u);
    EXPECT_EQ(w[5], 0x02060003u);
    EXPECT_EQ(w[6], 0x02070012u);
    EXPECT_EQ(w[7], 0x0100FFF8u);  // index 8 + 1 - 8 = 1 runs next
    EXPECT_EQ(w[8], 0x01000001u);
    EXPECT_EQ(w[9], 0x3B00000Au);
}

TEST(ScriptAssembler, NamesErrorsByLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* message;
    };
    // The column points at the offending operand. Both stop rules use column 0 and name the line
    // after the stops.
    const Case cases[] = {
        {"mov R1, 5\nfrob R1", 2, 1, "unknown instruction"},
        {"  mov R1, 70000", 1, 11, "0..65535"},
        {"mov R1", 1, 1, "takes 2 operands"},
        {"mov R16, 1", 1, 5, "register"},
        {"mov R1, nowhere", 1, 9, "unknown name 'nowhere'"},
        {"x: stop\nx: stop", 2, 1, "defined twice"},
        {"Wall = 3", 1, 1, "built-in"},
        {"A = B\nB = A\nmov R1, A", 2, 5, "in terms of itself"},
        {"mov R1, 1\nstop\nstop\nmov R1, 2", 4, 0, "two stops in a row"},
        {"stop\nmov R1, 2", 2, 0, "first instruction"},
        {"unless stop", 1, 8, "no 'unless'"},
        {"mov R1, 5 keep R2", 1, 16, "own D register"},
        {"swap R3, 0x1234", 1, 10, "low 4 bits"},
        {"jr 40000", 1, 4, "use jmp"},
        {"jmp 0", 1, 5, "outside 1..65536"},
    };
    for (const Case& c : cases) {
        AssembledScript a = Assemble(c.text);
        ASSERT_FALSE(a.Errors.empty()) << c.text;
        const Diagnostic& d = a.Errors.front();
        EXPECT_EQ(d.Line, c.line) << c.text;
        EXPECT_EQ(d.Column, c.column) << c.text;
        EXPECT_NE(d.Message.find(c.message), std::string::npos) << c.text << ": " << d.Message;
    }
    std::string tooLong;
    for (int i = 0; i < 1024; ++i) tooLong += "nop\n";
    AssembledScript a = Assemble(tooLong);
    ASSERT_EQ(a.Errors.size(), 1u);
    EXPECT_EQ(a.Errors[0].Line, 1024);
}

// A script as the loader would read it: no zero word follows a zero, then the end marker.
std::vector<uint32_t> LoadableScript(std::vector<uint32_t> words) {
    // A zero at the start or right after a zero becomes 0x3E000000, the nop word, so every word
    // stays inside the script.
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == 0 && (i == 0 || words[i - 1] == 0)) words[i] = 0x3E000000;
    return TerminatedScript(words);
}

void ExpectRoundTrip(const std::vector<uint32_t>& loaded) {
    std::string text = DisassembleScript(loaded);
    AssembledScript back = Assemble(text);
    // The reassembled words get TerminatedScript too, so both sides end with the same marker.
    ASSERT_TRUE(back.Errors.empty()) << back.Errors[0].Line << ": " << back.Errors[0].Message << "\n" << text;
    EXPECT_EQ(TerminatedScript(back.Words), loaded) << text;
}

TEST(ScriptAssembler, DisassemblyAssemblesToTheSameWords) {
    // Every opcode with every flag combination and register fields in turn.
    std::vector<uint32_t> every;
    // 64 opcodes times 8 flag settings times 4 field patterns make 2048 words, fed in chunks of
    // 1000 to stay under 1023.
    for (uint32_t op = 0; op < 64; ++op)
        for (uint32_t flags = 0; flags < 8; ++flags)
            for (uint32_t fields : {0x00000u, 0x54321u, 0xFEDCBu, 0x0FFFFu})
                every.push_back(op << 24 | flags << 21 | fields);
    for (size_t i = 0; i < every.size(); i += 1000)
        ExpectRoundTrip(LoadableScript({every.begin() + i, every.begin() + std::min(every.size(), i + 1000)}));
    // Random words, the bits the machine ignores included.
    uint32_t seed = 12345;
    for (int script = 0; script < 200; ++script) {
        // Lengths step by 5 modulo 1100, so script 3 has 16 words; any length over 1023 is capped
        // below.
        std::vector<uint32_t> words(1 + script * 5 % 1100);
        for (uint32_t& w : words) {
            seed = seed * 1664525u + 1013904223u;
            w = seed;
            // Every third script clears bits 20, 30 and 31, so words both with and without those
            // bits are covered.
            if (script % 3 == 0) w &= 0x3FEFFFFF;
            // About one word in eleven becomes a stop; LoadableScript then turns runs of zeros
            // into nops.
            if (seed % 11 == 0) w = 0;
        }
        if (words.size() > 1023) words.resize(1023);
        ExpectRoundTrip(LoadableScript(words));
    }
    // Jumps to every kind of target: in the script, just past it, far away, backwards.
    ExpectRoundTrip(LoadableScript({0x3B000000, 0x3B000002, 0x3B00FFFF, 0x01000000, 0x0100FFFE, 0x01008000,
                                    0x01007FFF, 0x02000001}));
    // A lone stop goes in without LoadableScript and must come back unchanged. 1023 words is the
    // longest script.
    ExpectRoundTrip({0});
    ExpectRoundTrip(std::vector<uint32_t>(1023, 0x02000001));
}

TEST(ScriptAssembler, DisassemblyReadsLikeTheSource) {
    // The jmp to word 1 creates label L1, each line ends with its 1-based index, and the second
    // trailing zero prints nothing.
    std::string text = DisassembleScript({0x13030023, 0x02810001, 0x3B000000, 0, 0});
    EXPECT_EQ(text,
              "L1:\n"
              "        teq     R3, 35                      ; 1\n"
              "unless  mov     R1, 1                       ; 2\n"
              "        jmp     L1                          ; 3\n"
              "        stop                                ; 4\n");
}

TEST(ScriptAssembler, NamesAreUniqueAndNoneLooksLikeARegister) {
    std::set<std::string> seen;
    for (const auto& [name, value] : ScriptConstants()) {
        EXPECT_TRUE(seen.insert(name).second) << name;
        // A name of at most 3 characters that starts with R or r and then a digit, such as R12,
        // would read as a register.
        EXPECT_FALSE(name.size() <= 3 && (name[0] == 'R' || name[0] == 'r') && std::isdigit(name[1])) << name;
    }
    // Mnemonics go into the same set, so no opcode shares a name with a constant or with another
    // opcode.
    for (int op = 0; op < 64; ++op) EXPECT_TRUE(seen.insert(std::string(Mnemonic(op))).second) << Mnemonic(op);
}

}  // namespace
}  // namespace orvel
