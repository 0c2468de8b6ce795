// The level script in assembly language: one instruction per line, a mnemonic for
// each of the 64 opcodes, registers R0..R15, labels for jump targets, named
// constants. Every 32-bit word has a written form (`.word` when no instruction form
// gives exactly its bits), so disassembling and assembling again gives the same words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

struct SourceLine {
    int Line = 0;      // line number in the file, for messages
    int Column = 1;    // column of Text's first character in that line
    std::string Text;
};

struct Diagnostic {
    int Line = 0;
    int Column = 0;    // 1-based; 0 when the message is about the whole line
    std::string Message;
    bool Warning = false;
};

struct AssembledScript {
    std::vector<uint32_t> Words;     // the instructions as written, without the end marker
    std::vector<int> WordLines;      // source line of each word
    std::vector<Diagnostic> Errors;  // empty when the script assembled
};

// Assembles a script. Instruction i of the result is ScriptCode[i + 1].
AssembledScript AssembleScript(const std::vector<SourceLine>& lines);

// The assembly text of a script as loaded (its terminating zero words are left
// out: the assembler's caller adds them back). Each line ends in "\n"; labels
// L<index> mark the jump targets; every instruction carries its index as a comment.
std::string DisassembleScript(const std::vector<uint32_t>& words);

// What a source holds of a loaded script: the words without the end marker, ending
// in one stop when the script did (adding the end marker back gives `words` again).
std::vector<uint32_t> ScriptBody(std::vector<uint32_t> words);

// The mnemonic of opcode 0..63.
std::string_view Mnemonic(int op);
}  // namespace orvel
