// The bytecode generator: translates a compiled statement tree into bytecode for the virtual
// machine. A program becomes its statements; an expression becomes code that leaves one variable
// on the stack. The generator keeps a static type stack that mirrors the machine's value stack,
// converts where an instruction needs another type, and resolves branch labels by back-patching.
//
// Beyond the plain translation it keeps the machine's stack sound on every path: a continue out
// of a switch drops the switch values it leaves behind, exit and return end the with blocks
// around them and drop what those blocks and switches left on the stack, and instance codes that
// do not fit the 16-bit immediate are pushed from the stack. Each statement gets a line record
// {code offset, text position}, so run-time errors and the debugger can name the source line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Code/VM_WriteBuffer.h"

class CCode;
struct CodeNode;

// Where the string constants of generated code go: push.s names a text by an index.
class IVMGenStrings {
public:
    virtual ~IVMGenStrings() = default;
    // The push.s operand for `text`; negative when no further text can be held.
    virtual int32_t Intern(const char* text) = 0;
};

// A branch target. Branches to a label that is not yet resolved wait in its list and are patched
// when it is.
struct VMLabel {
    const char* name = "";  // for reading generated code only
    int32_t position = 0;   // byte offset, once resolved
    bool resolved = false;
    std::vector<int32_t> waiting;  // byte offsets of branch words
    int32_t breakUses = 0;         // break statements that jump here
};

// What a loop, with block or switch left on the value stack while its body runs, and where break
// and continue inside it go.
enum class VMGenScopeKind : uint8_t {
    Loop,    // while, do, for: nothing on the stack
    Repeat,  // the counter (an i)
    With,    // the with block's state (ended with popenv 0xF0)
    Switch,  // the switched value (of `itemType`)
};

struct VMGenScope {
    VMGenScopeKind kind;
    int32_t breakLabel;
    int32_t continueLabel;  // -1: continue passes on to the enclosing scope
    uint8_t itemType;       // the type of the item the scope keeps on the stack
};

// The generator's state for one code unit.
struct VMGen {
    // `unit` is the unit being generated (its source and kind name compile errors). `strings`
    // receives the string constants; nullptr keeps them in the run-time string table of
    // VM_GenStrings.h, referenced by the generated code until it is freed.
    explicit VMGen(const CCode* unit, IVMGenStrings* strings = nullptr);
    ~VMGen();
    VMGen(const VMGen&) = delete;
    VMGen& operator=(const VMGen&) = delete;

    // Variables written without a target whose name a globalvar declaration has made global are
    // addressed as global (-5) instead of "global when declared" (-6). For code that is stored
    // ahead of time: the declarations run only when their code is generated, never at load time.
    bool declaredGlobalsAsGlobal = false;

    const CCode* unit;
    IVMGenStrings* strings;
    std::unique_ptr<VMWriteBuffer> code;   // the bytecode
    std::unique_ptr<VMWriteBuffer> lines;  // 8-byte records {code offset, text position}
    std::vector<uint8_t> types;            // the static type stack, top last
    size_t highestMark = 0;                // most types the stack held
    std::vector<VMLabel> labels;
    std::vector<VMGenScope> scopes;  // innermost last
    bool failed = false;             // a compile error was recorded; the code is incomplete

private:
    std::unique_ptr<IVMGenStrings> m_ownStrings;
};

// A program: the root must be a block with at least one statement, else no code is made. False
// with a compile error recorded when the code cannot be made (too large to address).
bool VMGen_Program(VMGen* gen, const CodeNode& root);
// An expression: its code, then a conversion to a variable unless it already is one.
bool VMGen_Expression(VMGen* gen, const CodeNode& root);
// Marks every name that a globalvar statement of the tree declares as global, as generating the
// tree would: for a tool that compiles many units ahead of time and wants each unit's code to see
// the declarations of all.
void VMGen_DeclareGlobals(const CodeNode& root);
// The unit takes the written code and line table as its bytecode and line info (replacing any it
// had); a buffer with nothing written is dropped and its pointer left null.
void VMGen_Finish(VMGen* gen, CCode* unit);
