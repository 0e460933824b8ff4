// Screenshots: the game takes Steam's screenshot key over and hands its own pictures to the
// screenshot library.
#include <string>

#include "Base/Base_Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"
#include "Steam/Steam_Storage.h"
#include "Support/Support_ShownText.h"

namespace {

// The key was pressed since the game last asked; requests arrive only while Steam is initialised.
bool s_requested = false;

}  // namespace

void Steam_RegisterScreenshotCallback()
{
    s_requested = false;
    if (g_Steam.screenshots != nullptr)
        g_Steam.api.SteamAPI_ISteamScreenshots_HookScreenshots(g_Steam.screenshots, true);
}

void Steam_FreeScreenshotCallback()
{
    s_requested = false;
}

void Steam_OnScreenshotRequested(const ScreenshotRequested_t&)
{
    s_requested = true;
}

int32_t Steam_IsScreenshotRequested()
{
    if (!s_requested)
        return 0;
    s_requested = false;
    return 1;
}

double Steam_SendScreenshot(const char* file, int32_t width, int32_t height)
{
    const std::string path = Steam_LocalFilePath(file);
    if (path.empty()) {
        DebugConsole.Output("steam_send_screenshot: failed to find file %s\n", Support_ShownText(file).c_str());
        return -1;
    }
    if (g_Steam.screenshots == nullptr)
        return -1;
    return static_cast<double>(g_Steam.api.SteamAPI_ISteamScreenshots_AddScreenshotToLibrary(
        g_Steam.screenshots, path.c_str(), nullptr, width, height));
}
