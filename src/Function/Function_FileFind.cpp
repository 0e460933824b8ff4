// The file search (one per program: a list of names and a position) and the file attributes.
#include "Function/Function_FileSearch.h"
#include "Function/Function_FileSystemBuiltins.h"

#include <string>

#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSavePaths.h"

namespace {

// A search gathers its names up front: F_FileFindFirst drops the earlier search, fills s_found and
// answers the first name, F_FileFindNext steps s_position along the list, and F_FileFindClose
// empties it. These three statics are the whole state, so a search begun inside another discards
// the outer one. An empty string tells the script that no name is left.
CFileFindList s_found;
size_t s_position = 0;
bool s_searching = false;

void EndSearch()
{
    s_found.Clear();
    s_position = 0;
    s_searching = false;
}

// A resolved mask, or "" when it names its folder itself (whose parent is no place to look).
std::string PatternWithin(std::string pattern, const std::string& folder)
{
    return pattern == folder ? std::string() : pattern;
}

}  // namespace

void F_FileFindFirst(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    // Comes before the mask and attributes are checked, so a call that fails on them still leaves
    // no old names for F_FileFindNext.
    EndSearch();
    const char* mask = Arg_GetString(&args[0], 1);
    if (mask != nullptr && !Function_IsNumber(&args[1])) {
        Function_Real(args, 1);  // the type report
    } else if (mask != nullptr) {
        const int32_t attributes = Function_TruncInt32(Function_Real(args, 1));
        File_FindFiles(s_found, PatternWithin(LoadSave_SavePath(mask), LoadSavePath_SaveFolder()),
                       PatternWithin(LoadSave_BundlePath(mask), LoadSavePath_GameFolder()), attributes);
        s_searching = s_found.Count() > 0;
    }
    Function_SetText(result, s_searching ? s_found.At(0) : std::string());
}

void F_FileFindNext(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (!Function_ArgCountIs(argc, 0))
        return;
    // Stops at the count: with two names the position goes 0, 1, 2 and stays there, so further
    // calls keep answering "".
    if (s_searching && s_position < s_found.Count())
        ++s_position;
    Function_SetText(result, s_searching && s_position < s_found.Count() ? s_found.At(s_position) : std::string());
}

void F_FileFindClose(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        EndSearch();
}

void F_FileAttributes(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* name = Function_TextOf(&args[0]);
    if (name == nullptr)
        return;
    const std::string save = LoadSave_SavePath(name);
    const std::string bundle = LoadSave_BundlePath(name);
    for (const std::string* path : {&save, &bundle}) {
        const int32_t bits = File_GetAttributes(*path, path == &save);
        // Zero bits alone may belong to a plain existing file, so existence decides whether the
        // save folder's entry hides the game folder's.
        if (bits != 0 || File_EntryExists(*path)) {
            Function_SetReal(result, bits);
            return;
        }
    }
}
