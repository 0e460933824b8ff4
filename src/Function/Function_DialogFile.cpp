// The file choosers and the two lists of the paths picked in them. The file layer asks the lists
// (FileDialog_IsPickedOpenPath / SavePath) so that a game may read a picked file, or write to a
// picked path, outside its own folders.
#include <strings.h>

#include <optional>
#include <string>
#include <vector>

#include "Dialog/Dialog_InputQuery.h"
#include "Function/Function_Dialog.h"
#include "Function/Function_MediaInterface.h"
#include "Object/Instance_World.h"

namespace {

// Every path picked in an open / save chooser during the run.
std::vector<std::string> s_pickedOpenFiles;
std::vector<std::string> s_pickedSaveFiles;

using FileChooser = std::optional<std::string> (*)(const char* filter, const char* name, const char* folder,
                                                   const char* title);

// Only `argc` string arguments (filter, name[, folder, title]) open the chooser; a picked path goes
// onto `picked` and is the result, which is otherwise "". The input is cleared in every case.
void ChooseFile(ScriptValue* result, int32_t argc, ScriptValue* args, int32_t expected, FileChooser chooser,
                std::vector<std::string>* picked)
{
    std::string path;
    bool strings = argc == expected;
    for (int32_t i = 0; strings && i < expected; ++i)
        strings = Function_TextOf(&args[i]) != nullptr;
    if (strings) {
        const char* folder = expected == 4 ? Function_TextOf(&args[2]) : nullptr;
        const char* title = expected == 4 ? Function_TextOf(&args[3]) : nullptr;
        if (std::optional<std::string> chosen =
                chooser(Function_TextOf(&args[0]), Function_TextOf(&args[1]), folder, title)) {
            path = std::move(*chosen);
            picked->push_back(path);
        }
    }
    Function_SetText(result, path);
    IO_Clear();
}

bool IsPicked(const std::vector<std::string>& picked, const char* path)
{
    if (path == nullptr)
        return false;
    for (const std::string& entry : picked) {
        if (strcasecmp(entry.c_str(), path) == 0)
            return true;
    }
    return false;
}

}  // namespace

void F_GetOpenFilename(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ChooseFile(result, argc, args, 2, Dialog_GetOpenFileName, &s_pickedOpenFiles);
}

void F_GetSaveFilename(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ChooseFile(result, argc, args, 2, Dialog_GetSaveFileName, &s_pickedSaveFiles);
}

void F_GetOpenFilenameExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ChooseFile(result, argc, args, 4, Dialog_GetOpenFileName, &s_pickedOpenFiles);
}

void F_GetSaveFilenameExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ChooseFile(result, argc, args, 4, Dialog_GetSaveFileName, &s_pickedSaveFiles);
}

bool FileDialog_IsPickedOpenPath(const char* path)
{
    return IsPicked(s_pickedOpenFiles, path);
}

bool FileDialog_IsPickedSavePath(const char* path)
{
    return IsPicked(s_pickedSaveFiles, path);
}

void FileDialog_ForgetPicked()
{
    s_pickedOpenFiles.clear();
    s_pickedSaveFiles.clear();
}
