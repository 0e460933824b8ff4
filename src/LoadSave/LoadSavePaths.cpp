// Resolution of the names games give into paths in the game folder and the save folder.
#include "LoadSave/LoadSavePaths.h"

#include <cstring>
#include <string>
#include <string_view>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSaveWriteTemps.h"
#include "LoadSave/LoadSave_Host.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"
#include "Support/Support_ShownText.h"

namespace {

LoadSave_FolderSource s_saveSource = nullptr;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A folder text as the folders module gives it (may be relative, may end with a separator),
// normalised; "" when it is missing or cannot be made absolute.
std::string NormaliseFolder(const char* folder)
{
    if (folder == nullptr || folder[0] == '\0')
        return "";
    if (IsSeparator(folder[0]))
        return LoadSavePath_Normalise("/", folder);
    const std::string current = LoadSavePath_CurrentFolder();
    return current.empty() ? std::string() : LoadSavePath_Normalise(current, folder);
}

std::string AsArea(const std::string& folder)
{
    return folder == "/" ? folder : folder + "/";
}

// The full path of a name as the game means it: relative names count from the current folder,
// or from the game folder when the current folder cannot be read. "" when neither is known.
std::string FullPath(const char* name, const std::string& current, const std::string& game)
{
    if (IsSeparator(name[0]))
        return LoadSavePath_Normalise("/", name);
    const std::string& base = current.empty() ? game : current;
    return base.empty() ? std::string() : LoadSavePath_Normalise(base, name);
}

bool CopyOut(char* out, size_t size, const std::string& path, const char* name)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    if (path.empty())
        return false;
    if (path.size() >= size) {
        DebugConsole.Output("Error! path for '%s' is longer than %zu characters\n", Support_ShownText(name).c_str(),
                            size - 1);
        return false;
    }
    memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string LoadSavePath_Normalise(std::string_view base, std::string_view name)
{
    std::string joined;
    if (name.empty() || !IsSeparator(name[0])) {
        joined.assign(base);
        joined += '/';
    }
    joined += name;

    std::string out;
    size_t i = 0;
    while (i < joined.size()) {
        while (i < joined.size() && IsSeparator(joined[i]))
            ++i;
        size_t end = i;
        while (end < joined.size() && !IsSeparator(joined[end]))
            ++end;
        const std::string_view part(joined.data() + i, end - i);
        if (part == "..") {
            const size_t cut = out.rfind('/');
            out.resize(cut == std::string::npos ? 0 : cut);
        } else if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        i = end;
    }
    return out.empty() ? std::string("/") : out;
}

bool LoadSavePath_IsWithin(std::string_view path, std::string_view folder)
{
    if (folder.empty())
        return false;
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string LoadSavePath_Rebase(std::string_view path, std::string_view folder, std::string_view area)
{
    std::string_view rest = path.substr(folder == "/" ? 0 : folder.size());
    while (!rest.empty() && rest[0] == '/')
        rest.remove_prefix(1);
    std::string out(area);
    out += rest;
    return out;
}

std::string LoadSavePath_CurrentFolder()
{
    char* current = Support_GetWorkingDirectory();
    const std::string folder = current[0] == '/' ? LoadSavePath_Normalise("/", current) : std::string();
    MEM_FREE(current);
    return folder;
}

std::string LoadSavePath_GameFolder()
{
    return NormaliseFolder(g_LoadSaveHost->gameFolder());
}

std::string LoadSavePath_SaveFolder()
{
    return NormaliseFolder(s_saveSource != nullptr ? s_saveSource() : g_LoadSaveHost->saveFolder());
}

void LoadSave_SetSaveDirectorySource(LoadSave_FolderSource source)
{
    s_saveSource = source;
}

std::string LoadSave_BundlePath(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return "";
    const std::string current = LoadSavePath_CurrentFolder();
    const std::string game = LoadSavePath_GameFolder();
    const std::string full = FullPath(name, current, game);
    if (full.empty())
        return "";
    // The working-directory text is the game folder itself, so one test covers both.
    if (LoadSavePath_IsWithin(full, game))
        return full;
    if (!game.empty() && LoadSavePath_IsWithin(full, current))
        return LoadSavePath_Rebase(full, current, AsArea(game));
    if (g_LoadSaveHost->isPickedOpenPath(full.c_str()))
        return full;
    return "";
}

std::string LoadSave_SavePath(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return "";
    const std::string save = LoadSavePath_SaveFolder();
    if (save.empty())
        return "";
    const std::string current = LoadSavePath_CurrentFolder();
    const std::string game = LoadSavePath_GameFolder();
    const std::string full = FullPath(name, current, game);
    if (full.empty())
        return "";
    const bool picked = g_LoadSaveHost->isPickedSavePath(full.c_str());

    // A path already inside the save folder stays as it is, even when the current folder holds
    // the save folder; the other folders map onto the save folder.
    std::string out;
    bool redirected = true;
    if (LoadSavePath_IsWithin(full, save))
        out = full;
    else if (LoadSavePath_IsWithin(full, current))
        out = LoadSavePath_Rebase(full, current, AsArea(save));
    else if (LoadSavePath_IsWithin(full, game))
        out = LoadSavePath_Rebase(full, game, AsArea(save));
    else if (picked) {
        out = full;
        redirected = false;
    } else {
        DebugConsole.Output("Error! not allowing save with filename '%s'\n", Support_ShownText(full).c_str());
        return "";
    }
    // Whole-file writes go through temporary files of such names, and a later write into the
    // folder removes those whose writer is gone: a game's own file named so would go with them.
    // The line names the path the name would have had.
    if (LoadSave_IsWriteTempName(out.c_str() + out.rfind('/') + 1)) {
        DebugConsole.Output("Error! not allowing save with filename '%s': the runner's temporary files are named so\n",
                            Support_ShownText(out).c_str());
        return "";
    }
    if (picked && redirected)
        DebugConsole.Output("Warning! Save location - redirected to: '%s'\n", Support_ShownText(out).c_str());
    return out;
}

bool LoadSave_GetBundlePath(char* out, size_t size, const char* name)
{
    return CopyOut(out, size, LoadSave_BundlePath(name), name);
}

bool LoadSave_GetSavePath(char* out, size_t size, const char* name)
{
    return CopyOut(out, size, LoadSave_SavePath(name), name);
}
