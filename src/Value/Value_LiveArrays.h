// The array records that exist now, so that an array named from outside the process (the
// debugger sends back the address it was shown) is followed only while it is alive.
#pragma once

struct ScriptArray;

void Value_NoteArrayMade(const ScriptArray* record);
void Value_NoteArrayFreed(const ScriptArray* record);
// The live record at that address, nullptr for any other value.
ScriptArray* Value_FindLiveArray(const void* address);
