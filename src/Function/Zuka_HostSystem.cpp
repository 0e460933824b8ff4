// What the service layer asks of the system: the OS version from the kernel's release and
// whether the network is reachable from the machine's interfaces.
#include "Function/Zuka_Host.h"

#include <charconv>

namespace {

std::vector<HostInterface> (*s_interfaceReader)() = nullptr;

// The decimal number at the start of `text`, which it then skips; false without one.
bool TakeNumber(std::string_view& text, int32_t* number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
    if (error != std::errc() || end == text.data() || *number < 0)
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

}  // namespace

int32_t Host_OsVersionOfRelease(std::string_view release)
{
    int32_t major = 0;
    int32_t minor = 0;
    if (!TakeNumber(release, &major) || release.empty() || release.front() != '.')
        return -1;
    release.remove_prefix(1);
    if (!TakeNumber(release, &minor) || major > 32767 || minor > 65535)
        return -1;
    return major * 65536 + minor;
}

int32_t Platform_GetOsVersion()
{
    return Host_OsVersionOfRelease(Host_KernelRelease());
}

bool Host_AnyInterfaceConnected(const std::vector<HostInterface>& interfaces)
{
    for (const HostInterface& i : interfaces) {
        if (i.up && i.running && !i.loopback && i.inetAddress)
            return true;
    }
    return false;
}

void Host_SetInterfaceReader(std::vector<HostInterface> (*reader)())
{
    s_interfaceReader = reader;
}

bool Platform_IsNetworkConnected()
{
    return Host_AnyInterfaceConnected(s_interfaceReader != nullptr ? s_interfaceReader() : Host_ReadInterfaces());
}
