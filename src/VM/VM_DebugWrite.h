// Writers of the debugger's replies: little-endian fields appended at a buffer's position (u32,
// s32, f32, f64, u64), texts as a u32 length counting the terminating zero followed by the bytes,
// script values by kind, variable lists and the data-structure counts. A count that is known only
// after a walk is reserved first and patched afterwards.
#pragma once

#include <cstdint>

class CVariableList;
class IBuffer;
struct ScriptValue;

void VM_DebugWriteU32(IBuffer* packet, uint32_t value);
void VM_DebugWriteS32(IBuffer* packet, int32_t value);
void VM_DebugWriteF32(IBuffer* packet, float value);
void VM_DebugWriteF64(IBuffer* packet, double value);
void VM_DebugWriteU64(IBuffer* packet, uint64_t value);
// The debugger's string writer (its table's writeString): nullptr is written as "<null>"; without
// a packet nothing is written. The
// writers below write texts through the table, as values do (Value/Value_DebugReply.h).
void VM_DebugWriteText(IBuffer* packet, const char* text);
// Writes a u32 0 and answers where it went, for VM_DebugPatchU32.
int32_t VM_DebugReserveU32(IBuffer* packet);
// Overwrites the u32 at `at` (nothing when it lies outside what the buffer holds).
void VM_DebugPatchU32(IBuffer* packet, int32_t at, uint32_t value);

// u32 kind, then by kind (Value_DebugWrite).
void VM_DebugWriteValue(IBuffer* packet, const ScriptValue* value);
// u32 count, then per variable u32 id and its value (nullptr: the count 0).
void VM_DebugWriteVariables(IBuffer* packet, const CVariableList* variables);
// Six u32 slot counts: lists, stacks, maps, queues, priority queues, grids.
void VM_DebugWriteDsCounts(IBuffer* packet);
