// The run-time operations that natively compiled game code calls instead of running bytecode:
// builtin and extension calls, with blocks over instances and text helpers. Run-time errors of
// such code go through Error_RuntimeFatal (Code_Error.h). Main thread only.
#pragma once

#include <cstdint>

class CGameInstance;
struct ScriptValue;

// Most arguments a compiled call passes (the argument slots hold as many).
constexpr int32_t VM_COMPILED_MAX_ARGUMENTS = 16;

// Calls builtin `index` with copies of the n arguments (released afterwards) into `result`, which
// the caller set to real 0, and answers `result`. An index without a builtin and more than 16
// arguments are run-time errors; the result is then left as it was.
ScriptValue* VM_CallBuiltin(int32_t index, CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                            ScriptValue** args);
// The same for an extension function by its function id (index + 500000).
void VM_CallExtension(int32_t functionId, int32_t argc, ScriptValue** args, ScriptValue* result);

// A with block of compiled code. Instances are visited in the order of the bytecode's with blocks:
// one instance a: a; two a, b: a, then b; three or more: the last first, then backwards.
struct WithIterator {
    CGameInstance* savedSelf;
    CGameInstance* savedOther;
    CGameInstance** list;  // the instances after the first, in visiting order (owned), or nullptr
    int32_t count;         // entries of `list`
    int32_t cursor;        // the next entry to visit
};

// Starts a block over `target` and answers the number of instances: self (-1, -6) 1, other
// becoming self; other (-2) 1, self and other swapped; all (-3), an object index (its instances
// and those that changed to it during the pass) or an instance id (when active) as many as found,
// the first becoming self and other the old self; a count of 0 leaves self and other unchanged.
// Noone, global, local and other negative codes answer -1. Every Begin is ended by End. While a
// stop request stands (Code_Stop.h) a block visits no instance more: Begin answers 0 and Next
// false, so that every with loop of compiled code ends.
int32_t WithIterator_Begin(WithIterator* it, CGameInstance** self, CGameInstance** other, int32_t target);
// Moves on to the next instance (it becomes self); false when there is none.
bool WithIterator_Next(WithIterator* it, CGameInstance** self);
// Frees the instance list and restores self and other.
void WithIterator_End(WithIterator* it, CGameInstance** self, CGameInstance** other);

// A new copy of the text through the memory manager; nullptr stays nullptr.
char* VM_StrDup(const char* text);
// A new text holding left then right; a null side gives a copy of the other, two nulls give
// nullptr. A result longer than VALUE_TEXT_LIMIT is a run-time error and gives nullptr.
char* VM_StrConcat(const char* left, const char* right);
