// The device tag: the identifier with a three-digit code inserted at a position the identifier
// picks, digested; the code digested alone; the two digests interleaved eight digits at a time.
#include "Function/Function_DeviceTag.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Function/Function_MachineId.h"
#include "Support/Support_SHA1.h"

namespace {

// The constants every build that must accept the same saved maps shares: the index of the
// character that picks the insertion position, and the masks of the character found there (odd
// and even positions). Changing one makes every saved map unreadable.
constexpr size_t kTagSelectorIndex = 5;
constexpr uint8_t kTagOddMask = 0x5A;
constexpr uint8_t kTagEvenMask = 0xA7;

// The digest of `length` bytes.
SHA1_Context Digest(const char* bytes, size_t length)
{
    SHA1_Context context;
    SHA1_Init(&context);
    SHA1_Update(&context, bytes, length);
    SHA1_Final(&context);
    return context;
}

}  // namespace

std::string Device_MakeTag(const std::string& identifier)
{
    const std::string id = identifier.empty() ? std::string("NOT SUPPORTED") : identifier;
    const size_t length = id.size();
    const auto selector = static_cast<uint8_t>(id[kTagSelectorIndex % length]);
    const size_t position = selector % length;
    const auto found = static_cast<uint8_t>(id[position]);
    const int combined = found ^ (position % 2 != 0 ? kTagOddMask : kTagEvenMask);
    char code[4];
    std::snprintf(code, sizeof code, "%03d", combined);  // 0 .. 255: always three digits
    const std::string joined = id.substr(0, position) + code + id.substr(position);
    // Both digests take the terminating zero too.
    const SHA1_Context first = Digest(joined.c_str(), joined.size() + 1);
    const SHA1_Context second = Digest(code, sizeof code);
    char tag[kDeviceTagLength + 1];
    for (int i = 0; i < 5; ++i)
        std::snprintf(tag + 16 * i, sizeof tag - 16 * i, "%08x%08x", first.state[i], second.state[i]);
    return std::string(tag, kDeviceTagLength);
}

std::string MakeDeviceTag()
{
    return Device_MakeTag(Platform_GetMachineGuid());
}

bool CheckDeviceTag(const char* stored, size_t length)
{
    if (stored == nullptr || length < kDeviceTagLength)
        return false;
    return std::memcmp(stored, MakeDeviceTag().data(), kDeviceTagLength) == 0;
}
