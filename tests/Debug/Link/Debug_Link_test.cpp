// The debugger link on real loopback sockets: requests that arrive together, unknown commands,
// the status, update and game-structure replies, pause and run, instances, arrays, buffers, data
// structures, value changes, breakpoints kept only inside live code, and what a disconnect undoes.
#include "Debug/Link/DebugLinkTestSupport.h"

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Main.h"
#include "Room/Room_Main.h"
#include "VM/VM_CodeUnits.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Value/Code_Value.h"

namespace {

// Adds nothing to the shared fixture. The tests below use its engine instance and port, attach a
// debugger peer and send it raw requests.
class DebugLinkTest : public DebugLinkFixture<NetworkWorldTest> {};

// All four requests leave in one send, so the link has to cut them apart by their own sizes. Had
// it misjudged the length of 5 or 17, the update behind them would not be found and its reply
// would never come.
TEST_F(DebugLinkTest, RequestsOfOneReadAreAnsweredInOrderAndUnknownOnesUseTheirBytes)
{
    DebugPeer debugger;
    Attach(&debugger);
    // Status, two unknown commands, update: two replies, each sized by itself.
    debugger.Send(Join({PlainRequest(DEBUG_STATUS, 77, 0), PlainRequest(5), PlainRequest(17),
                        PlainRequest(DEBUG_UPDATE, 1)}));
    CReplyReader status = debugger.Reply(DEBUG_STATUS);
    EXPECT_EQ(status.U32(), 0u);   // not paused
    EXPECT_EQ(status.U32(), 77u);  // echoed
    EXPECT_EQ(status.U32(), 0u);   // no frame counted: 0, not the division of nothing
    status.U32();                  // memory
    EXPECT_EQ(status.String(), "");
    EXPECT_EQ(status.U32(), 0u);  // no profile yet
    EXPECT_EQ(status.Left(), 0u);
    CReplyReader update = debugger.Reply(DEBUG_UPDATE);
    EXPECT_EQ(update.U32(), 0u);
    update.U32();
    EXPECT_EQ(update.Left(), 0u);  // running: no paused state
    // Silence after the two replies shows that commands 5 and 17 were passed over without any
    // answer, not merely answered late.
    EXPECT_TRUE(debugger.Quiet());

    // One debugger at a time: a second is refused.
    DebugPeer second;
    // The second peer does connect at the socket level. The refusal is the six bytes it then
    // receives, followed by the close, and the first debugger's connection must survive it.
    ASSERT_TRUE(second.Connect(m_port));
    EXPECT_EQ(second.Receive(6), Text("CX:BYE"));
    EXPECT_TRUE(second.ClosedByEngine());
    EXPECT_TRUE(DebugLink_IsConnected());
}

// These commands send nothing back, so each is judged by the engine state it leaves. The check for
// silence stands between the send and that look, because no reply marks the moment the command was
// carried out.
TEST_F(DebugLinkTest, PauseRunStepAndRestartChangeTheRunWithoutAReply)
{
    DebugPeer debugger;
    Attach(&debugger);
    debugger.Send(PlainRequest(DEBUG_PAUSE));
    EXPECT_TRUE(debugger.Quiet());
    EXPECT_EQ(g_Run.paused, 1);
    // Paused: the update carries the machine's state after the two words.
    debugger.Send(PlainRequest(DEBUG_UPDATE, 1));
    CReplyReader update = debugger.Reply(DEBUG_UPDATE);
    EXPECT_EQ(update.U32(), 1u);
    update.U32();
    EXPECT_EQ(update.U64(), UINT64_MAX);  // stopped outside code
    EXPECT_GT(update.Left(), 0u);

    debugger.Send(PlainRequest(DEBUG_RUN));
    EXPECT_TRUE(debugger.Quiet());
    EXPECT_EQ(g_Run.paused, 0);

    debugger.Send(PlainRequest(DEBUG_STEP, 7));  // no such step
    EXPECT_TRUE(debugger.Quiet());
    // Step 7 has to leave the mode as it was, off. Checking this before the valid step 1 keeps the
    // two outcomes apart.
    EXPECT_EQ(VM_GetStepMode(), VM_STEP_OFF);
    debugger.Send(PlainRequest(DEBUG_STEP, 1));
    EXPECT_TRUE(debugger.Quiet());
    EXPECT_EQ(VM_GetStepMode(), VM_STEP_OVER);
    // The step mode belongs to the virtual machine and not to this connection, so it is put back
    // before the test goes on.
    VM_SetStepMode(VM_STEP_OFF);

    debugger.Send(PlainRequest(DEBUG_RESTART));
    EXPECT_TRUE(debugger.Quiet());
    EXPECT_EQ(g_Run.pendingRoom, ROOM_RESTART_GAME);
    // The restart is only a pending room at this point. Clearing it keeps the request from being
    // acted on later.
    g_Run.pendingRoom = ROOM_NONE;

    debugger.Send(PlainRequest(DEBUG_PICKED_INSTANCE));
    // With no instance picked the reply is still sent, and its word has all bits set.
    EXPECT_EQ(debugger.Reply(DEBUG_PICKED_INSTANCE).U32(), 0xFFFFFFFFu);
}

// Reads the packet strictly in order. Counts and string lengths are the only guide to where a
// record ends, so each fixed word that opens a section also proves that the section before it was
// consumed to the byte. A change to a record's layout must be made here too, or the next such
// check fails.
TEST_F(DebugLinkTest, GameStructureListsTheCodeUnitsWithPaddedBytecodeAndEverySection)
{
    DebugPeer debugger;
    Attach(&debugger);
    // A room without creation code: its record has no address after the 0xFFFFFFFF.
    const bool noRooms = Room_Count() == 0;
    // The room section needs at least one record to be worth reading, so a room is added when
    // there are none. The flag is kept because the end of the test must undo only what was done
    // here.
    if (noRooms)
        Room_Add();
    debugger.Send(PlainRequest(DEBUG_GAME_STRUCTURE));
    CReplyReader packet = debugger.Reply(DEBUG_GAME_STRUCTURE);
    EXPECT_EQ(packet.U32(), 0x5645525Fu);
    EXPECT_EQ(packet.U32(), 4u);
    EXPECT_EQ(packet.U32(), 0u);
    EXPECT_EQ(packet.U32(), 0x434F4445u);
    const uint32_t units = packet.U32();
    EXPECT_EQ(units, static_cast<uint32_t>(Code_ListCount()));
    for (uint32_t u = 0; u < units; ++u) {
        packet.U32();
        packet.String();
        const uint32_t size = packet.U32();
        // The size sent is the true one, while the bytes that follow are padded to whole words: a
        // size of 5 takes 8 bytes and a size of 8 takes 8. Skipping the bare size would leave the
        // reader inside the padding.
        packet.Raw((size + 3) / 4 * 4);
    }
    EXPECT_EQ(packet.U32(), 0x4F424A5Fu);
    const uint32_t objects = packet.U32();
    EXPECT_GE(objects, 1u);
    for (uint32_t o = 0; o < objects; ++o) {
        packet.Raw(24);
        EXPECT_NE(packet.String(), "");
        // There are always 11 event lists for an object, and an empty one still sends its count of
        // 0. Only the lists' entries vary in number.
        for (int type = 0; type < 11; ++type) {
            const uint32_t events = packet.U32();
            for (uint32_t e = 0; e < events; ++e) {
                packet.Raw(16);
                packet.String();
            }
        }
    }
    EXPECT_EQ(packet.U32(), 0x53435254u);
    const uint32_t scripts = packet.U32();
    for (uint32_t s = 0; s < scripts; ++s) {
        packet.Raw(12);
        packet.String();
    }
    EXPECT_EQ(packet.U32(), 0x46554E43u);
    const uint32_t builtins = packet.U32();
    EXPECT_GT(builtins, 0u);
    for (uint32_t b = 0; b < builtins; ++b)
        packet.String();
    const uint32_t variables = packet.U32();
    for (uint32_t v = 0; v < variables; ++v)
        packet.String();
    const uint32_t user = packet.U32();
    for (uint32_t v = 0; v < user; ++v) {
        packet.U32();
        packet.String();
    }
    // One 64-bit value stands between the user variables and the strings' count, and it has to be
    // skipped whole.
    packet.U64();
    const uint32_t strings = packet.U32();
    for (uint32_t t = 0; t < strings; ++t)
        packet.String();
    EXPECT_EQ(packet.U32(), 0x43434F44u);
    EXPECT_EQ(packet.U32(), static_cast<uint32_t>(Room_Count()));
    for (int32_t r = 0; r < Room_Count(); ++r) {
        EXPECT_EQ(packet.String(), Room_GetName(r));
        const bool withCode = packet.U32() != 0xFFFFFFFFu;
        // The 64-bit address is there only when the word before it is not 0xFFFFFFFF, so it must
        // be read under the same condition or the instance count would be taken from the wrong
        // place.
        if (withCode)
            packet.U64();
        // Rooms that were there before the test may well have creation code, so the claim is made
        // only for the room added here.
        EXPECT_FALSE(withCode && noRooms);  // the added room has none
        const uint32_t instances = packet.U32();
        for (uint32_t i = 0; i < instances; ++i) {
            packet.Raw(12);
            packet.String();
            packet.U32();
        }
    }
    EXPECT_EQ(packet.U32(), 0x544D4C4Eu);
    packet.U32();
    // Frees the rooms only if the list was empty at the start. Otherwise rooms this test did not
    // make would be lost.
    if (noRooms)
        Room_FreeAll();
}

// The payload is a count followed by that many ids, and the reply's count covers both of them. For
// a known instance the asked id comes first and its record follows, which is why the same id is
// read twice.
TEST_F(DebugLinkTest, InstancesAnswerKnownIdsAndMarkUnknownOnes)
{
    DebugPeer debugger;
    Attach(&debugger);
    const auto id = static_cast<uint32_t>(m_instance->i_id);
    debugger.Send(PayloadRequest(DEBUG_INSTANCES, Words({2, id, 999})));
    CReplyReader reply = debugger.Reply(DEBUG_INSTANCES);
    EXPECT_EQ(reply.U32(), 2u);
    EXPECT_EQ(reply.U32(), id);
    EXPECT_EQ(reply.U32(), id);  // the record starts with the id
    EXPECT_EQ(reply.U32(), static_cast<uint32_t>(m_object));
}

// A window is asked for by its number, in steps of 1024 bytes, and one past the end falls back to
// the last. In 3000 bytes window 5 would start at 5120, so window 2 is sent instead: offset 2048
// and the 952 bytes left. Window 1 lies wholly inside and gives offset 1024 with 1024 bytes.
TEST_F(DebugLinkTest, BufferWindowsFollowTheKibibyteRule)
{
    DebugPeer debugger;
    Attach(&debugger);
    const int32_t big = Buffer_Create(3000, BUFFER_FIXED, 1);
    const int32_t empty = Buffer_Create(0, BUFFER_GROW, 1);
    // Marks the first byte of the last window, so the reply shows that its bytes were taken from
    // the offset it names.
    Buffer_Get(big)->data[2048] = 0x5A;
    debugger.Send(PayloadRequest(DEBUG_BUFFERS, Words({4, static_cast<uint32_t>(big), 5, static_cast<uint32_t>(big), 1,
                                                       static_cast<uint32_t>(empty), 0, 4000, 0})));
    CReplyReader reply = debugger.Reply(DEBUG_BUFFERS);
    EXPECT_EQ(reply.U32(), 4u);
    struct Window {
        uint32_t offset, count;
    };
    for (const Window& expected : {Window{2048, 952}, Window{1024, 1024}}) {
        EXPECT_EQ(reply.U32(), static_cast<uint32_t>(big));
        EXPECT_EQ(reply.U32(), 3000u);
        EXPECT_EQ(reply.U32(), static_cast<uint32_t>(BUFFER_FIXED));
        EXPECT_EQ(reply.U32(), 1u);
        EXPECT_EQ(reply.U32(), 0u);
        EXPECT_EQ(reply.U32(), expected.offset);
        EXPECT_EQ(reply.U32(), expected.count);
        const Bytes bytes = reply.Raw(expected.count);
        if (expected.offset == 2048)
            EXPECT_EQ(bytes[0], 0x5A);
    }
    EXPECT_EQ(reply.U32(), static_cast<uint32_t>(empty));
    // Skips the same four words that were checked for the big buffer. The offset and count after
    // them are both 0, as an empty buffer has no window to fall back to.
    reply.Raw(16);
    EXPECT_EQ(reply.U32(), 0u);
    EXPECT_EQ(reply.U32(), 0u);
    // An id without a buffer is answered by the id and one word of all ones. No further words
    // follow, which the check of what is left confirms.
    EXPECT_EQ(reply.U32(), 4000u);
    EXPECT_EQ(reply.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(reply.Left(), 0u);
}

// An array is asked for by its address, which the link must find among the live arrays before
// reading from it. The second half sends data structure requests and value changes that have no
// target.
TEST_F(DebugLinkTest, ArrayWindowsOfLiveArraysOnlyAndDataStructureKinds)
{
    DebugPeer debugger;
    Attach(&debugger);
    ScriptValue twelve = ScriptValue::Real(0);
    for (int32_t r = 0; r < 12; ++r) {
        // Row r holds the number r, so a value in the reply also tells which row it came from. The
        // first write at an index turns the plain real into an array, which the assertion after
        // the loop confirms before its pointer is used.
        ScriptValue v = ScriptValue::Real(r);
        ScriptValue::SetElement(&twelve, &v, r * ARRAY_ROW_STRIDE);
    }
    ASSERT_EQ(twelve.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    const auto reference = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(twelve.array));
    // What is asked, then what must come back. Start -1 gives the 12 rows but no values, start 5
    // gives 12 - 5 = 7 rows, and start 20 is past the end, so it is echoed with a count of 0. An
    // address 8 bytes into the array, or one belonging to no array, gives zeros throughout.
    struct Case {
        uint64_t reference;
        int32_t start;
        uint32_t rows, replyStart, count;
    } cases[] = {
        {reference, -1, 12, 0, 0}, {reference, 5, 12, 5, 7}, {reference, 20, 12, 20, 0},
        {reference + 8, 0, 0, 0, 0}, {0xDEADBEEF00ull, 0, 0, 0, 0},
    };
    Bytes payload = Words({static_cast<uint32_t>(std::size(cases))});
    for (const Case& c : cases)
        payload = Join({payload, U64(c.reference), Words({static_cast<uint32_t>(c.start)})});
    debugger.Send(PayloadRequest(DEBUG_ARRAYS, payload));
    CReplyReader reply = debugger.Reply(DEBUG_ARRAYS);
    EXPECT_EQ(reply.U32(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_EQ(reply.U64(), c.reference);
        EXPECT_EQ(reply.U32(), c.rows);
        EXPECT_EQ(reply.U32(), c.replyStart);
        EXPECT_EQ(reply.U32(), c.count);
        for (uint32_t r = 0; r < c.count; ++r) {
            EXPECT_EQ(reply.U32(), 1u);
            EXPECT_EQ(reply.U32(), static_cast<uint32_t>(VALUE_REAL));
            // For start 5 this runs from 5.0 to 11.0, so a window shifted by even one row would
            // fail.
            EXPECT_EQ(reply.F64(), static_cast<double>(c.replyStart + r));
        }
    }
    EXPECT_EQ(reply.Left(), 0u);
    // The array has to stay alive until the reply is read, since the link answers only for live
    // ones.
    ScriptValue::Free(&twelve);

    // An unknown kind echoes its three words; a value change of an unknown kind or id answers 0.
    debugger.Send(PayloadRequest(DEBUG_DATA_STRUCTURES, Words({2, 9, 3, static_cast<uint32_t>(-4), 0, 12345, 0})));
    CReplyReader windows = debugger.Reply(DEBUG_DATA_STRUCTURES);
    EXPECT_EQ(windows.U32(), 2u);
    EXPECT_EQ(windows.U32(), 9u);
    EXPECT_EQ(windows.U32(), 3u);
    EXPECT_EQ(windows.U32(), 0u);  // a negative start is sent as 0
    // The second item starts here, straight after the three echoed words of the first. Its kind,
    // 0, is a known one, so the missing list costs a further word that the unknown kind did not
    // get.
    EXPECT_EQ(windows.U32(), 0u);
    EXPECT_EQ(windows.U32(), 12345u);
    EXPECT_EQ(windows.U32(), 0u);
    EXPECT_EQ(windows.U32(), 0xFFFFFFFFu);  // no such list
    EXPECT_EQ(windows.Left(), 0u);
    // Kind 0 is a list but no list has id 12345, and kind 9 does not exist. Both requests carry a
    // complete string value and both still get their one-word answer.
    for (uint32_t kind : {0u, 9u}) {
        debugger.Send(PayloadRequest(DEBUG_SET_VALUE, Join({Words({kind, 12345, 0, 0, 1}), WireString("text")})));
        EXPECT_EQ(debugger.Reply(DEBUG_SET_VALUE).U32(), 0u);
    }
}

// A breakpoint entry is an address and a word, 1 to set it and 0 to clear it. Nothing is replied,
// so the machine's own count of breakpoints shows which entries were accepted.
TEST_F(DebugLinkTest, BreakpointsOnlyOnInstructionsOfLiveCodeAndADisconnectFreesThem)
{
    DebugPeer debugger;
    Attach(&debugger);
    CCode unit("global.linked_probe = 1;", false);
    ASSERT_TRUE(unit.Compile("probe"));
    ASSERT_NE(unit.bytecode, nullptr);
    const auto start = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit.bytecode->data));
    // Makes the unit known to the machine, so that its instructions count as live code. It is
    // forgotten again further down, before the last request for the same address.
    VM_RegisterCodeUnit(unit.bytecode);
    // A live instruction, the same twice, one inside a word, one far away, one before the code.
    debugger.Send(PayloadRequest(DEBUG_BREAKPOINTS,
                                 Join({Words({5}), U64(start), Words({1}), U64(start), Words({1}), U64(start + 2),
                                       Words({1}), U64(0x10), Words({1}), U64(start - 4), Words({1})})));
    EXPECT_TRUE(debugger.Quiet());
    // Of the five entries only the first adds a breakpoint. The repeated address is not counted
    // twice, and the other three do not fall on the start of an instruction in live code.
    EXPECT_EQ(VM_BreakpointCount(), 1);
    debugger.Send(PayloadRequest(DEBUG_BREAKPOINTS, Join({Words({1}), U64(0x10), Words({0})})));
    EXPECT_TRUE(debugger.Quiet());
    // Clearing an address that holds no breakpoint must not take away the one that is set.
    EXPECT_EQ(VM_BreakpointCount(), 1);

    // Pauses the run so that the disconnect has two things to undo, the breakpoint and the pause.
    // A run left paused with no debugger attached would have nobody to resume it.
    debugger.Send(PlainRequest(DEBUG_PAUSE));
    EXPECT_TRUE(debugger.Quiet());
    debugger.Close();
    // The close happens on the peer's side. The engine's state can be checked only once the engine
    // has noticed it.
    AwaitDisconnect();
    EXPECT_EQ(VM_BreakpointCount(), 0);
    EXPECT_EQ(g_Run.paused, 0);
    VM_ForgetCodeUnit(unit.bytecode);

    // A second debugger is served; the freed code takes no breakpoint.
    DebugPeer next;
    Attach(&next);
    // The bytecode is still in memory here, as its owner is in scope. What refuses the address is
    // that the unit is no longer registered.
    next.Send(PayloadRequest(DEBUG_BREAKPOINTS, Join({Words({1}), U64(start), Words({1})})));
    EXPECT_TRUE(next.Quiet());
    EXPECT_EQ(VM_BreakpointCount(), 0);
    next.Send(PlainRequest(DEBUG_STATUS, 5));
    EXPECT_EQ(next.Reply(DEBUG_STATUS).U32(), 0u);
}

}  // namespace

namespace {

TEST_F(DebugLinkTest, StatusEchoesSwitchesTheProfilerAndStartsItsDataOver)
{
    DebugPeer debugger;
    Attach(&debugger);
    CProfiler& profiler = Debug_Profiler();
    // Sends a status request, checks the words that do not depend on the profile and returns the
    // reader placed at the profile's frame count. Callers go on reading from there.
    auto status = [&](uint32_t echo, uint32_t profiling) {
        debugger.Send(PlainRequest(DEBUG_STATUS, echo, profiling));
        CReplyReader reply = debugger.Reply(DEBUG_STATUS);
        EXPECT_EQ(reply.U32(), 0u);
        EXPECT_EQ(reply.U32(), echo);
        reply.U32();
        reply.U32();
        reply.String();
        return reply;
    };
    // Switches profiling on before any frame is run. Frames run earlier would not be in the data
    // read below.
    status(1, 1);
    for (int frame = 0; frame < 3; ++frame) {
        profiler.BeginFrame();
        profiler.Enter(kProfilerPhase, 3);
        profiler.Leave();
        profiler.EndFrame();
    }
    CReplyReader profiled = status(2, 1);
    EXPECT_EQ(profiled.U32(), 3u);  // frames
    // The time differs from run to run, so its four bytes are skipped without a check.
    profiled.Raw(4);                // the total time
    EXPECT_EQ(profiled.U32(), 1u);  // one root: item 0
    EXPECT_EQ(profiled.U32(), 0u);
    EXPECT_EQ(profiled.U32(), 1u);  // one item
    // The item's number comes to 600003, and the 3 at its end is the one given to Enter. The three
    // frames entered the same item, so they share one record with 3 calls instead of making three.
    EXPECT_EQ(profiled.U32(), 6u * 100000u + 3u);
    EXPECT_EQ(profiled.U32(), 3u);  // calls
    // Sent once: the next status starts from nothing; profiling off stops the counting.
    EXPECT_EQ(status(3, 0).U32(), 0u);
    profiler.BeginFrame();
    profiler.EndFrame();
    EXPECT_EQ(status(4, 0).U32(), 0u);
}

TEST_F(DebugLinkTest, AnAnnouncementGoesToTheDebugIpUntilADebuggerConnects)
{
    TestPeer listener(true);
    // Port 0 lets the system choose a free port on the loopback address. The number is read back
    // below and put into the options, so the test depends on no fixed port.
    const sockaddr_in any{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    ASSERT_EQ(bind(listener.Handle(), reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
    g_OptionsIni.debuggerAddress = "127.0.0.1";
    g_OptionsIni.debuggerPort = listener.LocalPort();
    DebugLink_CreatePingSocket();
    // The listener and the link share this thread, so the link has to be ticked while the listener
    // waits. Without it the announcement would never be sent.
    listener.SetPump(DebugLink_Tick);
    EXPECT_EQ(listener.Receive(20), Framed(Text("CXS:Ping")));
    DebugPeer debugger;
    Attach(&debugger);
    // The link goes on being ticked during the wait, so the silence means that it had its turns
    // and announced nothing. The short sleep keeps the loop from spinning.
    listener.SetPump([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DebugLink_Tick();
    });
    EXPECT_TRUE(listener.Receive(1, 800).empty());  // gone with the connection
}

// Uses no fixture, because creating and opening the link is itself what is tested.
TEST(DebugLinkStart, APortInUseFailsTheOpenAndLeavesNoServer)
{
    // Holds a port chosen by the system until the test ends, so the link's attempt to open the
    // same one must fail.
    ZKServer holder;
    ASSERT_EQ(holder.Start(0, 0, 1, false), 0);
    // The options are global, so a whole copy is kept and put back at the end.
    const OptionsIniSettings saved = g_OptionsIni;
    g_OptionsIni.debuggerAddress.clear();
    g_OptionsIni.debugServerPort = holder.Port();
    DebugLink_Create();
    // Creating the link and opening its port are separate steps. The link is present before the
    // open and stays so after a failed one, which is why it still has to be destroyed.
    EXPECT_TRUE(DebugLink_IsPresent());
    EXPECT_FALSE(DebugLink_Open());
    DebugLink_Destroy();
    EXPECT_FALSE(DebugLink_IsPresent());
    EXPECT_EQ(DebugLink_Port(), -1);
    g_OptionsIni = saved;
}

}  // namespace

namespace {

// Changes a stored list through the link, then reads it back through the link, so both requests
// are checked against each other.
TEST_F(DebugLinkTest, AListWindowAndItsValuesChangedByKind)
{
    DebugPeer debugger;
    Attach(&debugger);
    auto* list = new CDS_List();
    for (int32_t i = 0; i < 3; ++i) {
        const ScriptValue value = ScriptValue::Real(i);
        list->Add(&value);
    }
    const int32_t id = Ds_ListTable().NewIndex();
    // From here the list is reached through the table by its id. It goes back to the test only
    // when it is released at the end.
    ASSERT_TRUE(Ds_ListTable().Store(id, list));
    const auto listId = static_cast<uint32_t>(id);
    // A real, then a string, then a position past the end.
    const Bytes changes[] = {
        Join({Words({0, listId, 1, 0, 0}), U64(0x4023000000000000ull)}),  // 9.5
        Join({Words({0, listId, 2, 0, 1}), WireString("two")}),
        Join({Words({0, listId, 3, 0, 0}), U64(0)}),
    };
    // One answer for each change: 1 when the value was stored and 0 when it was refused. The list
    // has positions 0 to 2, so position 3 is refused and must not make the list longer.
    const uint32_t answers[] = {1, 1, 0};
    for (size_t c = 0; c < std::size(changes); ++c) {
        debugger.Send(PayloadRequest(DEBUG_SET_VALUE, changes[c]));
        EXPECT_EQ(debugger.Reply(DEBUG_SET_VALUE).U32(), answers[c]) << c;
    }
    debugger.Send(PayloadRequest(DEBUG_DATA_STRUCTURES, Words({1, 0, listId, 0})));
    CReplyReader window = debugger.Reply(DEBUG_DATA_STRUCTURES);
    EXPECT_EQ(window.U32(), 1u);
    EXPECT_EQ(window.U32(), 0u);
    EXPECT_EQ(window.U32(), listId);
    EXPECT_EQ(window.U32(), 0u);
    EXPECT_EQ(window.U32(), 3u);  // size
    EXPECT_EQ(window.U32(), 3u);  // window length
    // Position 0 was not touched and keeps its 0.0. Position 1 went from 1.0 to 9.5, and position
    // 2 changed its kind as well, from a real to a string.
    EXPECT_EQ(window.U32(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(window.F64(), 0.0);
    EXPECT_EQ(window.U32(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(window.F64(), 9.5);
    EXPECT_EQ(window.U32(), static_cast<uint32_t>(VALUE_STRING));
    EXPECT_EQ(window.String(), "two");
    EXPECT_EQ(window.Left(), 0u);
    // The table gives up the list first and the test then deletes it, so no id is left pointing at
    // freed memory.
    delete Ds_ListTable().Release(id);
}

}  // namespace
