// The string constants of code compiled at run time. push.s names a text of the game's string
// table by its index; code compiled while the game runs keeps its texts in a second table whose
// indexes start at VMGEN_RUNTIME_STRING_BASE, far above any index the game's table can have, so
// one push.s reads either. Entries are shared by equal texts and counted: the bytecode buffer of
// a unit holds a reference to each text its code names and gives them back when it is freed.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Code/VM_Gen.h"
#include "Code/VM_WriteBuffer.h"

constexpr int32_t VMGEN_RUNTIME_STRING_BASE = 0x40000000;
// Most texts the run-time table holds at once.
constexpr int32_t VMGEN_RUNTIME_STRING_MAX = 1 << 24;

// Takes a reference to the entry holding `text` (made when new) and answers its push.s index;
// -1 when the table is full.
int32_t VMGen_AddRuntimeString(const char* text);
// Gives a reference back; the entry goes when its last reference does. Unknown indexes are
// ignored.
void VMGen_ReleaseRuntimeString(int32_t index);
// The text of a run-time index in use; nullptr otherwise.
const char* VMGen_RuntimeString(int32_t index);
// One past the highest index the table may answer now (for the verifier's string count).
int32_t VMGen_RuntimeStringEnd();
// Entries in use.
int32_t VMGen_RuntimeStringCount();

// A code buffer that holds references to run-time texts for as long as it lives.
class VMGenCodeBuffer : public VMWriteBuffer {
public:
    explicit VMGenCodeBuffer(int32_t capacity) : VMWriteBuffer(capacity) {}
    ~VMGenCodeBuffer() override;
    VMGenCodeBuffer(const VMGenCodeBuffer&) = delete;
    VMGenCodeBuffer& operator=(const VMGenCodeBuffer&) = delete;

    // The buffer takes over one reference to the entry.
    void Hold(int32_t index) { m_strings.push_back(index); }

private:
    std::vector<int32_t> m_strings;
};

// The string sink of run-time compiles: each text goes to the run-time table, held by `code`.
class CVMGenRuntimeStrings : public IVMGenStrings {
public:
    explicit CVMGenRuntimeStrings(VMGenCodeBuffer* code) : m_code(code) {}
    int32_t Intern(const char* text) override;

private:
    VMGenCodeBuffer* m_code;
};
