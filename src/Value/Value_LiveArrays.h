// The array records that exist now, so that an array named from outside the process (the
// debugger sends back the address it was shown) is followed only while it is alive. Records are
// noted only while tracking is on (the debugger's server switches it on before any game code runs),
// so a run without a debugger pays one test per array made or freed.
#pragma once

struct ScriptArray;

void Value_TrackLiveArrays(bool on);
void Value_NoteArrayMade(const ScriptArray* record);
void Value_NoteArrayFreed(const ScriptArray* record);
// The live record at that address, nullptr for any other value (and for every value while tracking
// is off).
ScriptArray* Value_FindLiveArray(const void* address);
