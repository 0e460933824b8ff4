// The binary-file builtins: bytes read and written through slots 1..31. Mode 0 reads the file
// whole into memory; modes 1 and 2 write through a C stream, always in the save folder: mode 1
// (and a rewrite) into a file that replaces the old one at the close, mode 2 in the file itself.
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_FileSlotBuiltins.h"
#include "Function/Function_FileSlotTables.h"
#include "Function/Function_Misc.h"
#include "Support/Support_ShownText.h"

namespace {

// Opens the slot's file in `mode`; false when it could not be opened.
bool OpenBinarySlot(BinaryFileSlot& slot, const char* name, int32_t mode)
{
    slot.name = name;
    if (mode == FILE_BIN_READ) {
        slot.path = File_ReadPath(name);
        slot.memory = File_LoadMemory(slot.path, false);
        slot.mode = FILE_BIN_READ;
        return slot.memory != nullptr;
    }
    // Mode 2 works on the save folder's copy of a file that only the game folder holds.
    slot.path = File_WritePath(name, mode != FILE_BIN_WRITE);
    if (slot.path.empty())
        return false;
    if (mode == FILE_BIN_WRITE) {
        // The file stays as it was until the close puts the new one in its place.
        File_OpenReplacing(slot.path, "wb", &slot.stream, &slot.replacement);
        slot.mode = FILE_BIN_WRITE;
    } else {
        slot.stream.reset(fopen(slot.path.c_str(), "r+b"));
        if (slot.stream == nullptr)
            slot.stream.reset(fopen(slot.path.c_str(), "w+b"));
        slot.mode = FILE_BIN_READ_WRITE;
    }
    return slot.stream != nullptr;
}

// The open slot named by argument 0, or nullptr after `error` (the id's type error instead when
// it is no number).
BinaryFileSlot* OpenBinaryArg(const ScriptValue* args, const char* error)
{
    int32_t id = 0;
    if (!Function_IntArg(args, 0, &id))
        return nullptr;
    BinaryFileSlot* slot = File_BinarySlot(id);
    if (slot == nullptr || !slot->inUse) {
        Error_ShowAction(error, false);
        return nullptr;
    }
    return slot;
}

BinaryFileSlot* BinaryArgForAccess(int32_t argc, const ScriptValue* args, int32_t expected)
{
    return Function_ArgCountIs(argc, expected) ? OpenBinaryArg(args, "File is not opened.") : nullptr;
}

int64_t BinaryPosition(const BinaryFileSlot& slot)
{
    return slot.memory != nullptr ? LoadSave_ftell(slot.memory.get()) : ftell(slot.stream.get());
}

}  // namespace

void F_FileBinOpen(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    int32_t mode = 0;
    if (!Function_ArgCountIs(argc, 2) || !Function_IntArg(args, 1, &mode))
        return;
    const int32_t id = File_FreeBinarySlot();
    if (id < 0)
        return;
    BinaryFileSlot& slot = *File_BinarySlot(id);
    slot.Close();
    const char* name = Function_TextOf(&args[0]);
    if (name == nullptr || !OpenBinarySlot(slot, name, mode)) {
        DebugConsole.Output("Error opening binary file %s\n", Support_ShownText(name).c_str());
        slot.Close();
        return;
    }
    slot.inUse = true;
    Function_SetReal(result, id);
}

// Starts the file anew, empty, open for writing at position 0. It is always the save folder's
// file of the name, whichever folder the slot read from; one that cannot be made frees the slot.
// What a mode 1 slot wrote before is dropped, and the file on disk stays as it was until the close.
void F_FileBinRewrite(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    BinaryFileSlot* slot = OpenBinaryArg(args, "Trying to rewrite unopened file.");
    if (slot == nullptr)
        return;
    slot->replacement.reset();
    File_CloseStream(slot->stream, slot->path);
    slot->memory.reset();
    slot->path = File_WritePath(slot->name.c_str(), false);
    if (!slot->path.empty())
        File_OpenReplacing(slot->path, "wb", &slot->stream, &slot->replacement);
    if (slot->stream == nullptr) {
        DebugConsole.Output("Error opening binary file %s\n", Support_ShownText(slot->name).c_str());
        slot->Close();
        return;
    }
    slot->mode = FILE_BIN_WRITE;
    slot->last = FileDirection::None;
}

void F_FileBinClose(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    if (BinaryFileSlot* slot = OpenBinaryArg(args, "Trying to close unopened file."))
        slot->Close();
}

void F_FileBinSeek(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    BinaryFileSlot* slot = BinaryArgForAccess(argc, args, 2);
    int32_t position = 0;
    if (slot == nullptr || !Function_IntArg(args, 1, &position))
        return;
    if (slot->memory != nullptr) {
        LoadSave_fseek(slot->memory.get(), position, 0);
        return;
    }
    // A position before the start is refused by the C library and leaves the position.
    if (fseek(slot->stream.get(), position, SEEK_SET) == 0)
        slot->last = FileDirection::None;
}

void F_FileBinSize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    BinaryFileSlot* slot = BinaryArgForAccess(argc, args, 1);
    if (slot == nullptr)
        return;
    if (slot->memory != nullptr) {
        Function_SetReal(result, static_cast<double>(slot->memory->contents.Size()));
        return;
    }
    FILE* stream = slot->stream.get();
    const long position = ftell(stream);
    fseek(stream, 0, SEEK_END);
    Function_SetReal(result, static_cast<double>(ftell(stream)));
    fseek(stream, position, SEEK_SET);
    slot->last = FileDirection::None;
}

void F_FileBinPosition(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (const BinaryFileSlot* slot = BinaryArgForAccess(argc, args, 1))
        Function_SetReal(result, static_cast<double>(BinaryPosition(*slot)));
}

void F_FileBinReadByte(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    BinaryFileSlot* slot = BinaryArgForAccess(argc, args, 1);
    if (slot == nullptr)
        return;
    int byte = -1;
    if (slot->memory != nullptr) {
        if (!LoadSave_feof(slot->memory.get()))
            byte = LoadSave_fgetc(slot->memory.get());
    } else if (slot->mode == FILE_BIN_READ_WRITE) {
        File_TurnStream(slot->stream.get(), &slot->last, FileDirection::Read);
        byte = fgetc(slot->stream.get());
    }
    if (byte < 0) {
        Error_ShowAction("Error reading byte.", false);
        return;
    }
    Function_SetReal(result, byte);
}

// The low 8 bits of the rounded value; a slot opened for reading takes nothing.
void F_FileBinWriteByte(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    BinaryFileSlot* slot = BinaryArgForAccess(argc, args, 2);
    int32_t value = 0;
    if (slot == nullptr || !Function_IntArg(args, 1, &value) || slot->stream == nullptr)
        return;
    File_TurnStream(slot->stream.get(), &slot->last, FileDirection::Write);
    if (fputc(value & 0xFF, slot->stream.get()) == EOF)
        DebugConsole.Output("Error writing file %s\n", Support_ShownText(slot->path).c_str());
}
