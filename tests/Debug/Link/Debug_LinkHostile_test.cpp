// Hostile debuggers: a bad hello, a request cut short by a peer that leaves, payload sizes out of
// range, fields that run past their request, watches that would patch or run outside their code,
// and a peer that says nothing. After each the link still serves a debugger and the game runs.
#include "Debug/Link/DebugLinkTestSupport.h"

#include "Buffer/Buffer_Standard.h"
#include "Code/Code_Main.h"
#include "Code/Code_Stop.h"
#include "Debug/Debug_Driver.h"
#include "Debug/Debug_LinkTurn.h"

namespace {

class DebugLinkHostileTest : public DebugLinkFixture<NetworkWorldTest> {
protected:
    // A fresh debugger is served: the link survived.
    void ExpectServed()
    {
        AwaitDisconnect();
        DebugPeer next;
        Attach(&next);
        next.Send(PlainRequest(DEBUG_STATUS, 31));
        CReplyReader status = next.Reply(DEBUG_STATUS);
        status.U32();
        EXPECT_EQ(status.U32(), 31u);
        EXPECT_EQ(g_Run.paused, 0);
    }
    // The global the watches read: global.watch_probe = 7.
    void SetWatchProbe()
    {
        CCode setter("global.watch_probe = 7;", false);
        ASSERT_TRUE(setter.Compile("probe"));
        ScriptValue ignored = ScriptValue::Real(0);
        ASSERT_TRUE(Code_Execute(m_instance, m_instance, &setter, &ignored));
    }
};

TEST_F(DebugLinkHostileTest, BadHelloAndCutRequestsLeaveTheLinkServing)
{
    {
        DebugPeer liar;
        ASSERT_TRUE(liar.Connect(m_port));
        liar.Receive(18);
        liar.Send(Words({0x12345678, 0, 16, 0}));
        EXPECT_TRUE(liar.ClosedByEngine());
    }
    {
        DebugPeer cut;
        Attach(&cut);
        const Bytes status = PlainRequest(DEBUG_STATUS, 1);
        cut.Send(Bytes(status.begin(), status.begin() + 5));  // not even a whole head
        EXPECT_TRUE(cut.Quiet());
        cut.Send(Bytes(status.begin() + 5, status.begin() + 30));
        EXPECT_TRUE(cut.Quiet());
        cut.Close();
    }
    ExpectServed();
}

TEST_F(DebugLinkHostileTest, PayloadSizesOutOfRangeAndFieldsPastTheRequestDropTheLink)
{
    const Bytes cases[] = {
        Words({0xBE11C0DE, 44, DEBUG_INSTANCES, 4, 0}),
        Words({0xBE11C0DE, 44, DEBUG_BUFFERS, 0x80000000u, 0}),
        // Claims 1000 ids and brings one.
        PayloadRequest(DEBUG_INSTANCES, Words({1000, 100001})),
        // A string whose length runs past the request.
        PayloadRequest(DEBUG_SET_VALUE, Words({0, 0, 0, 0, 1, 0x7FFFFFFF})),
        PayloadRequest(DEBUG_BREAKPOINTS, Join({Words({3}), U64(1)})),
        PayloadRequest(DEBUG_WATCHES, Join({Words({1, 7}), WireString("x"), Words({0xFFFFFF00u})})),
    };
    for (const Bytes& request : cases) {
        DebugPeer hostile;
        Attach(&hostile);
        hostile.Send(request);
        EXPECT_TRUE(hostile.ClosedByEngine()) << request.size();
        AwaitDisconnect();
    }
    EXPECT_EQ(VM_BreakpointCount(), 0);
    ExpectServed();
}

// The watch's result as the reply carries it: "Unable to evaluate" or a real.
std::string WatchResult(CReplyReader* reply)
{
    const uint32_t kind = reply->U32();
    if (kind == VALUE_STRING)
        return reply->String();
    if (kind == VALUE_REAL)
        return std::to_string(reply->F64());
    return "kind " + std::to_string(kind);
}

Bytes WatchRecord(uint32_t tag, const Bytes& code, const Bytes& references)
{
    return Join({Words({tag}), WireString("expr"), Words({static_cast<uint32_t>(code.size())}), code, references});
}

// Sends the watch records in one request: the reply, its count of watches read and checked.
template <size_t N> CReplyReader AskWatches(DebugPeer* debugger, const Bytes (&records)[N])
{
    Bytes payload = Words({static_cast<uint32_t>(N)});
    for (const Bytes& record : records)
        payload = Join({payload, record});
    debugger->Send(PayloadRequest(DEBUG_WATCHES, payload));
    CReplyReader reply = debugger->Reply(DEBUG_WATCHES);
    EXPECT_EQ(reply.U32(), N);
    return reply;
}

TEST_F(DebugLinkHostileTest, WatchesOutsideTheirCodeOrWithUnknownNamesAreNotRun)
{
    DebugPeer debugger;
    Attach(&debugger);
    SetWatchProbe();
    CCode sum("global.watch_probe * 3", true);
    ASSERT_TRUE(sum.Compile("watch probe"));
    Bytes code;
    if (sum.bytecode != nullptr)
        code.assign(sum.bytecode->data, sum.bytecode->data + sum.bytecode->size);
    ASSERT_FALSE(code.empty());
    const Bytes none = Words({0, 0, 0, 0});
    const auto size = static_cast<uint32_t>(code.size());
    const Bytes records[] = {
        WatchRecord(1, code, none),
        // A variable reference past the code.
        WatchRecord(2, code, Join({Words({1}), WireString("x"), Words({1, size}), Words({0, 0, 0})})),
        // An unknown function.
        WatchRecord(3, code, Join({Words({0, 1}), WireString("no_such_function"), Words({1, 0}), Words({0, 0})})),
        // A string reference before the code's second word.
        WatchRecord(4, code, Join({Words({0, 0, 1}), WireString("s"), Words({1, 0})})),
        // Bytes that are no code.
        WatchRecord(5, Words({0xFFFFFFFF, 0xFFFFFFFF}), none),
    };
    CReplyReader reply = AskWatches(&debugger, records);
    for (uint32_t tag = 1; tag <= std::size(records); ++tag) {
        EXPECT_EQ(reply.U32(), tag);
        const std::string result = WatchResult(&reply);
        if (tag == 1)
            EXPECT_EQ(result, std::to_string(21.0));
        else if (tag != 1)
            EXPECT_EQ(result, "Unable to evaluate") << tag;
    }
    // Then why each could not be evaluated, in order ("" for the one that was): the bytes that are
    // no code are stopped by the machine as they run.
    const std::string outside = "a reference points outside the watch's code";
    for (const std::string& reason :
         {std::string(), outside, std::string("unknown function no_such_function"), outside,
          std::string("Stack underflow... watch: an instruction at 0 takes more than the stack holds")})
        EXPECT_EQ(reply.String(), reason);
    EXPECT_EQ(reply.Left(), 0u);
    debugger.Close();
    ExpectServed();
}

Bytes CompiledWatch(const char* expression)
{
    CCode code(expression, true);
    EXPECT_TRUE(code.Compile("watch"));
    EXPECT_NE(code.bytecode, nullptr);
    return code.bytecode != nullptr ? Bytes(code.bytecode->data, code.bytecode->data + code.bytecode->size) : Bytes();
}

const Bytes kNoReferences = Words({0, 0, 0, 0});
const Bytes kBranchToItself = Words({0xB7000000u});  // b +0

// The turn's budget for a test's requests, the game's own again afterwards.
class CTurnBudgetScope {
public:
    explicit CTurnBudgetScope(std::chrono::milliseconds budget) : m_before(Debug_SetTurnBudget(budget)) {}
    ~CTurnBudgetScope() { Debug_SetTurnBudget(m_before); }
    CTurnBudgetScope(const CTurnBudgetScope&) = delete;
    CTurnBudgetScope& operator=(const CTurnBudgetScope&) = delete;

private:
    std::chrono::milliseconds m_before;
};

// A watch whose code branches to itself is stopped after its bound and the request to stop is
// withdrawn: code runs again and the link serves on. A value larger than the link sends in one
// reply is answered with why, on the same connection (made under a turn long enough for any
// machine's load, so that it is the reply's bound that refuses it, never the clock).
TEST_F(DebugLinkHostileTest, AWatchThatNeverEndsOrAnswersTooMuchIsRefusedAndTheLinkServesOn)
{
    DebugPeer debugger;
    Attach(&debugger);
    SetWatchProbe();
    const Bytes endless[] = {WatchRecord(1, kBranchToItself, kNoReferences)};
    CReplyReader stopped = AskWatches(&debugger, endless);
    EXPECT_EQ(stopped.U32(), 1u);
    EXPECT_EQ(WatchResult(&stopped), "Unable to evaluate");
    EXPECT_EQ(stopped.String(), "the watch ran longer than 2 s");
    EXPECT_EQ(stopped.Left(), 0u);
    EXPECT_FALSE(Code_StopRequested());
    SetWatchProbe();  // code runs again

    const CTurnBudgetScope longTurn(std::chrono::minutes(10));
    const Bytes records[] = {
        WatchRecord(2, CompiledWatch("global.watch_probe * 3"), kNoReferences),
        // 17,066,668 bytes of base64.
        WatchRecord(3, CompiledWatch("buffer_base64_encode(buffer_create(12800000, 0, 1), 0, 12800000)"),
                    kNoReferences),
    };
    CReplyReader reply = AskWatches(&debugger, records);
    for (uint32_t tag = 2; tag <= 3; ++tag) {
        EXPECT_EQ(reply.U32(), tag);
        EXPECT_EQ(WatchResult(&reply), tag == 2 ? std::to_string(21.0) : "Unable to evaluate") << tag;
    }
    for (const std::string& reason :
         {std::string(),
          std::string("the string is 17066668 bytes, more than the debugger's link sends in one reply (16 MiB)")})
        EXPECT_EQ(reply.String(), reason);
    EXPECT_EQ(reply.Left(), 0u);
    debugger.Send(PlainRequest(DEBUG_STATUS, 5));
    CReplyReader status = debugger.Reply(DEBUG_STATUS);
    status.U32();
    EXPECT_EQ(status.U32(), 5u);
    debugger.Close();
    ExpectServed();
}

// The watches of one request share one bound: ten that never end hold the game about 2 s in all,
// not 2 s each. The first is stopped when the time is spent; the others, and a quick one after
// them, answer without running. Requests sent together share it too; the next request that comes
// on its own has the whole bound again.
TEST_F(DebugLinkHostileTest, TheWatchesOfOneRequestShareOneBound)
{
    DebugPeer debugger;
    Attach(&debugger);
    SetWatchProbe();
    constexpr uint32_t kEndless = 10;
    Bytes records[kEndless + 1];
    for (uint32_t tag = 1; tag <= kEndless; ++tag)
        records[tag - 1] = WatchRecord(tag, kBranchToItself, kNoReferences);
    const Bytes probe = CompiledWatch("global.watch_probe * 3");
    records[kEndless] = WatchRecord(kEndless + 1, probe, kNoReferences);
    CReplyReader reply = AskWatches(&debugger, records);
    for (uint32_t tag = 1; tag <= kEndless + 1; ++tag) {
        EXPECT_EQ(reply.U32(), tag);
        EXPECT_EQ(WatchResult(&reply), "Unable to evaluate") << tag;
    }
    EXPECT_EQ(reply.String(), "the watch ran longer than 2 s");
    for (uint32_t tag = 2; tag <= kEndless + 1; ++tag)
        EXPECT_EQ(reply.String(), "not run: the watches before it took the 2 s the watches sent together may run")
            << tag;
    EXPECT_EQ(reply.Left(), 0u);
    EXPECT_FALSE(Code_StopRequested());

    const Bytes one = PayloadRequest(DEBUG_WATCHES, Join({Words({1}), records[0]}));
    const Bytes quick = PayloadRequest(DEBUG_WATCHES, Join({Words({1}), records[kEndless]}));
    debugger.Send(Join({one, quick}));
    for (const char* reason :
         {"the watch ran longer than 2 s", "not run: the watches before it took the 2 s the watches sent together may run"}) {
        CReplyReader together = debugger.Reply(DEBUG_WATCHES);
        EXPECT_EQ(together.U32(), 1u);
        together.U32();
        EXPECT_EQ(WatchResult(&together), "Unable to evaluate");
        EXPECT_EQ(together.String(), reason);
    }

    const Bytes again[] = {WatchRecord(1, probe, kNoReferences), WatchRecord(2, probe, kNoReferences)};
    CReplyReader next = AskWatches(&debugger, again);
    for (uint32_t tag = 1; tag <= 2; ++tag) {
        EXPECT_EQ(next.U32(), tag);
        EXPECT_EQ(WatchResult(&next), std::to_string(21.0));
    }
    EXPECT_EQ(next.String(), "");
    EXPECT_EQ(next.String(), "");
    EXPECT_EQ(next.Left(), 0u);
    debugger.Close();
    ExpectServed();
}

TEST_F(DebugLinkHostileTest, APeerThatSaysNothingIsDroppedAfterFiveSeconds)
{
    DebugPeer silent;
    ASSERT_TRUE(silent.Connect(m_port));
    EXPECT_EQ(silent.Receive(18), Greeting());
    EXPECT_TRUE(silent.ClosedByEngine(7000));
    EXPECT_FALSE(DebugLink_IsConnected());
    ExpectServed();
}

}  // namespace

namespace {

// The debugger's table hands the same readers and the watch run to the rest of the engine.
TEST_F(DebugLinkHostileTest, TheDriverTableServesWatchesAndRepliesFromBuffers)
{
    const DebugDriver* previous = g_DebugDriver.Install(Debug_Driver());
    CCode setter("global.table_probe = 5;", false);
    ASSERT_TRUE(setter.Compile("probe"));
    ScriptValue ignored = ScriptValue::Real(0);
    ASSERT_TRUE(Code_Execute(m_instance, m_instance, &setter, &ignored));
    CCode watch("global.table_probe + 1", true);
    ASSERT_TRUE(watch.Compile("watch probe"));
    ASSERT_NE(watch.bytecode, nullptr);
    ScriptValue result = ScriptValue::Real(0);
    Debug_RunWatchCode("global.table_probe + 1", watch.bytecode, &result);
    EXPECT_EQ(result.Kind(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(result.real, 6.0);
    ScriptValue::Free(&result);

    // A request claiming more ids than it holds reads none past its end.
    Bytes bytes = Words({3, 999});
    Buffer_Standard request(bytes.data(), static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1, false);
    Buffer_Standard reply;
    Debug_SendInstances(&request, &reply);
    EXPECT_EQ(reply.position, 8);  // the count and one unknown id
    g_DebugDriver.Install(previous);
}

}  // namespace
