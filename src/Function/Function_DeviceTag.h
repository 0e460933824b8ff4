// The device tag of the secure map files: 80 lowercase hexadecimal digits derived from the
// machine's identifier through two SHA-1 digests, so a file is accepted only where it was written.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kDeviceTagLength = 80;

// The tag of an identifier (an empty one counts as "NOT SUPPORTED").
std::string Device_MakeTag(const std::string& identifier);
// The tag of this machine (Platform_GetMachineGuid).
std::string MakeDeviceTag();
// True when the first 80 characters of `stored` (`length` bytes) are this machine's tag exactly.
bool CheckDeviceTag(const char* stored, size_t length);
