// The ds_stack reply byte by byte: slot count, then per slot its size and values from the top, or
// 0xFFFFFFFF for a slot without a stack; every value kind as the debugger reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Services/Debug.h"
#include "Support/Support_DSStack.h"
#include "Value/Value_DebugReply.h"
#include "Value/Code_Value.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Word(uint32_t w)
{
    // Shifting fixes the order as lowest byte first, whatever the byte order of the machine
    // running the test.
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
            static_cast<uint8_t>(w >> 24)};
}

Bytes Double(double d)
{
    uint64_t bits;
    // The bits are copied with memcpy because reading a double through an integer pointer is
    // undefined behaviour in C++.
    memcpy(&bits, &d, 8);
    Bytes out = Word(static_cast<uint32_t>(bits));
    const Bytes high = Word(static_cast<uint32_t>(bits >> 32));
    out.insert(out.end(), high.begin(), high.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Written(const Buffer_Standard& packet)
{
    return Bytes(packet.data, packet.data + packet.used);
}

// The debugger's string writer as a marker: '<', the text, '>'.
class ValueDebugReplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake begins as a copy of the driver that Install answers, so only writeString
        // differs.
        m_fake = *g_DebugDriver.Install(nullptr);
        m_fake.writeString = [](IBuffer* packet, const char* text) {
            const std::string marked = std::string("<") + text + ">";
            packet->WriteBytes(marked.data(), 1, static_cast<int32_t>(marked.size()));
        };
        g_DebugDriver.Install(&m_fake);
    }
    // m_fake goes away with the fixture, so it must not stay installed.
    void TearDown() override { g_DebugDriver.Install(nullptr); }

    DebugDriver m_fake{};
};

TEST_F(ValueDebugReplyTest, EveryValueKind)
{
    ScriptValue int64 = ScriptValue::Real(0);
    int64.kind = VALUE_INT64;
    int64.i64 = -2;
    ScriptValue int32 = ScriptValue::Real(0);
    int32.kind = VALUE_INT32;
    int32.i32 = 7;
    // Each value is a kind word followed by its payload. For -2 the 64 bits go out low word first,
    // as 0xFFFFFFFE and then 0xFFFFFFFF; undefined has no payload at all.
    const struct {
        ScriptValue value;
        Bytes bytes;
    } cases[] = {
        {ScriptValue::Real(2.5), Join({Word(0), Double(2.5)})},
        {int64, Join({Word(3), Word(0xFFFFFFFEu), Word(0xFFFFFFFFu)})},
        {int32, Join({Word(4), Word(7)})},
        {ScriptValue::Undefined(), Word(5)},
    };
    for (const auto& c : cases) {
        Buffer_Standard packet;
        Value_DebugWrite(&packet, &c.value);
        EXPECT_EQ(Written(packet), c.bytes) << c.value.Kind();
    }
    ScriptValue text = ScriptValue::String("hi");
    Buffer_Standard packet;
    Value_DebugWrite(&packet, &text);
    EXPECT_EQ(Written(packet), Join({Word(1), Bytes{'<', 'h', 'i', '>'}}));
    ScriptValue::Free(&text);
}

TEST_F(ValueDebugReplyTest, StacksFromTheTopAndEmptySlots)
{
    CDsIdTable<CDS_Stack> stacks;
    auto filled = std::make_unique<CDS_Stack>();
    auto empty = std::make_unique<CDS_Stack>();
    const ScriptValue one = ScriptValue::Real(1);
    const ScriptValue two = ScriptValue::Real(2);
    filled->Push(&one);
    filled->Push(&two);  // on top
    // The table is handed a bare pointer; the unique_ptr still deletes the stack.
    ASSERT_TRUE(stacks.Store(stacks.NewIndex(), filled.get()));
    const int32_t freed = stacks.NewIndex();
    ASSERT_TRUE(stacks.Store(stacks.NewIndex(), empty.get()));
    // Released only after the second stack has its index. Freed earlier, the slot could be handed
    // out again and there would be no gap in the middle.
    stacks.Release(freed);

    Buffer_Standard packet;
    Value_DebugWriteDsStacks(&packet, stacks);
    // Three slots: the first has size 2 with 2 above 1, the second has no stack, and the third has
    // a stack of size 0, which is written differently from a missing one.
    EXPECT_EQ(Written(packet),
              Join({Word(3), Word(2), Word(0), Double(2), Word(0), Double(1), Word(0xFFFFFFFFu), Word(0)}));
}

}  // namespace
