#include "Runner/Runner_GameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"
#include "Base/IniFile.h"
#include "Code/Code_Compiled.h"
#include "Runner/Runner_Container.h"
#include "Runner/Runner_Folders.h"
#include "Runner/Runner_ImageReader.h"
#include "Base/Base_CommandLineOptions.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Runner/Runner_LoadCode.h"
#include "Runner/Runner_OptionsIni.h"
#include "Run/Run_Host.h"
#include "Sound/Sound_Interface.h"
#include "Support/Support_Files.h"
#include "Support/Support_ShownText.h"
#include "Variable_World/Variable_RunGlobals.h"

GameDataImage g_GameData;
DebugInfoImage g_DebugInfo;

namespace {

constexpr size_t kImagePadding = 16;
// The largest game data image: with its padding it stays within the loader's 32-bit offsets.
constexpr size_t kMaxImageSize = 0x7FFFFFFFu - kImagePadding;
constexpr uint32_t kFormWord = 0x4D524F46;         // "FORM" read little-endian
constexpr uint32_t kFormWordSwapped = 0x464F524D;  // the same letters in the other byte order

std::unique_ptr<IniFile> s_optionsIni;

// A file descriptor closed when it goes out of scope (-1: none).
struct ClosingDescriptor {
    explicit ClosingDescriptor(int descriptor) : fd(descriptor) {}
    ClosingDescriptor(const ClosingDescriptor&) = delete;
    ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;
    ~ClosingDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    const int fd;
};

// What a file that is no plain file is, for a refusal.
const char* FileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a fifo";
    if (S_ISSOCK(mode))
        return "a socket";
    return "another kind of file";
}

// Frees the game data image alone (the debug-information image may already be in use).
void FreeGameImage()
{
    if (g_GameData.data != nullptr)
        MEM_FREE(g_GameData.data - kImagePadding);
    g_GameData = GameDataImage{};
}

// A cleared block for an image of `size` bytes, with the padding before it; nullptr for a size
// the loader's 32-bit offsets cannot address.
uint8_t* NewImageBlock(size_t size)
{
    if (size == 0 || size > kMaxImageSize)
        return nullptr;
    return static_cast<uint8_t*>(MEM_ALLOC_CLEAR(size + kImagePadding));
}

// The game data file built into the installed program; nullptr when there is none.
const CompiledProgram* EmbeddingProgram()
{
    const CompiledProgram* program = Code_GetCompiledProgram();
    return program != nullptr && program->embeddedData != nullptr && program->embeddedSize > 0 ? program : nullptr;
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
    const std::string shown = Support_ShownText(iniPath);
    DebugConsole.Output("Checking if INIFile %s Exists\n", shown.c_str());
    if (!Support_FileExists(iniPath.c_str())) {
        DebugConsole.Output("!!!!No INI File %s\n", shown.c_str());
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

bool EndsWithJson(const std::string& path)
{
    std::string end = path.size() >= 5 ? path.substr(path.size() - 5) : std::string();
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".json";
}

[[noreturn]] void NoGame()
{
    Runner_ShowReadFailure();
    VCL_ShowMessage("Unable to find game!!");
    Run_HostExit(1);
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

void Runner_HintPacking(const char* path)
{
    const std::string given = path != nullptr ? path : "";
    std::string folder;
    const char* what = nullptr;
    if (Support_DirectoryExists(given.c_str())) {
        folder = given;
        what = "a folder";
    } else if (EndsWithJson(given)) {
        const size_t cut = given.find_last_of("/\\");
        folder = cut == std::string::npos ? std::string(".") : given.substr(0, cut);
        what = "a game folder's description";
    }
    if (what != nullptr)
        DebugConsole.Output("%s is %s, not a data file: pack the game folder into a data file first with packgame "
                            "(packgame %s -o game.win) and run that\n",
                            Support_ShownText(given).c_str(), what, Support_ShownText(folder).c_str());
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
    // The reason of this file alone: a damaged debug-information file read before it is no cause.
    Runner_ClearReadFailure();
    CImageReader refusal(nullptr, 0);
    if (path == nullptr || path[0] == '\0')
        return refusal.Fail("no game file was named");
    const std::string shown = Support_ShownText(path);
    // Opened without waiting, so that a fifo cannot hold the start until a writer comes; its kind
    // and size are known before a byte is read, so a device or a huge file is never read.
    const ClosingDescriptor file{open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || fstat(file.fd, &st) != 0)
        return refusal.Fail("%s cannot be read: %s", shown.c_str(), std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refusal.Fail("%s is not a plain file but %s", shown.c_str(), FileKind(st.st_mode));
    if (st.st_size == 0)
        return refusal.Fail("the file is empty");
    if (static_cast<uint64_t>(st.st_size) > kMaxImageSize)
        return refusal.Fail("the file is %llu bytes, more than the %zu bytes a data file can hold",
                            static_cast<unsigned long long>(st.st_size), kMaxImageSize);
    const size_t size = static_cast<size_t>(st.st_size);
    uint8_t* block = NewImageBlock(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file.fd, block + kImagePadding + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = errno;
            MEM_FREE(block);
            if (got < 0)
                return refusal.Fail("%s cannot be read: %s", shown.c_str(), std::strerror(error));
            return refusal.Fail("the file ended after %zu of its %zu bytes", done, size);
        }
        done += static_cast<size_t>(got);
    }
    g_GameData.data = block + kImagePadding;
    g_GameData.size = size;
    g_GameData.embedded = false;
    return true;
}

bool Runner_CopyEmbeddedGameData()
{
    const CompiledProgram* program = EmbeddingProgram();
    uint8_t* block = program != nullptr ? NewImageBlock(program->embeddedSize) : nullptr;
    if (block == nullptr) {
        FreeGameImage();
        return false;
    }
    // The new block is taken before the old one goes, so every load works on a block of its own.
    memcpy(block + kImagePadding, program->embeddedData, program->embeddedSize);
    FreeGameImage();
    g_GameData.data = block + kImagePadding;
    g_GameData.size = program->embeddedSize;
    g_GameData.embedded = true;
    return true;
}

RunnerCodeForm Runner_ImageCodeForm(uint8_t* data, size_t size)
{
    if (data == nullptr)
        return RUNNER_CODE_UNKNOWN;
    CImageReader reader(data, size);
    std::vector<ContainerChunk> chunks;
    if (!Container_Read(reader, &chunks))
        return RUNNER_CODE_UNKNOWN;
    for (const ContainerChunk& chunk : chunks) {
        if (chunk.id == ChunkId("CODE"))
            return chunk.size > 0 ? RUNNER_CODE_BYTECODE : RUNNER_CODE_IDS;
    }
    return RUNNER_CODE_SOURCE;
}

void Runner_FreeGameData()
{
    FreeGameImage();
    FreeDebugInfo();
}

void RunnerLoadGame()
{
    DebugConsole.Output("RunnerLoadGame: %s\n", Support_ShownText(g_GameFilePath).c_str());
    // A program with its game inside reads a file only when one was named; the program's own path
    // is what an earlier load of its game left as the game path.
    const bool fromProgram = EmbeddingProgram() != nullptr &&
                             (g_GameFilePath == nullptr || g_GameFilePath[0] == '\0' ||
                              strcmp(g_GameFilePath, Win32_GetExecutablePath()) == 0);
    if (fromProgram) {
        Runner_SetGameFilePath(Win32_GetExecutablePath());
    } else if (g_GameFilePath != nullptr && g_GameFilePath[0] != '\0') {
        Variable_InitWorkingDirectory(g_GameFilePath);
        const std::string resolved = ResolveGamePath(g_GameFilePath);
        DebugConsole.Output("RunnerLoadGame() - %s\n", Support_ShownText(resolved).c_str());
        Runner_SetGameFilePath(resolved.c_str());
    } else {
        const char* chosen = Runner_ChooseGameFile();
        if (chosen == nullptr)
            NoGame();
        DebugConsole.Output("RunnerLoadGame() - %s\n", Support_ShownText(chosen).c_str());
        Runner_SetGameFilePath(chosen);
    }

    ReadOptionsIni(g_GameFilePath);
    ReadDebugInfo(g_GameFilePath);

    DebugConsole.Output("Reading File %s\n", Support_ShownText(g_GameFilePath).c_str());
    if (fromProgram) {
        // The loader patches the image in place: every load works on a fresh copy of the bytes.
        if (Runner_CopyEmbeddedGameData())
            DebugConsole.Output("Copied the game data of the program (%d)\n", static_cast<int>(g_GameData.size));
    } else if (Runner_ReadGameFile(g_GameFilePath)) {
        DebugConsole.Output("Loaded File %s(%d)\n", Support_ShownText(g_GameFilePath).c_str(),
                            static_cast<int>(g_GameData.size));
    } else {
        DebugConsole.Output("FAILED to load File %s\n", Support_ShownText(g_GameFilePath).c_str());
        Runner_HintPacking(g_GameFilePath);
    }
    if (g_GameData.data == nullptr)
        NoGame();
    // Compiled code binds the code ids of the file to the program's own functions: bytecode in it
    // would run as something else, and source text would not run at all. (Which ids the file
    // binds to what is checked once it is loaded.) The runner's own check of the file is its
    // header pass, which names any damage once.
    const RunnerCodeForm form = fromProgram || Code_GetCompiledProgram() == nullptr
                                    ? RUNNER_CODE_UNKNOWN
                                    : Runner_ImageCodeForm(g_GameData.data, g_GameData.size);
    if (form == RUNNER_CODE_BYTECODE || form == RUNNER_CODE_SOURCE) {
        DebugConsole.Output("%s holds %s: this program runs only its own compiled code\n",
                            Support_ShownText(g_GameFilePath).c_str(),
                            form == RUNNER_CODE_BYTECODE ? "bytecode" : "source code");
        FreeGameImage();
        Run_HostExit(1);
    }

    if (g_GameData.size >= 4) {
        uint32_t word;
        memcpy(&word, g_GameData.data, 4);
        if (word == kFormWord || word == kFormWordSwapped)
            DebugConsole.Output("IFF wad found\n");
    }
}
