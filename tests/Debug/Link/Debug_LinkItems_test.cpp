// Replies of many items against what one reply and one turn of the link may take: the items that
// would take the reply past what the link sends in one reply, or that come after the turn is spent,
// are left out and the count says how many came; the link serves on, and a request for what fits is
// answered whole.
#include "Debug/Link/DebugLinkTestSupport.h"

#include <thread>

#include "Code/Code_Main.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "VM/VM_DebugData.h"

namespace {

class DebugLinkItemsTest : public DebugLinkFixture<NetworkWorldTest> {
protected:
    // Runs the statements in the test's instance.
    void Run(const char* source)
    {
        CCode code(source, false);
        ASSERT_TRUE(code.Compile("items"));
        ScriptValue ignored = ScriptValue::Real(0);
        EXPECT_TRUE(Code_Execute(m_instance, m_instance, &code, &ignored));
        ScriptValue::Free(&ignored);
    }
};

// Sends the request and reads its count of items (megabytes may come: they are given time).
uint32_t AskItems(DebugPeer* debugger, uint32_t command, const Bytes& item, uint32_t asked, CReplyReader* reply)
{
    Bytes payload = Words({asked});
    for (uint32_t i = 0; i < asked; ++i)
        payload.insert(payload.end(), item.begin(), item.end());
    debugger->Send(PayloadRequest(command, payload));
    *reply = debugger->Reply(command, 60000);
    return reply->U32();
}

TEST_F(DebugLinkItemsTest, InstancesPastWhatOneReplySendsAreLeftOut)
{
    DebugPeer debugger;
    Attach(&debugger);
    Run("big = \"ab\";\nrepeat (19) big += big;");  // a record of about 1 MB
    const auto id = static_cast<uint32_t>(m_instance->i_id);
    for (const uint32_t asked : {4u, 40u}) {
        CReplyReader reply{Bytes()};
        const uint32_t count = AskItems(&debugger, DEBUG_INSTANCES, Words({id}), asked, &reply);
        if (asked == 4)
            EXPECT_EQ(count, 4u);
        else
            EXPECT_TRUE(count >= 12 && count <= 16) << count;  // 16 MiB less a little
        ASSERT_GT(count, 0u);
        const size_t each = reply.Left() / count;
        EXPECT_EQ(reply.Left(), each * count);
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(reply.U32(), id) << i;
            reply.Raw(each - 4);
        }
    }
    debugger.Send(PlainRequest(DEBUG_STATUS, 7));
    CReplyReader status = debugger.Reply(DEBUG_STATUS);
    status.U32();
    EXPECT_EQ(status.U32(), 7u);
}

// Each window of a map far from its start walks the map that far: those asked after the turn's
// 2 s are left out, and the next request, alone in its turn, is answered whole.
TEST_F(DebugLinkItemsTest, WindowsAfterTheTurnIsSpentAreLeftOut)
{
    DebugPeer debugger;
    Attach(&debugger);
    constexpr int32_t kEntries = 200000;
    auto* entries = new CDS_Map(CDS_Map::kDefaultBuckets);
    for (int32_t i = 0; i < kEntries; ++i) {
        const ScriptValue key = ScriptValue::Real(i);
        entries->Add(&key, &key);
    }
    const int32_t id = Ds_MapNewIndex();
    ASSERT_TRUE(Ds_MapStore(id, entries));
    const auto map = static_cast<uint32_t>(id);
    struct Case {
        int32_t start;
        uint32_t asked;
        bool whole;
        int32_t window;
    } cases[] = {{kEntries - 10, 1000, false, 10}, {0, 3, true, kDebugWindowLength}};
    for (const Case& c : cases) {
        CReplyReader reply{Bytes()};
        const uint32_t count = AskItems(&debugger, DEBUG_DATA_STRUCTURES,
                                        Words({1, map, static_cast<uint32_t>(c.start)}), c.asked, &reply);
        if (c.whole)
            EXPECT_EQ(count, c.asked);
        else
            EXPECT_TRUE(count > 0 && count < c.asked) << count;
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(reply.U32(), 1u);
            EXPECT_EQ(reply.U32(), map);
            EXPECT_EQ(reply.U32(), static_cast<uint32_t>(c.start));
            EXPECT_EQ(reply.U32(), static_cast<uint32_t>(kEntries));
            EXPECT_EQ(reply.U32(), static_cast<uint32_t>(c.window));
            reply.Raw(static_cast<size_t>(c.window) * 2 * 12);  // keys and values, reals
        }
        EXPECT_EQ(reply.Left(), 0u);
    }
    delete Ds_MapRelease(id);
}

// Watches that cannot run answer with their reasons after the values: a request of so many that
// the reasons alone would take the reply past what the link sends in one reply is answered with
// those that fit, whole, and the link serves on.
TEST_F(DebugLinkItemsTest, WatchesWhoseReasonsWouldPassOneReplyAreLeftOut)
{
    DebugPeer debugger;
    Attach(&debugger);
    constexpr uint32_t kAsked = 210000;  // 6.9 MB asked, 17.9 MB of answers
    const Bytes noCode = Join({Words({7}), WireString("expr"), Words({0, 0, 0, 0, 0})});
    Bytes payload = Words({kAsked});
    for (uint32_t i = 0; i < kAsked; ++i)
        payload.insert(payload.end(), noCode.begin(), noCode.end());
    // Megabytes: sent while the link reads them.
    std::thread sender([&debugger, request = PayloadRequest(DEBUG_WATCHES, payload)] { debugger.Send(request); });
    CReplyReader reply = debugger.Reply(DEBUG_WATCHES, 60000);
    sender.join();
    const uint32_t count = reply.U32();
    EXPECT_TRUE(count > 100000 && count < kAsked) << count;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(reply.U32(), 7u);
        reply.U32();  // a string: "Unable to evaluate"
        reply.String();
    }
    bool same = true;
    for (uint32_t i = 0; i < count; ++i)
        same = same && reply.String() == "the watch's code does not pass the bytecode check";
    EXPECT_TRUE(same);
    EXPECT_EQ(reply.Left(), 0u);
    debugger.Send(PlainRequest(DEBUG_STATUS, 9));
    CReplyReader status = debugger.Reply(DEBUG_STATUS);
    status.U32();
    EXPECT_EQ(status.U32(), 9u);
}

}  // namespace
