// Huge pages for the C runtime's heap, where the system offers them: a script that fills large
// arrays then costs a page fault for every 2 MiB it touches rather than one for every 4 KiB, and
// its walks miss the address cache less.
#pragma once

#include <cstdint>

// Marks the heap grown since the last call for huge pages, and answers the address up to which it
// is marked now: a block that ends past it may lie in heap grown since (or outside the heap).
// UINTPTR_MAX where the system offers no huge pages, so a caller need not call again. The first
// call also makes the heap grow in large steps, so the pages a new block touches lie in a marked
// part, and keeps a large freed top rather than giving it back at once. Any thread.
uintptr_t Platform_AdviseHeap();
