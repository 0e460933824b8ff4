// A block of code bytes: a unit's bytecode or its line table of 8-byte records {code offset,
// text position}. A buffer either owns its block (made by the bytecode generator) or is a view
// into memory it must never free (the game data image or the debug-information file).
#pragma once

#include <cstdint>
#include <memory>

#include "VM/VM_Fused.h"

// The machine's dispatch kind of every word of a bytecode buffer, made on its first run; valid
// while the buffer's block, its size and the machine's code generation are those it was made for.
struct VMBufferKinds {
    std::unique_ptr<uint8_t[]> table;
    std::unique_ptr<VMFusedCode> fused;  // the statements the table marks as fused, if any
    const uint8_t* data = nullptr;
    int32_t size = 0;
    uint32_t generation = 0;
    // Whether some instruction may read or write a local variable: a script call of code without
    // any takes no list of locals.
    bool usesLocals = true;
};

struct VMBuffer {
    // A view over `size` bytes at `data`; the block is freed with the buffer only when `ownsData`
    // (it must then come from the memory manager). A negative size counts as 0.
    VMBuffer(uint8_t* data, int32_t size, bool ownsData);
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    int32_t size;   // bytes
    uint8_t* data;  // writable: breakpoints patch instruction words in place
    bool ownsData;
    VMBufferKinds kinds;
};
