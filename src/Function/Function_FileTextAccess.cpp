// Reading and writing the text files of slots 1..31. Reads work on the bytes in memory; a line
// ends at LF or CR LF alike (a lone CR ends what read_string takes too). One read answers at most
// the longest text a value holds; the rest of a longer line comes with the next read. Writes go
// to the stream, "\n" as the line end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_FileSlotBuiltins.h"
#include "Function/Function_FileSlotTables.h"
#include "Function/Function_Misc.h"

namespace {

// The slot of argument 0 when it is in `state`, else nullptr after `error`.
TextFileSlot* TextSlotIn(int32_t argc, const ScriptValue* args, int32_t expected, int32_t state, const char* error)
{
    int32_t id = 0;
    if (!Function_ArgCountIs(argc, expected) || !Function_IntArg(args, 0, &id))
        return nullptr;
    TextFileSlot* slot = id >= 1 ? File_TextSlot(id) : nullptr;
    if (slot == nullptr || slot->state != state) {
        Error_ShowAction(error, false);
        return nullptr;
    }
    return slot;
}

LoadSaveFile* TextReaderArg(int32_t argc, const ScriptValue* args)
{
    TextFileSlot* slot = TextSlotIn(argc, args, 1, FILE_TEXT_READING, "File is not opened for reading.");
    return slot != nullptr ? slot->reader.get() : nullptr;
}

FILE* TextWriterArg(int32_t argc, const ScriptValue* args, int32_t expected)
{
    TextFileSlot* slot = TextSlotIn(argc, args, expected, FILE_TEXT_WRITING, "File not opened for writing.");
    return slot != nullptr ? slot->stream.get() : nullptr;
}

void WriteText(FILE* stream, const char* text)
{
    if (fputs(text, stream) == EOF)
        DebugConsole.Output("Error writing text file\n");
}

// The bytes from the position up to the line end, moving past them; with `throughLineEnd` up to
// and including the next LF, else up to the next CR or LF, left unread.
std::string ReadTextLine(LoadSaveFile* reader, bool throughLineEnd)
{
    CLoadSaveContents& contents = reader->contents;
    const uint8_t* begin = contents.Data() + std::min(contents.Position(), contents.Size());
    const uint8_t* end = contents.Data() + contents.Size();
    const uint8_t* stop = throughLineEnd ? std::find(begin, end, '\n')
                                         : std::find_if(begin, end, [](uint8_t c) { return c == '\r' || c == '\n'; });
    if (throughLineEnd && stop != end)
        ++stop;
    std::string line(std::min(static_cast<size_t>(stop - begin), VALUE_TEXT_LIMIT), '\0');
    contents.ReadBytes(line.data(), 1, line.size());
    return line;
}

}  // namespace

void F_FileTextEof(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (LoadSaveFile* reader = TextReaderArg(argc, args))
        Function_SetFlag(result, LoadSave_feof(reader));
}

void F_FileTextEoln(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (LoadSaveFile* reader = TextReaderArg(argc, args))
        Function_SetFlag(result, LoadSave_eoln(reader));
}

// Up to the line end, which stays unread.
void F_FileTextReadString(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (LoadSaveFile* reader = TextReaderArg(argc, args))
        Function_SetText(result, ReadTextLine(reader, false));
}

void F_FileTextReadReal(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    LoadSaveFile* reader = TextReaderArg(argc, args);
    double value = 0;
    if (reader != nullptr && LoadSave_ReadReal(reader, &value) > 0)
        Function_SetReal(result, value);
}

// Up to and including the next LF (with a CR before it), or to the end.
void F_FileTextReadln(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (LoadSaveFile* reader = TextReaderArg(argc, args))
        Function_SetText(result, ReadTextLine(reader, true));
}

// A text that is no string writes nothing.
void F_FileTextWriteString(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    FILE* stream = TextWriterArg(argc, args, 2);
    const char* text = stream != nullptr ? Function_TextOf(&args[1]) : nullptr;
    if (text != nullptr)
        WriteText(stream, text);
}

// The number as "%g" and a blank.
void F_FileTextWriteReal(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    FILE* stream = TextWriterArg(argc, args, 2);
    double x = 0;
    if (stream == nullptr || !File_RealArg(args, 1, &x))
        return;
    if (fprintf(stream, "%g ", x) < 0)
        DebugConsole.Output("Error writing text file\n");
}

void F_FileTextWriteln(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (FILE* stream = TextWriterArg(argc, args, 1))
        WriteText(stream, "\n");
}
