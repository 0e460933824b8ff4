// Code units: every piece of script code the engine runs (an event, a creation code, a script, a
// timeline moment, an extension function written in script, a watch expression) is one CCode,
// made either from source text (compiled on demand) or from a code id of the game data file
// (bound to its bytecode, or in the natively built game to a compiled function). Also the list
// of units made from code ids, the code table of room and instance creation codes, and the entry
// points that run a unit. Main thread only.
#pragma once

#include <cstdint>

#include "VM/Code_VMBuffer.h"
#include "VM/VM_UnitView.h"
#include "Value/Code_Value.h"

class CGameInstance;
struct CodeNode;  // a statement-tree node; the parser's

enum CodeKind : int32_t {
    CODE_KIND_PROGRAM = 1,
    CODE_KIND_EXPRESSION = 2,
    CODE_KIND_CONSTANT = 3,  // an expression whose value was known after compiling
};

// Natively built game: the compiled function of a code id. Events run `function`; scripts run
// `script` with their arguments (the 16 argument slots) and answer the result they were given.
using CompiledCodeFunction = void (*)(CGameInstance* self, CGameInstance* other);
using CompiledScriptFunction = ScriptValue* (*)(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                        ScriptValue** args);
struct CompiledCodeEntry {
    const char* name;
    CompiledCodeFunction function;
    CompiledScriptFunction script;
};

// The compiled-code table of the natively built game (scripts, then object events), indexed by
// code id. Installing one (non-null) makes every unit from a code id bind to it; the runner has
// none.
void Code_SetCompiledTable(const CompiledCodeEntry* table, int32_t count);
bool Code_HasCompiledTable();
// The entry of a code id, or nullptr.
const CompiledCodeEntry* Code_GetCompiledEntry(int32_t codeId);

class CCode {
public:
    // A unit over source text (not copied; nullptr is an empty unit), not yet compiled.
    CCode(const char* text, bool isExpression);
    // A unit bound to code id `codeId`: its compiled entry, or its bytecode, name, line table and
    // source from the loaded files. An id without an entry gives an empty unit (the empty text,
    // no bytecode) that runs as nothing. Ids of 0 and more are listed.
    CCode(int32_t codeId, bool isExpression);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    // Compiles a unit from text under `name` (white space in it becomes "_"). A unit that is
    // already compiled is the compile error "Internal Error: Recompiling compiled code.".
    bool Compile(const char* name);
    // Stores a copy of `name` with every white-space character replaced by "_" (nullptr clears).
    void SetName(const char* name);

    CCode* next = nullptr;  // the list of units made from code ids
    CCode* prev = nullptr;  // its back link, so that a unit leaves the list at once
    int32_t kind = CODE_KIND_PROGRAM;
    uint8_t compiled = 0;
    const char* source = nullptr;  // not owned
    CodeNode* tree = nullptr;      // the compiled statement tree
    ScriptValue constant;          // the value of a constant unit; real 0 otherwise
    VMBuffer* bytecode = nullptr;
    VMBuffer* lineInfo = nullptr;
    const char* sourceCopy = nullptr;  // the text error reports and the debugger show
    const char* name = nullptr;
    int32_t codeId = -1;
    const CompiledCodeEntry* compiledEntry = nullptr;
    uint8_t fromText = 1;
    // Which of the texts above belong to the unit (duplicates made by compiling) rather than to
    // a loaded file or the creator.
    bool ownsName = false;
    bool ownsSourceCopy = false;
    // Set once the run has reported that the unit holds no code to run.
    bool reportedEmpty = false;
    // What a run's context and its call frames hold of the unit while it runs (VM_UnitOf keeps it
    // up to date with the fields above).
    mutable VMUnitView unitView;

private:
    void BindToFiles();
};

// The list of units made from code ids, most recent first.
CCode* Code_ListHead();
int32_t Code_ListCount();

// The code table of room and instance creation codes. With bytecode or compiled code, `idOrText`
// is a code id (-1 stores an empty entry); otherwise an offset of the source text in the game
// data (0: a unit without text; an offset that names no text is refused with a console line and
// also gives a unit without text). Answers the new entry's index.
int32_t Code_CreateCode(int32_t idOrText, bool isExpression);
// The unit at an index of the code table; nullptr for an empty entry or an index outside it.
CCode* Code_GetCode(int32_t index);
int32_t Code_CodeCount();
// Destroys every unit of the code table and frees it.
void Code_FreeCodeTable();

// Runs a unit for (self, other) into `result`. With the virtual machine a run answers true;
// errors inside it are reported by the machine. With the tree interpreter ("-oldexec") false
// means the recorded error text describes the failure.
bool Code_Execute(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result);
// Code_Execute, reporting a failure as a non-fatal run-time error.
bool Code_ExecuteReportError(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result);
// Code_Execute; on failure the result becomes the string "ERROR".
bool Code_ExecuteOrErrorText(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result);
