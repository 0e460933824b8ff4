// Debugger replies of the natively built game that read the machine's values: a value as the
// debugger reads it, and the ds_stack reply.
#pragma once

#include "Support/Support_DSIdTable.h"

class CDS_Stack;
class IBuffer;
struct ScriptValue;

// The kind word (u32), then a real as f64, a text through the debugger's string writer, a 64-bit
// integer as u64, a 32-bit integer as s32, an array or pointer as its u64 address; nothing more
// for any other kind. Little-endian.
void Value_DebugWrite(IBuffer* packet, const ScriptValue* value);
// The number of slots of the stack table (u32), then per slot its item count (u32) and its values
// from the top, or 0xFFFFFFFF for a slot that holds no stack.
void Value_DebugWriteDsStacks(IBuffer* packet, const CDsIdTable<CDS_Stack>& stacks);
