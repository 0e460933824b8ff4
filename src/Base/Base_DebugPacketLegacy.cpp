/*
 * Writes a fixed three-word header and then has Debug_WriteOutput add the collected text.
 */
#include "Base/Base_DebugPacketLegacy.h"

#include <cstdint>

#include "Base/Base_DebugOutput.h"
#include "Buffer/Buffer_Interface.h"

namespace {

void WriteWord(IBuffer* packet, uint32_t word)
{
    // Shifting the bytes out fixes their order whatever the host's: 0xBE11C0DE goes out as DE C0
    // 11 BE.
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    packet->WriteBytes(bytes, 1, 4);
}

}  // namespace

void Debug_SendOutputLegacy(IBuffer* packet, bool paused)
{
    WriteWord(packet, kDebugPacketMark);
    WriteWord(packet, kDebugPacketHeaderSize);
    WriteWord(packet, paused ? 1 : 0);
    Debug_WriteOutput(packet);
}
