// url_open's opener: web and mail addresses go to the desktop's opener; nothing else is opened,
// so a script cannot start a program or open a local file through it.
#include "Function/Zuka_Host.h"

#include <strings.h>

#include "Base/Base_Console.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_ShownText.h"

namespace {

constexpr const char* kOpenableSchemes[] = {"http:", "https:", "mailto:"};

}  // namespace

bool Host_UrlIsOpenable(const char* url)
{
    if (url == nullptr)
        return false;
    for (const char* scheme : kOpenableSchemes) {
        if (strncasecmp(url, scheme, std::char_traits<char>::length(scheme)) == 0)
            return true;
    }
    return false;
}

int32_t Platform_OpenURL(const char* url)
{
    if (!Host_UrlIsOpenable(url)) {
        DebugConsole.Output("url_open: refused %s\n", Support_ShownText(url).c_str());
        return 0;
    }
    Graphics::LeaveFullscreenForDialog();
    if (!Host_StartOpener(url))
        DebugConsole.Output("url_open: xdg-open could not be started\n");
    return 0;
}
