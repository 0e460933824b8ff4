// A small assembler of the tests: bytecode written as text, one instruction per line, so each
// instruction can be run before a compiler exists. It depends on nothing but the library, so the
// benchmarks use it too.
//
// A line is "label:", or a mnemonic with its type suffixes and operands; ";" starts a comment.
// Suffixes are d f i l b v s e (or a number 0-15 for any nibble), written as the disassembler
// shows them: the first type, then the second ("add.i.d": right operand i, left operand d;
// "conv.i.d": from i to d; "pop.v.i": a store of an i value).
//   push.d 1.5   push.f 2   push.i -7   push.l 1000000000000   push.b 1
//   push.e -3 (the immediate)   push.s 4 (string index)   push.7 0 (watch string)
//   push.v <instance> <id> [indexed]     pop.v.<t> / pop.i.<t> <instance> <id> [indexed]
//     instance: self other all noone global ns local, a number (immediate), "stack" (taken from
//     the stack) or "id:N" (instance id 100000 + N in the immediate); "indexed" takes an array
//     index from the stack
//   pop.e.<t> n m (stack shuffle)   dup.<t> n   call.i <function id> <argument count>
//   b / bt / bf / pushenv / popenv <label or signed word offset>   popenv.break
//   conv.<from>.<to>   neg.<t>   not.<t>   popz.<t>   ret.<t>   exit.<t>
//   break <code>   word <32-bit value> (any raw word)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VMBuffer;

class CVMAssembler {
public:
    // Assembles one or more lines (separated by '\n'), formatted like printf.
    CVMAssembler& Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // False after the first line that could not be assembled; Error() names it.
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    // The words with every branch resolved (an unknown label is an error).
    std::vector<uint32_t> Words();
    // A buffer that owns a copy of the words (for VM_Execute); the caller deletes it.
    VMBuffer* MakeBuffer();
    // Byte offset of a label, -1 when unknown.
    int32_t LabelOffset(const std::string& label) const;

private:
    void AssembleLine(const std::string& line);
    void Emit(uint32_t word) { m_words.push_back(word); }
    void Fail(const std::string& line, const std::string& why);

    struct Fixup {
        size_t word;  // index of the branch word
        std::string label;
        std::string line;
    };
    struct Label {
        std::string name;
        int32_t word;
    };

    std::vector<uint32_t> m_words;
    std::vector<Label> m_labels;
    std::vector<Fixup> m_fixups;
    std::string m_error;
};
