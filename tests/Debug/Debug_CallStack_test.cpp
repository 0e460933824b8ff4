// The call stack as the debugger reads it, written while a script called with one argument is
// stopped: the running call's arguments, then the caller's frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Buffer/Buffer_Standard.h"
#include "Debug/Debug_VMState.h"
#include "VM/VMCallSupport.h"
#include "VM/VM_Debug.h"

namespace {

Buffer_Standard* s_stackPacket = nullptr;

void WriteStackAtStop(VMContext* ctx)
{
    VM_DebugWriteCallStack(s_stackPacket, ctx);
}

uint32_t StackWord(const Buffer_Standard& packet, int32_t at)
{
    uint32_t word = 0;
    memcpy(&word, packet.data + at, 4);
    return word;
}

class DebugCallStackTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();
        VMTest::SetUp();
    }
    void TearDown() override
    {
        VM_SetStopHandler(nullptr);
        s_stackPacket = nullptr;
        Script_FreeAll();
        VMTest::TearDown();
    }
};

TEST_F(DebugCallStackTest, TheCallersFrameUnderTheRunningCall)
{
    InstallScripts({{"scr_stopped", "break 0\npush.e 1\nconv.i.v\nret.v"}});
    CVMAssembler code;
    code.Add("%s", (PushReal(5) + Call(kScript, 1) + "popz.v").c_str());
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    Buffer_Standard packet;
    s_stackPacket = &packet;
    VM_SetStopHandler(WriteStackAtStop);
    ASSERT_TRUE(VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr)) << ErrorText();
    ASSERT_GT(packet.used, 0);

    // One argument (real 5), one frame: the caller's code, its pc after the call, no self or
    // other, no arguments, no locals.
    EXPECT_EQ(StackWord(packet, 0), 1u);
    EXPECT_EQ(StackWord(packet, 4), static_cast<uint32_t>(VALUE_REAL));
    double five = 0;
    memcpy(&five, packet.data + 8, 8);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(StackWord(packet, 16), 1u);
    uint64_t address = 0;
    memcpy(&address, packet.data + 20, 8);
    EXPECT_EQ(address, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(buffer->data)));
    EXPECT_EQ(StackWord(packet, 28), static_cast<uint32_t>(buffer->size - 4));  // past the call
    EXPECT_EQ(StackWord(packet, 32), 0u);
    EXPECT_EQ(StackWord(packet, 36), 0u);
    EXPECT_EQ(StackWord(packet, 40), 0u);
    EXPECT_EQ(StackWord(packet, 44), 0u);
    EXPECT_EQ(packet.used, 48);
}

}  // namespace
