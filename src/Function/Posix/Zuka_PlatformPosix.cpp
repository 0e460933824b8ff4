// The POSIX calls of the host services: the main thread's nice value, the kernel release, the
// network interfaces and starting the desktop's opener.
#include "Function/Zuka_Host.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

#include "Support/Posix/Support_ProcessPosix.h"

namespace {

// Linux keeps a nice value per thread: PRIO_PROCESS with the thread's id sets only that thread.
id_t ThreadId()
{
    return static_cast<id_t>(syscall(SYS_gettid));
}

// Owns the list getifaddrs made.
class CInterfaceList {
public:
    CInterfaceList()
    {
        if (getifaddrs(&m_list) != 0)
            m_list = nullptr;
    }
    ~CInterfaceList()
    {
        if (m_list != nullptr)
            freeifaddrs(m_list);
    }
    CInterfaceList(const CInterfaceList&) = delete;
    CInterfaceList& operator=(const CInterfaceList&) = delete;

    const ifaddrs* First() const { return m_list; }

private:
    ifaddrs* m_list = nullptr;
};

}  // namespace

void Host_SetThreadNice(int nice)
{
    setpriority(PRIO_PROCESS, ThreadId(), nice);  // a refusal leaves the priority as it was
}

int Host_ThreadNice()
{
    return getpriority(PRIO_PROCESS, ThreadId());
}

std::string Host_KernelRelease()
{
    utsname names{};
    if (uname(&names) != 0)
        return "";
    return std::string(names.release, strnlen(names.release, sizeof(names.release)));
}

// One entry per address: an interface with two addresses is looked at twice, which the test
// does not mind.
std::vector<HostInterface> Host_ReadInterfaces()
{
    std::vector<HostInterface> interfaces;
    CInterfaceList list;
    for (const ifaddrs* entry = list.First(); entry != nullptr; entry = entry->ifa_next) {
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        HostInterface i;
        i.up = (entry->ifa_flags & IFF_UP) != 0;
        i.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        i.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        i.inetAddress = family == AF_INET || family == AF_INET6;
        interfaces.push_back(i);
    }
    return interfaces;
}

bool Host_StartOpener(const char* url)
{
    pid_t pid = 0;
    if (url == nullptr || !Support_SpawnProcess({"xdg-open", url}, nullptr, &pid))
        return false;
    Support_ReapProcessLater(pid);
    return true;
}
