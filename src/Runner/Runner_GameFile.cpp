#include "Runner/Runner_GameFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"
#include "Base/IniFile.h"
#include "Runner/Runner_Folders.h"
#include "Base/Base_CommandLineOptions.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Runner/Runner_LoadCode.h"
#include "Runner/Runner_OptionsIni.h"
#include "Run/Run_Hooks.h"
#include "Sound/Sound_Interface.h"
#include "Support/Support_Files.h"
#include "Variable/Variable_RunGlobals.h"

GameDataImage g_GameData;
DebugInfoImage g_DebugInfo;

namespace {

constexpr size_t kImagePadding = 16;
constexpr uint32_t kFormWord = 0x4D524F46;         // "FORM" read little-endian
constexpr uint32_t kFormWordSwapped = 0x464F524D;  // the same letters in the other byte order

GameDataImage s_embedded;
std::unique_ptr<IniFile> s_optionsIni;

// Frees the game data image alone (the debug-information image may already be in use).
void FreeGameImage()
{
    if (g_GameData.data != nullptr && !g_GameData.embedded)
        MEM_FREE(g_GameData.data - kImagePadding);
    g_GameData = GameDataImage{};
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The path under which the game file is read: as found in the game folder, else as found in the
// save folder, else the path as given (so a missing file is reported under the name the user
// gave, not under a save-folder name where it was never looked for by the user).
std::string ResolveGamePath(const char* path)
{
    if (LoadSave_BundleFileExists(path))
        return LoadSave_BundlePath(path);
    if (LoadSave_SaveFileExists(path))
        return LoadSave_SavePath(path);
    return path;
}

void ReadOptionsIni(const char* gamePath)
{
    s_optionsIni.reset();
    const std::string iniPath = Runner_OptionsIniPath(gamePath);
    if (iniPath.empty())
        return;
    DebugConsole.Output("Checking if INIFile %s Exists\n", iniPath.c_str());
    if (!Support_FileExists(iniPath.c_str())) {
        DebugConsole.Output("!!!!No INI File %s\n", iniPath.c_str());
        return;
    }
    auto ini = std::make_unique<IniFile>();
    ini->OpenFile(iniPath.c_str(), false);
    s_optionsIni = std::move(ini);
    // The virtual-button sections are read by the input layer once it exists.
    LoadSave_Prepare();
    Sound_GameLoadHook();
    Runner_ReadOptionsIni(*s_optionsIni);
}

// Forgets the debug-information file, then frees its image.
void FreeDebugInfo()
{
    Runner_ClearDebugInfo();
    MEM_FREE(g_DebugInfo.data);
    g_DebugInfo = DebugInfoImage{};
}

void ReadDebugInfo(const char* gamePath)
{
    FreeDebugInfo();
    const std::string debugPath = Runner_DebugInfoPath(gamePath);
    if (debugPath.empty() || !Support_FileExists(debugPath.c_str()))
        return;
    size_t size = 0;
    void* data = LoadSave_ReadWholeFile(debugPath.c_str(), &size);
    if (data == nullptr)
        return;
    g_DebugInfo.data = static_cast<uint8_t*>(data);
    g_DebugInfo.size = size;
    g_DebugInfo.path = debugPath;
    Runner_LoadDebugInfo(g_DebugInfo.data, g_DebugInfo.size);
}

[[noreturn]] void NoGame()
{
    VCL_ShowMessage("Unable to find game!!");
    Runner_Exit(1);
}

}  // namespace

std::string Runner_OptionsIniPath(const char* gamePath)
{
    const std::string path = gamePath != nullptr ? gamePath : "";
    size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    if (cut == std::string::npos)
        return "";
    return path.substr(0, cut) + "/options.ini";
}

std::string Runner_DebugInfoPath(const char* gamePath)
{
    const std::string path = gamePath != nullptr ? gamePath : "";
    size_t nameStart = 0;
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            nameStart = i;
            break;
        }
    }
    const size_t dot = path.rfind('.');
    // A dot that starts the file name marks a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return "";
    return path.substr(0, dot) + ".zkdebug";
}

IniFile* Runner_OptionsIni()
{
    return s_optionsIni.get();
}

const char* Runner_ChooseGameFile()
{
    // There is no portable file dialog: report that nothing was chosen.
    DebugConsole.Output("No file dialog on this platform: no game file chosen\n");
    return nullptr;
}

bool Runner_ReadGameFile(const char* path)
{
    FreeGameImage();
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > 0x7FFFFFFFu - kImagePadding)
        return false;
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
        return false;
    const size_t size = static_cast<size_t>(st.st_size);
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(size + kImagePadding));
    const bool complete = fread(block + kImagePadding, 1, size, file) == size;
    fclose(file);
    if (!complete) {
        MEM_FREE(block);
        return false;
    }
    g_GameData.data = block + kImagePadding;
    g_GameData.size = size;
    g_GameData.embedded = false;
    return true;
}

void Runner_SetEmbeddedGameData(uint8_t* data, size_t size)
{
    s_embedded.data = data;
    s_embedded.size = data != nullptr ? size : 0;
    s_embedded.embedded = data != nullptr;
}

void Runner_FreeGameData()
{
    FreeGameImage();
    FreeDebugInfo();
}

void RunnerLoadGame()
{
    DebugConsole.Output("RunnerLoadGame: %s\n", g_GameFilePath != nullptr ? g_GameFilePath : "");
    if (s_embedded.data != nullptr) {
        Runner_SetGameFilePath(Win32_GetExecutablePath());
    } else if (g_GameFilePath != nullptr && g_GameFilePath[0] != '\0') {
        Variable_InitWorkingDirectory(g_GameFilePath);
        const std::string resolved = ResolveGamePath(g_GameFilePath);
        DebugConsole.Output("RunnerLoadGame() - %s\n", resolved.c_str());
        Runner_SetGameFilePath(resolved.c_str());
    } else {
        const char* chosen = Runner_ChooseGameFile();
        if (chosen == nullptr)
            NoGame();
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen);
        Runner_SetGameFilePath(chosen);
    }

    ReadOptionsIni(g_GameFilePath);
    ReadDebugInfo(g_GameFilePath);

    DebugConsole.Output("Reading File %s\n", g_GameFilePath);
    if (s_embedded.data != nullptr) {
        FreeGameImage();
        g_GameData = s_embedded;
    } else if (Runner_ReadGameFile(g_GameFilePath)) {
        DebugConsole.Output("Loaded File %s(%d)\n", g_GameFilePath, static_cast<int>(g_GameData.size));
    } else {
        DebugConsole.Output("FAILED to load File %s\n", g_GameFilePath);
    }
    if (g_GameData.data == nullptr)
        NoGame();

    if (g_GameData.size >= 4) {
        uint32_t word;
        memcpy(&word, g_GameData.data, 4);
        if (word == kFormWord || word == kFormWordSwapped)
            DebugConsole.Output("IFF wad found\n");
    }
}
