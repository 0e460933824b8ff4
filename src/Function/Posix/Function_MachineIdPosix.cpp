// The machine's identifier on Linux: the systemd machine id, else the D-Bus one.
#include "Function/Function_MachineId.h"

#include <fstream>

#include "Base/Base_Utils.h"

namespace {

std::vector<std::string>& MachineIdSources()
{
    static std::vector<std::string> sources;
    return sources;
}

// The first line of the file without the white space around it; "" when there is none.
std::string FirstLineTrimmed(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return "";
    StringHolder trimmed;
    return VCL_Trim(trimmed, line.c_str());
}

}  // namespace

std::string Platform_GetMachineGuid()
{
    static const std::vector<std::string> kStandard = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    const std::vector<std::string>& sources = MachineIdSources().empty() ? kStandard : MachineIdSources();
    for (const std::string& path : sources) {
        std::string id = FirstLineTrimmed(path);
        if (!id.empty())
            return id;
    }
    return "NOT SUPPORTED";
}

void Platform_SetMachineIdSources(const std::vector<std::string>& paths)
{
    MachineIdSources() = paths;
}
