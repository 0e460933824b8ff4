// The queued dialogs through the engine's asynchronous pass: the Dialog event's maps, the request
// ids shared with HTTP requests, one dialog on screen at a time, and modal dialogs meanwhile.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Dialog/DialogTestSupport.h"
#include "Dialog/Dialog_Request.h"
#include "Corvantix/Runner_Start.h"
#include "Object/WorldTestSupport.h"
#include "Run/Run_State.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"

namespace {

// The Dialog events seen by the game, each as its map's "key=value" pairs in key order.
std::vector<std::string>& Events()
{
    // Static because the recorder is a plain function with no fixture to reach; the list outlives
    // a single test, so the fixture clears it both before and after.
    static std::vector<std::string> events;
    return events;
}

// Called from the object's event code. It reads the map named by g_Run.asyncLoad while the event
// runs and flattens it to one line, so a map of id 7 and status 1 is recorded as "id=7,status=1".
void RecordDialogEvent(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    const CDS_Map* map = Ds_MapGet(g_Run.asyncLoad);
    if (map == nullptr) {
        Events().push_back("(no map)");
        return;
    }
    std::vector<std::string> pairs;
    for (const ScriptValue* key = map->FindFirst(); key != nullptr; key = map->FindNext(key)) {
        const ScriptValue& value = map->Find(key)->value;
        std::string text;
        if (value.Kind() == VALUE_STRING) {
            text = "\"" + std::string(value.text != nullptr ? value.text : "") + "\"";
        } else {
            char number[64];
            // %g drops the decimals of whole doubles, so 1.0 reads "1". It keeps six significant
            // digits, so ids match Id() only below 1000000, which would print as "1e+06".
            std::snprintf(number, sizeof number, "%g", value.real);
            text = number;
        }
        pairs.push_back(std::string(key->text != nullptr ? key->text : "") + "=" + text);
    }
    std::sort(pairs.begin(), pairs.end());
    std::string joined;
    for (const std::string& pair : pairs)
        joined += (joined.empty() ? "" : ",") + pair;
    Events().push_back(joined);
}

// The world of objects and events the Dialog events run in.
struct DialogWorld : WorldTest {
    // googletest leaves TestBody pure virtual; the empty body lets the world be a plain member of
    // another fixture, and the using-declarations below let that fixture call it.
    void TestBody() override {}
    using WorldTest::Begin;
    using WorldTest::Create;
    using WorldTest::End;
    using WorldTest::MakeObject;
    using WorldTest::Prepare;
};

// Joins the scripted dialogs to a world with one instance whose code records each Dialog event. A
// typical test scripts answers, queues dialogs, runs Frames and then compares Events().
class DialogQueueTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked here before a
        // world is begun; TearDown makes the same check before ending it.
        if (IsSkipped())
            return;
        m_world.Begin(true);
        int32_t id = -1;
        if (!Code_Function_Find("dialog_test_record", &id))
            Code_Function_Add("dialog_test_record", RecordDialogEvent, 0);
        const int32_t object = m_world.MakeObject("obj_dialogs", -1, {{EVENT_OTHER, 63, "dialog_test_record();"}});
        m_world.Prepare();
        m_world.Create(object);
        Events().clear();
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            // The dialogs go before the world they raise events in.
            Dialog_Shutdown();
            LoadSave_HttpShutdown();
            m_world.End();
        }
        Events().clear();
        DialogTest::TearDown();
    }

    // Frames of the engine: the asynchronous pass, then the drawing with the queued form on top.
    std::string Frames(int32_t count)
    {
        // The pass runs before the drawing, so a dialog the pass puts on screen is drawn in the
        // same frame. An answer without "after" waits two drawings: two frames close the form and
        // the third raises its event.
        return ConsoleOf([&] {
            for (int32_t i = 0; i < count; ++i) {
                Run_AsyncEvents();
                Dialog_DrawQueued();
            }
        });
    }

    static std::string Id(int32_t id) { return "id=" + std::to_string(id); }

    DialogWorld m_world;
};

struct QueuedCase {
    const char* name;
    const char* line;
    DialogKind kind;
    const char* expected;  // the map, without its id
    const char* console;
};

TEST_F(DialogQueueTest, EachKindAnswersWithItsMapAndStatus)
{
    // Input's value is the number its text starts with: "12abc" gives 12. A cancel empties the
    // result even if the line carries text. Login lines split name and password at the tab; in
    // these rows the status is one more than the name's length, 4 for "abc" and 5 for "user", but
    // 0 for an empty name or a cancel. A line that does not fit counts as cancel, or as ok for a
    // message.
    const QueuedCase kCases[] = {
        {"input 12abc", "ok 12abc", DialogKind::Input, "result=\"12abc\",status=1,value=12",
         "DIALOG input [Cap]: Number? -> ok 12abc\n"},
        {"input keeps the default", "ok", DialogKind::Input, "result=\"7\",status=1,value=7",
         "DIALOG input [Cap]: Number? -> ok\n"},
        {"input cancelled", "cancel 99", DialogKind::Input, "result=\"\",status=0,value=0",
         "DIALOG input [Cap]: Number? -> cancel 99\n"},
        {"question yes", "yes", DialogKind::Question, "result=\"1\",status=1,value=1",
         "DIALOG question [Cap]: Sure? -> yes\nFinished dialog - IDOK\n"},
        {"question no", "no", DialogKind::Question, "result=\"\",status=0,value=0",
         "DIALOG question [Cap]: Sure? -> no\nFinished dialog - IDCANCEL\n"},
        {"message", "after 0 ok", DialogKind::Message, "status=1", "DIALOG message [Cap]: Hello -> after 0 ok\n"},
        {"login abc", "ok abc\tsecret", DialogKind::Login, "password=\"secret\",status=4,username=\"abc\"",
         "DIALOG login [Login]: user -> ok abc\tsecret\n"},
        {"login without a name", "ok \tsecret", DialogKind::Login, "password=\"secret\",status=0,username=\"\"",
         "DIALOG login [Login]: user -> ok \tsecret\n"},
        {"login cancelled", "cancel abc\tsecret", DialogKind::Login, "password=\"\",status=0,username=\"\"",
         "DIALOG login [Login]: user -> cancel abc\tsecret\n"},
        {"login keeps the defaults", "ok", DialogKind::Login, "password=\"pw\",status=5,username=\"user\"",
         "DIALOG login [Login]: user -> ok\n"},
        {"an unfitting line", "yes", DialogKind::Input, "result=\"\",status=0,value=0",
         "DIALOG input [Cap]: Number? -> cancel (script line 1 \"yes\" does not fit the input dialog)\n"},
        {"a message cancelled", "cancel", DialogKind::Message, "status=1",
         "DIALOG message [Cap]: Hello -> ok (script line 1 \"cancel\" does not fit the message dialog)\n"},
    };
    for (const QueuedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Script({c.line});
        Events().clear();
        int32_t id = -1;
        std::string console = ConsoleOf([&] {
            switch (c.kind) {
            case DialogKind::Input:
                id = InputQuery_QueueGetString("Cap", "Number?", "7");
                break;
            case DialogKind::Question:
                id = InputQuery_QueueQuestion("Cap", "Sure?");
                break;
            case DialogKind::Message:
                id = InputQuery_QueueMessage("Cap", "Hello");
                break;
            // Login is the fallback here, so a row of another kind needs a case of its own or it
            // would queue a login.
            default:
                id = InputQuery_QueueLogin("user", "pw");
                break;
            }
        });
        // Three frames bring the plain "ok" rows to their event; the fourth would expose a second
        // event if one came.
        console += Frames(4);
        EXPECT_EQ(console, c.console);
        ASSERT_EQ(Events().size(), 1u);
        // "id" sorts before every other key.
        EXPECT_EQ(Events()[0], Id(id) + "," + c.expected);
        EXPECT_EQ(LoadSave_HttpFind(id), nullptr);  // retired
    }
}

TEST_F(DialogQueueTest, IdsRiseByOneAndAreSharedWithHttpRequests)
{
    Script({"ok", "ok", "ok"});
    const int32_t first = InputQuery_QueueMessage("Cap", "1");
    // Constructing the context takes an id from the same counter, so the question queued after it
    // gets first + 2 instead of first + 1.
    auto* http = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr);
    const int32_t second = InputQuery_QueueQuestion("Cap", "2");
    const int32_t third = InputQuery_QueueGetString("Cap", "3", "");
    EXPECT_EQ(http->m_id, first + 1);
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(third, first + 3);
    EXPECT_EQ(LoadSave_HttpNextId(), first + 4);
    LoadSave_HttpUnlink(http);
}

TEST_F(DialogQueueTest, OneIsShownAtATimeOldestFirstEachAfterThePreviousEvent)
{
    // Lines are used up in the order the dialogs are shown: a waits the default two drawings, b
    // one and c three.
    Script({"ok", "after 1 ok", "after 3 ok"});
    const int32_t a = InputQuery_QueueMessage("Cap", "a");
    const int32_t b = InputQuery_QueueMessage("Cap", "b");
    const int32_t c = InputQuery_QueueMessage("Cap", "c");
    EXPECT_EQ(InputQuery_ShownRequestId(), a);
    std::vector<std::string> perFrame;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        // Each entry is the number of events so far and the id on screen after that frame, with -1
        // for none.
        perFrame.push_back(std::to_string(Events().size()) + ":" + std::to_string(InputQuery_ShownRequestId()));
    }
    // a is drawn twice; the pass that raises its event shows b, drawn once; then c three times.
    const std::vector<int32_t> drawn = {a, a, b, c, c, c};
    EXPECT_EQ(Fake().drawnRequests, drawn);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0], Id(a) + ",status=1");
    EXPECT_EQ(Events()[1], Id(b) + ",status=1");
    EXPECT_EQ(Events()[2], Id(c) + ",status=1");
    const std::string shownC = std::to_string(c);
    // Frame 2 answers a, but its event waits for the pass of frame 3, which also shows b. That
    // frame's drawing closes b, hence "1:-1". Frame 4 raises b's event and shows c, whose third
    // drawing is in frame 6; frame 7 raises the last event.
    const std::vector<std::string> expected = {"0:" + std::to_string(a), "0:-1", "1:-1", "2:" + shownC, "2:" + shownC,
                                               "2:-1", "3:-1", "3:-1", "3:-1", "3:-1"};
    EXPECT_EQ(perFrame, expected);
}

TEST_F(DialogQueueTest, AModalDialogLeavesTheShownQueuedOneAsItIs)
{
    // The first line goes to the queued dialog, which is shown as soon as it is queued; the two
    // modal ones take the next lines in turn.
    Script({"after 3 ok queued", "ok modal", "yes"});
    const int32_t id = InputQuery_QueueGetString("Queued", "q", "default");
    Frames(1);
    std::string answer;
    bool yes = false;
    ConsoleOf([&] {
        EXPECT_TRUE(InputQuery_GetString("Modal", "m", "other", answer));
        yes = InputQuery_ShowQuestion("Modal", "sure?");
    });
    EXPECT_EQ(answer, "modal");
    EXPECT_TRUE(yes);
    EXPECT_EQ(InputQuery_ShownRequestId(), id);
    ASSERT_NE(LoadSave_HttpFind(id), nullptr);
    EXPECT_EQ(LoadSave_HttpFind(id)->m_status.load(), HTTP_STATUS_RUNNING);
    EXPECT_TRUE(Events().empty());
    // Two frames finish the wait of three drawings, the third raises the event and the fourth is
    // spare. "queued" starts with no digit, so its value is 0.
    Frames(4);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], Id(id) + ",result=\"queued\",status=1,value=0");
}

TEST_F(DialogQueueTest, HeadlessEachIsFinishedAtOnceAndCompletesAtTheNextPass)
{
    // No script is set and the dialogs report no display: a message answers ok, the other two
    // cancel and ignore their defaults. Only the first finishes while queueing; the single pass
    // then works through the rest, since none of them waits for a drawing.
    std::string console = ConsoleOf([&] {
        const int32_t message = InputQuery_QueueMessage("Cap", "hi\r\nthere");
        EXPECT_EQ(LoadSave_HttpFind(message)->m_status.load(), HTTP_STATUS_FINISHED);
        InputQuery_QueueGetString("Cap", "n?", "5");
        InputQuery_QueueLogin("me", "pw");
    });
    EXPECT_EQ(console, "DIALOG message [Cap]: hi\\r\\nthere -> ok (no display)\n");
    EXPECT_TRUE(Events().empty());
    console = Frames(1);
    EXPECT_EQ(console,
              "DIALOG input [Cap]: n? -> cancel (no display)\n"
              "DIALOG login [Login]: me -> cancel (no display)\n");
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_NE(Events()[0].find("status=1"), std::string::npos);
    EXPECT_NE(Events()[1].find("result=\"\",status=0"), std::string::npos);
    EXPECT_NE(Events()[2].find("password=\"\",status=0,username=\"\""), std::string::npos);
    EXPECT_TRUE(Fake().drawnRequests.empty());
}

TEST_F(DialogQueueTest, ACompletedRequestIsNotCompletedAgain)
{
    Script({"ok first"});
    const int32_t id = InputQuery_QueueGetString("Cap", "p", "");
    Frames(2);  // answered, not yet passed
    // The request is finished but still waits for its event, the gap in which a late answer could
    // overwrite "first".
    InputQuery_Complete(id, 0, "second");
    InputQuery_Complete(id + 100, 1, "nobody");  // no such request
    Frames(1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], Id(id) + ",result=\"first\",status=1,value=0");
}

TEST_F(DialogQueueTest, TheShownFormTakesTheEventsUntilItCloses)
{
    SDL_Event keyDown{};
    keyDown.type = SDL_KEYDOWN;
    const SDL_Event* event = &keyDown;
    EXPECT_FALSE(Dialog_FilterEvent(event));
    Script({"ok"});
    InputQuery_QueueMessage("Cap", "m");
    EXPECT_TRUE(Dialog_FilterEvent(event));
    EXPECT_FALSE(Dialog_FilterEvent(nullptr));
    Frames(3);
    EXPECT_FALSE(Dialog_FilterEvent(event));
    // Of the four calls only the one made with an open form and a real event reaches it; the null
    // event is refused even while the form is up.
    EXPECT_EQ(Fake().eventsTaken, 1);
}

TEST_F(DialogQueueTest, ShutdownLetsGoOfTheQueueBeforeTheRequestListGoes)
{
    Script({"ok", "ok"});
    InputQuery_QueueMessage("Cap", "1");
    InputQuery_QueueMessage("Cap", "2");
    // The first dialog is on screen and the second still waiting; both must leave the queue before
    // the list destroys their requests.
    Dialog_Shutdown();
    EXPECT_EQ(InputQuery_ShownRequestId(), -1);
    EXPECT_EQ(Fake().shutdowns, 1);
    LoadSave_HttpShutdown();
    EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
    // A request destroyed by the list alone leaves the queue too.
    InputQuery_QueueMessage("Cap", "3");
    LoadSave_HttpShutdown();
    EXPECT_EQ(InputQuery_ShownRequestId(), -1);
    Frames(2);
    EXPECT_TRUE(Events().empty());
}

// Begins no world, since its test raises no events and calls ShutdownRunner itself.
class DialogShutdownTest : public DialogTest {};

// The end of the game closes the forms and lets go of the queue before the request list goes.
TEST_F(DialogShutdownTest, TheEndOfTheGameClosesTheQueuedDialogs)
{
    Script({"ok", "ok"});
    InputQuery_QueueMessage("Cap", "1");
    InputQuery_QueueMessage("Cap", "2");
    testing::internal::CaptureStdout();
    ShutdownRunner();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Fake().shutdowns, 1);
    EXPECT_EQ(InputQuery_ShownRequestId(), -1);
    EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
}

}  // namespace
