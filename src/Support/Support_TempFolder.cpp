#include "Support/Support_TempFolder.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct STempFolder {
    std::string path;
    std::string base;
    bool set = false;
    bool made = false;  // only a folder made here is ever deleted
};

STempFolder g_temp;

// The folder's path again, for its removal by a program that ends at once (from a signal handler,
// or a thread while the main thread holds any lock): a fixed buffer that only a claim of the state
// lets anyone write or read.
enum ExitPathState : int { kNoExitPath, kWritingExitPath, kExitPathReady, kRemovingAtExit };
std::atomic<int> g_exitPathState{kNoExitPath};
char g_exitPath[PATH_MAX];

bool ClaimExitPath(int from, int to)
{
    return g_exitPathState.compare_exchange_strong(from, to);
}

// Keeps the path of the folder just made for a removal at exit; one too long for the buffer is
// only removed at shutdown.
void KeepExitPath(const std::string& path)
{
    if (path.size() >= sizeof g_exitPath || !ClaimExitPath(kNoExitPath, kWritingExitPath))
        return;
    memcpy(g_exitPath, path.c_str(), path.size() + 1);
    g_exitPathState.store(kExitPathReady);
}

std::string BaseFolder()
{
    const char* base = getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// The base folder, created when missing, as an absolute canonical path (so a later change of the
// current folder cannot redirect the removal).
bool PrepareBase(std::string& base)
{
    std::vector<char> text(base.begin(), base.end());
    text.push_back('\0');
    if (!Support_ForceDirectories(text.data()))
        return false;
    char* full = realpath(base.c_str(), nullptr);
    if (!full)
        return false;
    base = full;
    free(full);
    return true;
}

char* CopyOrNull(const std::string& text, bool set)
{
    return set ? MEM_STRDUP(text.c_str()) : nullptr;
}

}  // namespace

bool Support_CreateTempFolder()
{
    Support_DeleteTempFolder();
    g_temp.base = BaseFolder();
    g_temp.set = true;
    const bool baseReady = PrepareBase(g_temp.base);
    g_temp.path = g_temp.base + (g_temp.base.back() == '/' ? "" : "/") + "cx_ttt_XXXXXX";
    if (!baseReady)
        return false;
    std::vector<char> name(g_temp.path.begin(), g_temp.path.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return false;
    g_temp.path = name.data();
    g_temp.made = true;
    KeepExitPath(g_temp.path);
    return true;
}

char* Support_GetTempFolder()
{
    return CopyOrNull(g_temp.path, g_temp.set);
}

char* Support_GetTempBaseFolder()
{
    return CopyOrNull(g_temp.base, g_temp.set);
}

void Support_DeleteTempFolder()
{
    if (g_temp.made)
        Support_DeleteFolderTree(g_temp.path.c_str());
    // A removal at exit under way keeps the path it reads; the process ends after it anyway.
    ClaimExitPath(kExitPathReady, kNoExitPath);
    g_temp = STempFolder{};
}

void Support_DeleteTempFolderAtExit()
{
    if (!ClaimExitPath(kExitPathReady, kRemovingAtExit))
        return;
    Support_DeleteLocalFolderTree(g_exitPath);
    g_exitPathState.store(kNoExitPath);
}
