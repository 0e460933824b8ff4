/*
 * Builds, names, compiles and destroys code units. A unit from text starts uncompiled and goes
 * through Compile, while a unit from a code id is bound to loaded data in its constructor and
 * counts as compiled at once. Names and texts may be borrowed or duplicated, and the owns flags
 * decide what the destructor frees.
 */
#include "Code/Code_Main.h"

#include <cctype>

#include "Code/Code_Compiler.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Code/Code_UnitList.h"
#include "Base/Base_CommandLineOptions.h"
#include "Platform/MemoryManager.h"
#include "VM/VM_CodeUnits.h"

namespace {

constexpr const char* kEmptyText = "";

}  // namespace

// Leaves fromText at 1 and codeId at -1, so the destructor does not touch the list of units.
CCode::CCode(const char* text, bool isExpression)
    : kind(isExpression ? CODE_KIND_EXPRESSION : CODE_KIND_PROGRAM), source(text), constant(ScriptValue::Real(0))
{
}

CCode::CCode(int32_t id, bool isExpression)
    : kind(isExpression ? CODE_KIND_EXPRESSION : CODE_KIND_PROGRAM), compiled(1), constant(ScriptValue::Real(0)),
      codeId(id), fromText(0)
{
    BindToFiles();
    // Borrowed, not duplicated: ownsSourceCopy stays false, so the destructor leaves this text
    // alone.
    sourceCopy = source;
    if (codeId >= 0)
        Code_ListLink(this);
}

void CCode::BindToFiles()
{
    // Set before any early return, so a unit without an entry still has a non-null source.
    source = kEmptyText;
    if (Code_HasCompiledTable()) {
        // A compiled table takes precedence over the data file: no bytecode or line table is
        // bound, and an id outside the table leaves both entry and name null.
        compiledEntry = Code_GetCompiledEntry(codeId);
        name = compiledEntry != nullptr ? compiledEntry->name : nullptr;
        return;
    }
    CodeEntryView view;
    if (!Code_GetEntry(codeId, &view))
        return;
    name = view.name;
    source = view.source;
    if (view.bytecodeSize > 0)
        bytecode = new VMBuffer(view.bytecode, view.bytecodeSize, false);
    VM_RegisterCodeUnit(bytecode);
    if (view.lineTable != nullptr)
        lineInfo = new VMBuffer(view.lineTable, view.lineTableSize, false);
}

CCode::~CCode()
{
    if (!fromText && codeId >= 0)
        Code_ListUnlink(this);
    Code_FreeTree(tree);
    ScriptValue::Free(&constant);
    delete bytecode;
    delete lineInfo;
    if (ownsName)
        MEM_FREE(const_cast<char*>(name));
    if (ownsSourceCopy)
        MEM_FREE(const_cast<char*>(sourceCopy));
}

// The old copy is freed before the new one is made, so the text passed in must not be the unit's
// own copied name. "my event" is stored as "my_event".
void CCode::SetName(const char* text)
{
    if (ownsName)
        MEM_FREE(const_cast<char*>(name));
    name = nullptr;
    ownsName = false;
    if (text == nullptr)
        return;
    char* copy = MEM_STRDUP(text);
    for (char* c = copy; *c != '\0'; ++c) {
        if (std::isspace(static_cast<unsigned char>(*c)))
            *c = '_';
    }
    name = copy;
    ownsName = true;
}

bool CCode::Compile(const char* unitName)
{
    // The name is replaced before the check below, so even a refused unit carries the new one.
    SetName(unitName);
    if (compiled) {
        Error_CompileError(source, kind, 0, "Internal Error: Recompiling compiled code.");
        return false;
    }
    // On failure compiled stays 0, so a later call is not refused as a recompile.
    if (!Code_CompileUnit(this))
        return false;
    compiled = 1;
    if (g_Options.useBytecode) {
        // The virtual machine shows this text in error reports and the debugger; the source
        // itself belongs to the unit's creator.
        if (ownsSourceCopy)
            MEM_FREE(const_cast<char*>(sourceCopy));
        sourceCopy = MEM_STRDUP(source != nullptr ? source : kEmptyText);
        ownsSourceCopy = true;
    }
    return true;
}
