// Stack shuffles (pop with first type 15, which only data-file bytecode carries) count their
// distances in 4-byte units of the data file's stack layout, where integers, booleans, floats and
// texts take 4 bytes, reals and 64-bit integers 8 and variables 16. This machine keeps every item
// in an 8-byte slot (a variable in two), so a distance maps to bytes here only through the kinds
// of the items it passes. Those follow from the code: the walk of VM_StackShape.h over every path
// of a code unit tracks the kinds of the items on the stack as far as the code tells them, and
// resolves each shuffle to the bytes it moves its item past and the bytes it drops afterwards.
//
// A shuffle that passes an item of unknown kind, ends inside an item, or reaches below the items
// of its with block or of its code is refused: the verifier refuses the code, and the machine
// refuses to run it.
#pragma once

#include <cstddef>
#include <cstdint>

// A shuffle in this machine's layout.
struct VMShuffle {
    uint32_t distance;  // bytes of items the top item moves past
    uint32_t lift;      // bytes dropped from the top afterwards
};

// Receives each resolved shuffle with the code offset of its word.
using VMShuffleSink = void (*)(uint32_t offset, const VMShuffle& shuffle, void* user);

// Resolves every shuffle that some path of the code reaches, by that walk (VM_StackShape.cpp).
// False, with a description in `error` (cut to errorSize; error may be null), for the first that
// cannot be resolved. The code need not have been verified: unknown instructions and branches that
// leave the code end their paths.
bool VM_ResolveShuffles(const uint8_t* code, int32_t length, VMShuffleSink sink, void* user, char* error,
                        size_t errorSize);

// The resolved shuffles of verified code (the data file's bytecode, which lives as long as the
// game), by the address of the instruction word; an entry holds only for the same word.
void VM_RecordShuffle(const uint8_t* address, uint32_t word, const VMShuffle& shuffle);
bool VM_FindShuffle(const uint8_t* address, uint32_t word, VMShuffle* shuffle);
// Forgets every entry (shutdown, a new game).
void VM_ForgetShuffles();
