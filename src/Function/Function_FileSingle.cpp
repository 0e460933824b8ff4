// The single file of file_open_read and its companions: text slot 0, one C stream open for
// reading (a file of the save folder, else of the game folder) or for writing (in the save
// folder). Opening closes the file open before.
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_FileSlotBuiltins.h"
#include "Function/Function_FileSlotTables.h"
#include "Support/Support_ShownText.h"

namespace {

// Longest text one read of the single file answers; the rest stays for the next read.
constexpr size_t kSingleReadLimit = 1024;

TextFileSlot& SingleFile()
{
    return *File_TextSlot(0);
}

// Closes the single file and answers the name argument (nullptr when it is no string).
const char* ReopenSingle(int32_t argc, const ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return nullptr;
    SingleFile().Close();
    return Function_TextOf(&args[0]);
}

// With `replacing` the file is made anew and replaces the old one only when it is closed;
// otherwise the stream works on the file itself (reading, appending).
void OpenSingle(const std::string& path, const char* mode, int32_t state, bool replacing = false)
{
    if (path.empty())
        return;
    TextFileSlot& file = SingleFile();
    if (replacing)
        File_OpenReplacing(path, mode, &file.stream, &file.replacement);
    else
        file.stream.reset(fopen(path.c_str(), mode));
    if (file.stream == nullptr)
        return;
    file.name = path;
    file.state = state;
}

void OpenSingleForWriting(int32_t argc, const ScriptValue* args, bool append)
{
    if (const char* name = ReopenSingle(argc, args))
        OpenSingle(File_WritePath(name, append), append ? "a+" : "w", FILE_TEXT_WRITING, !append);
}

// The stream open in `state`, else nullptr after `error`.
FILE* SingleIn(int32_t argc, int32_t expected, int32_t state, const char* error)
{
    if (!Function_ArgCountIs(argc, expected))
        return nullptr;
    TextFileSlot& file = SingleFile();
    if (file.state != state) {
        Error_ShowAction(error, false);
        return nullptr;
    }
    return file.stream.get();
}

FILE* SingleReader(int32_t argc, const char* error = "File not opened for reading.")
{
    return SingleIn(argc, 0, FILE_TEXT_READING, error);
}

FILE* SingleWriter(int32_t argc, int32_t expected)
{
    return SingleIn(argc, expected, FILE_TEXT_WRITING, "File not opened for writing.");
}

void WriteSingle(FILE* stream, const char* text)
{
    if (fputs(text, stream) == EOF)
        DebugConsole.Output("Error writing file %s\n", Support_ShownText(SingleFile().name).c_str());
}

// At most kSingleReadLimit bytes up to the line end. Kept, the line end is the LF and what
// stands before it; not kept, it is LF, CR LF or a lone CR, read past.
std::string ReadSingleLine(FILE* stream, bool keepLineEnd)
{
    std::string line;
    while (line.size() < kSingleReadLimit) {
        const int c = fgetc(stream);
        if (c == EOF)
            break;
        if (keepLineEnd) {
            line += static_cast<char>(c);
            if (c == '\n')
                break;
            continue;
        }
        if (c == '\r') {
            const int next = fgetc(stream);
            if (next != '\n' && next != EOF)
                ungetc(next, stream);
        }
        if (c == '\r' || c == '\n')
            break;
        line += static_cast<char>(c);
    }
    return line;
}

}  // namespace

// A name that is no plain file in either folder leaves no file open.
void F_FileOpenRead(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (const char* name = ReopenSingle(argc, args))
        OpenSingle(File_ReadPath(name), "r", FILE_TEXT_READING);
}

void F_FileOpenWrite(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    OpenSingleForWriting(argc, args, false);
}

// A file only the game folder holds is copied into the save folder first and appended to there.
void F_FileOpenAppend(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    OpenSingleForWriting(argc, args, true);
}

void F_FileClose(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        SingleFile().Close();
}

// The stream's end flag: set once a read has met the end.
void F_FileEof(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (FILE* stream = SingleReader(argc, "File is not opened for reading."))
        Function_SetFlag(result, feof(stream) != 0);
}

// Up to the line end (LF, CR LF or a lone CR), which is read past and not kept.
void F_FileReadString(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (FILE* stream = SingleReader(argc))
        Function_SetText(result, ReadSingleLine(stream, false));
}

void F_FileReadReal(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    FILE* stream = SingleReader(argc);
    double value = 0;
    if (stream != nullptr && fscanf(stream, "%lf", &value) == 1)
        Function_SetReal(result, value);
}

// Up to and including the next LF, or to the end.
void F_FileReadln(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (FILE* stream = SingleReader(argc))
        Function_SetText(result, ReadSingleLine(stream, true));
}

void F_FileWriteString(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    FILE* stream = SingleWriter(argc, 1);
    const char* text = stream != nullptr ? Function_TextOf(&args[0]) : nullptr;
    if (text != nullptr)
        WriteSingle(stream, text);
}

// The number as "%10.4f".
void F_FileWriteReal(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    FILE* stream = SingleWriter(argc, 1);
    double x = 0;
    if (stream == nullptr || !File_RealArg(args, 0, &x))
        return;
    char text[400];  // "%10.4f" of the largest double is 316 characters
    snprintf(text, sizeof text, "%10.4f", x);
    WriteSingle(stream, text);
}

void F_FileWriteln(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (FILE* stream = SingleWriter(argc, 0))
        WriteSingle(stream, "\n");
}
