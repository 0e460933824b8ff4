// Remote storage: files in Steam's cloud under the game's names, copies of local files, and
// sharing a stored file.
#include <algorithm>
#include <string>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"
#include "Steam/Steam_Storage.h"
#include "Support/Support_ShownText.h"

namespace {

// Every platform bit: the file syncs everywhere.
constexpr int kAllPlatforms = -1;
// Largest file read back; the library's own limit is below it.
constexpr int32_t kLargestRead = 128 * 1024 * 1024;

// Holds the shares started by Steam_FileShare. The shares of a Workshop publish are kept in a
// separate list.
CSteamCalls s_shareCalls;

}  // namespace

// True once the interface was taken; it says nothing about whether the user or the app has the
// cloud switched on.
bool Steam_StorageUsable()
{
    return g_Steam.storage != nullptr;
}

std::string Steam_LocalFilePath(const char* name)
{
    // The save folder is asked first, so a file there hides one of the same name in the game
    // folder.
    if (LoadSave_SaveFileExists(name))
        return LoadSave_SavePath(name);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_BundlePath(name);
    return std::string();
}

// Only the console line is handled here; the callers differ in the IO text they pass and do their
// own bookkeeping.
void Steam_ShareResultMessage(const RemoteStorageFileShareResult_t& result, bool ioFailure, const char* ioText)
{
    if (ioFailure)
        DebugConsole.Output("%s", ioText);
    else if (result.m_eResult != kSteamResultOk)
        DebugConsole.Output("File share failed with error: %d\n", result.m_eResult);
    else
        DebugConsole.Output("File share success\n");
}

int32_t Steam_IsCloudEnabledForApp()
{
    // The && stops at a missing interface, so the library is never called with a null one. The
    // bool becomes 0 or 1.
    return Steam_StorageUsable() && g_Steam.api.SteamAPI_ISteamRemoteStorage_IsCloudEnabledForApp(g_Steam.storage);
}

int32_t Steam_IsCloudEnabledForAccount()
{
    return Steam_StorageUsable() && g_Steam.api.SteamAPI_ISteamRemoteStorage_IsCloudEnabledForAccount(g_Steam.storage);
}

int32_t Steam_FilePersisted(const char* name)
{
    return Steam_StorageUsable() && g_Steam.api.SteamAPI_ISteamRemoteStorage_FilePersisted(g_Steam.storage, name);
}

namespace {

// The total (first) and available byte counts; 0 and 0 when the library does not answer.
std::pair<uint64_t, uint64_t> Quota()
{
    uint64_t total = 0;
    uint64_t available = 0;
    // When the query fails, whatever it left in the two variables is discarded in favour of zeros.
    if (!Steam_StorageUsable() ||
        !g_Steam.api.SteamAPI_ISteamRemoteStorage_GetQuota(g_Steam.storage, &total, &available))
        return {0, 0};
    return {total, available};
}

}  // namespace

double Steam_GetQuotaTotal()
{
    return static_cast<double>(Quota().first);
}

double Steam_GetQuotaFree()
{
    return static_cast<double>(Quota().second);
}

int32_t Steam_FileWrite(const char* name, const char* data, size_t length, int32_t size)
{
    if (!Steam_StorageUsable())
        return 0;
    // Limits the requested size to the data at hand: with length 10, a size of 50 writes 10 bytes,
    // 4 writes 4 and -5 writes 0. The inner minimum keeps the result within int32_t.
    const int32_t bytes = static_cast<int32_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(std::min<size_t>(length, INT32_MAX))));
    const SteamFlatApi& api = g_Steam.api;
    api.SteamAPI_ISteamRemoteStorage_FileForget(g_Steam.storage, name);
    if (!api.SteamAPI_ISteamRemoteStorage_FileWrite(g_Steam.storage, name, data, bytes))
        return 0;
    // Comes after the write, when the file is sure to exist. Its result does not change the return
    // value.
    api.SteamAPI_ISteamRemoteStorage_SetSyncPlatforms(g_Steam.storage, name, kAllPlatforms);
    return 1;
}

int32_t Steam_FileWriteFile(const char* remoteName, const char* localName)
{
    const std::string path = Steam_LocalFilePath(localName);
    if (path.empty()) {
        DebugConsole.Output("Failed to find local file %s\n", Support_ShownText(localName).c_str());
        return 0;
    }
    size_t size = 0;
    void* bytes = LoadSave_ReadWholeFile(path.c_str(), &size);
    if (bytes == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", Support_ShownText(path).c_str());
        return 0;
    }
    // The cap comes before the cast: a size of 3000000000 would otherwise turn negative and be
    // clamped to an empty write.
    const int32_t written =
        Steam_FileWrite(remoteName, static_cast<const char*>(bytes), size, static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)));
    // The buffer belongs to this function and is released whether or not the write succeeded.
    MEM_FREE(bytes);
    return written;
}

bool Steam_FileRead(const char* name, std::string* out)
{
    // Cleared first, so every failure leaves the caller with an empty string rather than old
    // contents.
    out->clear();
    if (!Steam_StorageUsable())
        return false;
    const SteamFlatApi& api = g_Steam.api;
    if (!api.SteamAPI_ISteamRemoteStorage_FileExists(g_Steam.storage, name)) {
        DebugConsole.Output("File read failed: file does not exist\n");
        return false;
    }
    const int32_t size = api.SteamAPI_ISteamRemoteStorage_GetFileSize(g_Steam.storage, name);
    // An existing but empty file is a success with an empty result, unlike a missing one.
    if (size <= 0)
        return true;
    // Tested before the allocation below, which takes the size as the library reports it.
    if (size > kLargestRead) {
        DebugConsole.Output("File read failed: %d bytes are too many\n", size);
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read counts as a failure; the bytes stay in the local string and never reach the
    // caller.
    if (api.SteamAPI_ISteamRemoteStorage_FileRead(g_Steam.storage, name, bytes.data(), size) != size)
        return false;
    *out = std::move(bytes);
    return true;
}

int32_t Steam_FileDelete(const char* name)
{
    return Steam_StorageUsable() && g_Steam.api.SteamAPI_ISteamRemoteStorage_FileDelete(g_Steam.storage, name);
}

int32_t Steam_FileExists(const char* name)
{
    return Steam_StorageUsable() && g_Steam.api.SteamAPI_ISteamRemoteStorage_FileExists(g_Steam.storage, name);
}

int32_t Steam_FileSize(const char* name)
{
    // Gives 0 without the interface, the same as for an empty file.
    return Steam_StorageUsable() ? g_Steam.api.SteamAPI_ISteamRemoteStorage_GetFileSize(g_Steam.storage, name) : 0;
}

int32_t Steam_FileShare(const char* name)
{
    if (Steam_IsUserLoggedOn() == 0) {
        DebugConsole.Output("File share failed: must be logged on\n");
        return 0;
    }
    // This also covers missing storage, for which Steam_FileExists returns 0, so the interface
    // needs no test of its own before the share.
    if (!Steam_FileExists(name)) {
        DebugConsole.Output("File share failed: \"%s\" does not exist, must write first\n",
                            Support_ShownText(name).c_str());
        return 0;
    }
    DebugConsole.Output("Uploading %s to cloud...\n", Support_ShownText(name).c_str());
    // Each share gets its own call object, so several can wait at once.
    CSteamCallResult* call = s_shareCalls.New(kSteamFileShareResult, sizeof(RemoteStorageFileShareResult_t));
    call->Set(g_Steam.api.SteamAPI_ISteamRemoteStorage_FileShare(g_Steam.storage, name),
              [call](const void* record, bool ioFailure) {
                  Steam_ShareResultMessage(*static_cast<const RemoteStorageFileShareResult_t*>(record), ioFailure,
                                           "File share failed : IO Failure\n");
                  // Done last, after the record has been reported, to take the finished call off
                  // the list.
                  s_shareCalls.Forget(call);
              });
    // The share was requested; success or failure is reported on the console when the result
    // arrives.
    return 1;
}

// Reached from Steam_FreeRemoteStorage, before the API is shut down.
void Steam_FreeFileShare()
{
    s_shareCalls.Clear();
}
