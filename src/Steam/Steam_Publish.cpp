// Workshop publishing: the file (and its preview, when there is one) is shared first; the publish
// is sent once every share succeeded, and abandoned when one failed. One publish at a time.
#include <memory>
#include <string>

#include "Base/Base_Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"
#include "Steam/Steam_Storage.h"
#include "Support/Support_ShownText.h"

namespace {

// Carries one Workshop publish from request to result. Steam_PublishWorkshopFile checks the
// request, copies its texts into s_publish and starts one share for the file and, when a preview
// is named, one for that. Each share result comes back later through OnShared, which counts down
// and, at zero, either calls Publish or gives up. OnPublished reports the outcome and frees the
// slot. Steam_RegisterRemoteStorageCallbacks has to run before the first request, since it creates
// the call object that receives the publish result.
constexpr int kVisibilityPublic = 0;
constexpr int kFileTypeCommunity = 0;

// The texts are owned copies because the publish is sent from a later callback, when the caller's
// pointers may no longer be valid.
struct PublishState {
    bool inProgress = false;
    bool shareFailed = false;
    int32_t sharesPending = 0;
    std::string file;
    std::string preview;
    std::string title;
    std::string description;
};

PublishState s_publish;
CSteamCalls s_publishShares;
std::unique_ptr<CSteamCallResult> s_publishCall;

void OnPublished(const RemoteStoragePublishFileResult_t& result, bool ioFailure)
{
    if (ioFailure || result.m_eResult != kSteamResultOk)
        DebugConsole.Output("Error publishing to workshop - error code %d\n", ioFailure ? 0 : result.m_eResult);
    else
        DebugConsole.Output("workshop publish success\n");
    s_publish.inProgress = false;
}

void Publish()
{
    const SteamFlatApi& api = g_Steam.api;
    const AppId_t appId = g_Steam.utils != nullptr ? api.SteamAPI_ISteamUtils_GetAppID(g_Steam.utils) : 0;
    const SteamAPICall_t handle = api.SteamAPI_ISteamRemoteStorage_PublishWorkshopFile(
        g_Steam.storage, s_publish.file.c_str(), s_publish.preview.c_str(), appId, s_publish.title.c_str(),
        s_publish.description.c_str(), kVisibilityPublic, nullptr, kFileTypeCommunity);
    // One call object is enough: inProgress stays set until OnPublished, so a second publish
    // cannot take it over.
    s_publishCall->Set(handle, [](const void* record, bool ioFailure) {
        OnPublished(*static_cast<const RemoteStoragePublishFileResult_t*>(record), ioFailure);
    });
}

void OnShared(CSteamCallResult* call, const RemoteStorageFileShareResult_t& result, bool ioFailure)
{
    s_publishShares.Forget(call);
    Steam_ShareResultMessage(result, ioFailure, "File share failed: IO Failure\n");
    if (ioFailure || result.m_eResult != kSteamResultOk)
        s_publish.shareFailed = true;
    // With a file and a preview the count goes 2, 1, 0: the first result returns here and the
    // second decides. A failure of either one is remembered in shareFailed until then.
    if (--s_publish.sharesPending > 0)
        return;
    if (s_publish.shareFailed)
        s_publish.inProgress = false;
    else
        Publish();
}

void Share(const std::string& name)
{
    CSteamCallResult* call = s_publishShares.New(kSteamFileShareResult, sizeof(RemoteStorageFileShareResult_t));
    call->Set(g_Steam.api.SteamAPI_ISteamRemoteStorage_FileShare(g_Steam.storage, name.c_str()),
              [call](const void* record, bool ioFailure) {
                  OnShared(call, *static_cast<const RemoteStorageFileShareResult_t*>(record), ioFailure);
              });
    ++s_publish.sharesPending;
}

}  // namespace

void Steam_RegisterRemoteStorageCallbacks()
{
    s_publish = PublishState{};
    s_publishCall =
        std::make_unique<CSteamCallResult>(kSteamPublishFileResult, sizeof(RemoteStoragePublishFileResult_t));
}

void Steam_FreeRemoteStorage()
{
    s_publishCall.reset();
    s_publishShares.Clear();
    Steam_FreeFileShare();
    s_publish = PublishState{};
}

int32_t Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description)
{
    // Tested before anything is written to s_publish, so a refused request leaves the running one
    // untouched.
    if (s_publish.inProgress) {
        DebugConsole.Output("Workshop publish already in progress...\n");
        return 0;
    }
    if (!Steam_StorageUsable() || s_publishCall == nullptr)
        return 0;
    for (const char* name : {file, preview}) {
        // The comparison is of pointers and tells which argument is being checked: the file must
        // exist even when its name is empty, while an empty preview name means no preview.
        if ((name == file || name[0] != '\0') && !Steam_FileExists(name)) {
            DebugConsole.Output("Write file \"%s\" to remote storage first\n", Support_ShownText(name).c_str());
            return 0;
        }
    }
    if (Steam_IsUserLoggedOn() == 0) {
        DebugConsole.Output("Workshop publish error - user must be logged on\n");
        return 0;
    }
    DebugConsole.Output("workshop publish - uploading to cloud...\n");
    // The counters are reset before the first Share, which increments sharesPending.
    s_publish.inProgress = true;
    s_publish.shareFailed = false;
    s_publish.sharesPending = 0;
    s_publish.file = file;
    s_publish.preview = preview;
    s_publish.title = title;
    s_publish.description = description;
    Share(file);
    if (preview[0] != '\0')
        Share(preview);
    // 1 means the shares were requested; the outcome appears only on the console.
    return 1;
}
