// The push-notification and Windows 8 builtins of other platforms: their registration, the fixed
// answers with their console lines, and the push event queue holding the newest event first.
#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Function.h"
#include "Function/Function_Push.h"
#include "Run/Run_Push.h"
#include "Value/Code_Value.h"

namespace {

// Calls a handler with `argc` real arguments; the result and what the debug console got.
struct PushAnswer {
    double result;
    std::string console;
};

// The registry is bypassed: the handler runs directly, with null for both instances, so only
// handlers that answer without an instance can be tested through here.
PushAnswer Call(BuiltinHandler handler, int32_t argc)
{
    ScriptValue args[8];
    for (ScriptValue& arg : args)
        arg = ScriptValue::Real(1);
    // None of the cases expects 7, so a handler that leaves its result untouched fails on the
    // value.
    ScriptValue result = ScriptValue::Real(7);
    testing::internal::CaptureStdout();
    handler(&result, nullptr, nullptr, argc, args);
    const std::string console = testing::internal::GetCapturedStdout();
    // A non-fatal check is needed here, because the ASSERT macros return without a value and do
    // not compile in a function that returns one.
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    return {result.real, console};
}

// The id of a builtin, registering the two families once when they are missing.
int32_t IdOf(const char* name)
{
    int32_t id = -1;
    // One name of each family stands for the whole family. The push names go in first, which gives
    // them the lower ids that RegisterInOrderWithTheirCounts expects.
    if (!Code_Function_Find("push_local_notification", &id))
        InitPushFunctions();
    if (!Code_Function_Find("win8_livetile_tile_notification", &id))
        InitWin8Functions();
    // The probes above write to the same variable. Without this reset, a name that is not found
    // could come back with the id of a probe.
    id = -1;
    Code_Function_Find(name, &id);
    return id;
}

TEST(PushBuiltins, AnswerAsNotSupported)
{
    const struct {
        BuiltinHandler handler;
        int32_t argc;
        double result;
        const char* console;
    } cases[] = {
        {F_PushLocalNotification, 4, 0, "Push notification functionality not supported on this platform\n"},
        {F_PushGetFirstLocalNotification, 1, -1, ""},
        {F_PushGetNextLocalNotification, 1, -1, ""},
        {F_PushCancelLocalNotification, 1, -1, ""},
        {F_Win8LivetileTileNotification, 3, 0, "Windows8 functionality not supported\n"},
        {F_Win8LivetileTileNotification, 0, 0, "Windows8 functionality not supported\n"},
    };
    for (const auto& c : cases) {
        // The second call shows that neither the answer nor the console line is given only once.
        for (int call = 0; call < 2; ++call) {
            const PushAnswer answer = Call(c.handler, c.argc);
            EXPECT_EQ(answer.result, c.result) << c.console;
            EXPECT_NE(answer.console.find(c.console), std::string::npos) << answer.console;
            // The search resumes one character after the first hit, so a line printed twice in one
            // call fails. When the line is absent, npos + 1 wraps to 0 and this search finds
            // nothing either, leaving the failure to the check above.
            EXPECT_EQ(answer.console.find(c.console, answer.console.find(c.console) + 1), std::string::npos)
                << "one line a call: " << answer.console;
        }
    }
}

TEST(PushBuiltins, RegisterInOrderWithTheirCounts)
{
    const struct {
        const char* name;
        int32_t argCount;
        BuiltinHandler handler;
    } rows[] = {
        {"push_local_notification", 4, F_PushLocalNotification},
        {"push_get_first_local_notification", 1, F_PushGetFirstLocalNotification},
        {"push_get_next_local_notification", 1, F_PushGetNextLocalNotification},
        {"push_cancel_local_notification", 1, F_PushCancelLocalNotification},
        {"win8_livetile_tile_notification", 4, F_Win8LivetileTileNotification},
        {"win8_share_text", 3, F_Win8LivetileTileNotification},
        {"win8_secondarytile_pin", 8, F_Win8LivetileTileNotification},
        {"win8_livetile_notification_end", 0, F_Win8LivetileTileNotification},
    };
    // Starting at -1 lets the first row have id 0.
    int32_t previous = -1;
    for (const auto& row : rows) {
        const int32_t id = IdOf(row.name);
        ASSERT_GE(id, 0) << row.name;
        // The ids only have to rise, not to be adjacent, because the rows are a selection of the
        // Windows 8 names.
        EXPECT_GT(id, previous) << row.name;
        previous = id;
        const BuiltinEntry* entry = Code_Function_Get(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->argCount, row.argCount) << row.name;
        EXPECT_EQ(entry->handler, row.handler) << row.name;
    }
    // The 33 Windows 8 names follow each other.
    EXPECT_EQ(IdOf("win8_livetile_notification_end") - IdOf("win8_livetile_tile_notification"), 32);
}

TEST(PushQueue, HoldsTheNewestEventFirst)
{
    // The queue is shared state, so events left by an earlier test would upset the count and the
    // positions below.
    Push_ClearQueue();
    testing::internal::CaptureStdout();
    Push_QueueEvent(true, 3, "first");
    // Null text is accepted; the event then reports hasText as false.
    Push_QueueEvent(false, 5, nullptr);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Queue PushEvent: type=3\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Queue PushEvent: type=5\n"), std::string::npos) << console;
    ASSERT_EQ(Push_QueuedCount(), 2u);
    PushEvent event;
    ASSERT_TRUE(Push_QueuedAt(0, &event));
    EXPECT_EQ(event.type, 5);
    EXPECT_FALSE(event.local);
    EXPECT_FALSE(event.hasText);
    // The same variable is read into again, so type and local must both be overwritten: 5 and
    // false become 3 and true.
    ASSERT_TRUE(Push_QueuedAt(1, &event));
    EXPECT_EQ(event.type, 3);
    EXPECT_TRUE(event.local);
    EXPECT_EQ(event.text, "first");
    // With two events the valid positions are 0 and 1; a position equal to the count is refused.
    EXPECT_FALSE(Push_QueuedAt(2, &event));
    // The asynchronous pass raises none of them on this platform.
    Push_ProcessEvents();
    EXPECT_EQ(Push_QueuedCount(), 2u);
    Push_ClearQueue();
    EXPECT_EQ(Push_QueuedCount(), 0u);
}

}  // namespace
