// The machine's identifier, the source of the device tag of the secure map files.
#pragma once

#include <string>
#include <vector>

// The machine's identifier as text: the first line of /etc/machine-id, else of
// /var/lib/dbus/machine-id, without the white space around it; "NOT SUPPORTED" when neither holds
// one.
std::string Platform_GetMachineGuid();

// Replaces the files read, in order (the standard ones when empty); for tests.
void Platform_SetMachineIdSources(const std::vector<std::string>& paths);
