// The writers of the machine's state for the debugger's replies that read the game world: an
// instance's fields and variables, the room's instance list, the call stack of a run and the whole
// paused state. Fields are little-endian, as VM/VM_DebugWrite.h writes them.
#pragma once

#include <cstdint>

class CGameInstance;
class IBuffer;
struct VMContext;

// u32 id, u32 object index, then the instance's motion, image, alarm, path, physics and time-line
// fields (u32 or f32 each; the physics fields zero without a body), then its variable list.
void VM_DebugWriteInstance(IBuffer* packet, CGameInstance* instance);
// u32 count, then (only when asked) u32 id and u32 object index of every active instance of the
// current room; the count stays 0 when not asked.
void VM_DebugWriteInstanceList(IBuffer* packet, bool withInstances);
// u32 argument count and the argument slots in use; u32 number of frames, then per frame from the
// innermost: u64 code address, u32 saved pc, u32 self id, u32 other id, u32 argument count, the
// arguments and the saved locals.
void VM_DebugWriteCallStack(IBuffer* packet, const VMContext* context);
// The running code (u64 address, u32 pc, u32 self id, u32 other id, its locals, the self instance
// and the call stack) or u64 -1 outside code; then the globals, the console text, the data-
// structure counts, the instance list and the pending error text.
void VM_DebugWriteState(IBuffer* packet, bool withInstances);
