// The older output packet byte by byte: mark, header size and paused flag as little-endian words,
// then the collected console text through the debugger's string writer, which empties it.
#include "Base/Base_DebugPacketLegacy.h"

#include "Base/Base_DebugOutput.h"
#include "Buffer/Buffer_Standard.h"
#include "Services/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string s_written;

TEST(DebugPacketLegacy, OutputPacketHeaderThenTheCollectedText)
{
    const DebugDriver* standIn = g_DebugDriver.Install(nullptr);
    DebugDriver fake = *standIn;
    fake.writeString = [](IBuffer* packet, const char* text) {
        s_written += text;
        packet->WriteBytes(text, 1, static_cast<int32_t>(std::string(text).size()));
    };
    g_DebugDriver.Install(&fake);
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        s_written.clear();
        Debug_AppendOutput("hello\n");
        Buffer_Standard packet;
        Debug_SendOutputLegacy(&packet, paused);
        const std::vector<uint8_t> expected = {
            0xDE, 0xC0, 0x11, 0xBE, 44,  0,   0,   0,   paused ? uint8_t{1} : uint8_t{0},
            0,    0,    0,    'h',  'e', 'l', 'l', 'o', '\n'};
        ASSERT_EQ(packet.used, static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::vector<uint8_t>(packet.data, packet.data + packet.used), expected);
        EXPECT_EQ(s_written, "hello\n");
        EXPECT_EQ(Debug_TakeOutput(), "");  // the text went with the packet
    }
    g_DebugDriver.Install(nullptr);
}

}  // namespace
