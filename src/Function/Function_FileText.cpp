// Opening and closing the text files of slots 1..31: read whole into memory from a file or a
// string, or written through a C stream in the save folder (a new file into one that replaces the
// old at the close).
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_FileSlotBuiltins.h"
#include "Function/Function_FileSlotTables.h"
#include "Function/Function_Misc.h"
#include "Support/Support_ShownText.h"

namespace {

// The free slot and the name argument of an open, the result -1 set first; nullptr when the count
// is wrong, no slot is free (reported) or the name is no string (the wrong-type line when
// `reportType`).
TextFileSlot* TextOpenSlot(ScriptValue* result, int32_t argc, const ScriptValue* args, bool reportType, int32_t* id,
                           const char** name)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 1))
        return nullptr;
    *id = File_FreeTextSlot();
    if (*id < 0)
        return nullptr;
    *name = Function_TextOf(&args[0]);
    if (*name == nullptr) {
        if (reportType)
            DebugConsole.Output("ERROR!!! :: wrong type for filename\n");
        return nullptr;
    }
    TextFileSlot* slot = File_TextSlot(*id);
    slot->Close();
    return slot;
}

// Opens the slot for writing in the save folder. Appending writes to the file itself (copied from
// the game folder when only that holds it); a new file replaces the old one only at the close.
void OpenTextForWriting(ScriptValue* result, int32_t argc, const ScriptValue* args, bool append)
{
    int32_t id = -1;
    const char* name = nullptr;
    TextFileSlot* slot = TextOpenSlot(result, argc, args, false, &id, &name);
    if (slot == nullptr)
        return;
    const std::string path = File_WritePath(name, append);
    if (path.empty())
        return;
    if (!append)
        DebugConsole.Output("Output file is %s\n", Support_ShownText(path).c_str());
    if (append)
        slot->stream.reset(fopen(path.c_str(), "a+"));
    else
        File_OpenReplacing(path, "w", &slot->stream, &slot->replacement);
    if (slot->stream == nullptr)
        return;
    slot->name = path;
    slot->state = FILE_TEXT_WRITING;
    Function_SetReal(result, id);
}

}  // namespace

void F_FileTextOpenRead(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t id = -1;
    const char* name = nullptr;
    TextFileSlot* slot = TextOpenSlot(result, argc, args, true, &id, &name);
    if (slot == nullptr)
        return;
    const std::string path = File_ReadPath(name);
    if (path.empty()) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", Support_ShownText(name).c_str());
        return;
    }
    slot->reader = File_LoadMemory(path, true);
    if (slot->reader == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", Support_ShownText(path).c_str());
        return;
    }
    slot->name = path;
    slot->state = FILE_TEXT_READING;
    Function_SetReal(result, id);
}

// Reads come from the text's bytes as from a file holding them.
void F_FileTextOpenFromString(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t id = -1;
    const char* text = nullptr;
    TextFileSlot* slot = TextOpenSlot(result, argc, args, true, &id, &text);
    if (slot == nullptr)
        return;
    slot->name = text;
    slot->reader = File_MemoryFromText(slot->name);
    slot->state = FILE_TEXT_READING;
    Function_SetReal(result, id);
}

void F_FileTextOpenWrite(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    OpenTextForWriting(result, argc, args, false);
}

void F_FileTextOpenAppend(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    OpenTextForWriting(result, argc, args, true);
}

// A free slot inside 1..31 is closed already: nothing happens.
void F_FileTextClose(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t id = 0;
    if (!Function_ArgCountIs(argc, 1) || !Function_IntArg(args, 0, &id))
        return;
    if (id < 1 || id >= FILE_SLOT_COUNT) {
        Error_ShowAction("Trying to close unexisting text file.", false);
        return;
    }
    File_TextSlot(id)->Close();
}
