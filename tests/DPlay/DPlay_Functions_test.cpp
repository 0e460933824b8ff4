/*
 * Checks the mplay_* builtins where there is no multiplayer connection: how they register and what
 * they answer when called. The fixture appends the family to the shared builtin table, and the
 * tests look up a row there and run its handler directly, without compiling a script. The result
 * is preset to a known value beforehand, which is how a handler that writes nothing is told from
 * one that answers. Error state and the stored session mode outlive a call, so the tests read and
 * reset them as they go.
 */
#include "DPlay/DPlay_Functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "DPlay/DPlay_Main.h"
#include "Function/FunctionTestSupport.h"
#include "Run/Run_State.h"
#include "VM/CompiledErrorSupport.h"

namespace {

// Names paired with their argument counts, in the order the registration is expected to add them;
// the order matters as much as the counts.
constexpr RegisteredBuiltin kFamily[] = {
    {"mplay_init_ipx", 0},        {"mplay_init_tcpip", 1},     {"mplay_init_modem", 2},
    {"mplay_init_serial", 5},     {"mplay_connect_status", 0}, {"mplay_end", 0},
    {"mplay_session_mode", 1},    {"mplay_session_create", 3}, {"mplay_session_find", 0},
    {"mplay_session_name", 1},    {"mplay_session_join", 2},   {"mplay_session_status", 0},
    {"mplay_session_end", 0},     {"mplay_player_find", 0},    {"mplay_player_name", 1},
    {"mplay_player_id", 1},       {"mplay_data_write", 2},     {"mplay_data_read", 1},
    {"mplay_data_mode", 1},       {"mplay_message_send", 3},   {"mplay_message_send_guaranteed", 3},
    {"mplay_message_receive", 1}, {"mplay_message_id", 0},     {"mplay_message_value", 0},
    {"mplay_message_player", 0},  {"mplay_message_name", 0},   {"mplay_message_count", 1},
    {"mplay_message_clear", 1},   {"mplay_ipaddress", 0},
};

// What a handler leaves in its result.
enum class Answer { Zero, EmptyText, Untouched };

// The family registered on the builtin table for the test and taken off again afterwards, so the
// table ends as the test found it; errors are read back from error_last.
class DPlayFunctionsTest : public CompiledErrorTest {
protected:
    void SetUp() override
    {
        // Must be read before the family is added: it marks both where the family's rows begin and
        // where TearDown cuts the table back.
        m_rows = Code_Function_Count();
        InitMplayFunctions();
        CompiledErrorTest::SetUp();
    }
    void TearDown() override
    {
        CompiledErrorTest::TearDown();
        DPlay_Reset();
        // With no earlier rows the whole table is freed; otherwise only the rows from m_rows on
        // go, so builtins registered before this test stay usable.
        if (m_rows == 0)
            Code_Function_Free();
        else
            Code_Function_Truncate(m_rows);
    }

    // The handler of `name` through its row of the table, with an argument block of exactly the
    // values passed and the result preset to `preset`. The caller owns the result.
    ScriptValue Call(const char* name, std::vector<ScriptValue> args = {}, double preset = 0) const
    {
        BuiltinEntry* entry = Row(name);
        ScriptValue result = ScriptValue::Real(preset);
        // A missing row has already been reported as a failure by Row, and the preset then comes
        // back unchanged.
        if (entry != nullptr) {
            // Set by hand before the handler runs, because this call doesn't go through a script.
            g_CurrentBuiltin = entry;
            entry->handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()),
                           args.empty() ? nullptr : args.data());
        }
        // The arguments are released here once the handler is done, so a caller that passes
        // strings must not free them again.
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return result;
    }

    // The family's row of `name` (the rows registered by this test, never an older one).
    BuiltinEntry* Row(const char* name) const
    {
        for (int32_t i = m_rows; i < Code_Function_Count(); ++i) {
            if (std::strcmp(Code_Function_Get(i)->name, name) == 0)
                return Code_Function_Get(i);
        }
        ADD_FAILURE() << name << " is not registered";
        return nullptr;
    }

    // Gives the text of a raised error, or an empty string if none was raised. The text is copied
    // before the reset, and the reset lets the next check start without this error.
    static std::string TakeError()
    {
        const std::string text = Error_Occurred() ? Error_GetLastShown() : "";
        Error_ResetState();
        return text;
    }

    // Untouched only holds if the call was preset to 7. A failed ASSERT leaves this helper alone,
    // not the test that called it.
    static void ExpectAnswer(ScriptValue* result, Answer answer)
    {
        switch (answer) {
        case Answer::Zero:
            EXPECT_EQ(result->kind, VALUE_REAL);
            EXPECT_EQ(result->real, 0);
            break;
        case Answer::EmptyText:
            // Stops here on another kind, before text is read from a value that holds none.
            ASSERT_EQ(result->kind, VALUE_STRING);
            ASSERT_NE(result->text, nullptr);  // the empty text, never a null one
            EXPECT_STREQ(result->text, "");
            break;
        case Answer::Untouched:
            EXPECT_EQ(result->kind, VALUE_REAL);
            EXPECT_EQ(result->real, 7);
            break;
        }
    }

    int32_t m_rows = 0;
};

TEST_F(DPlayFunctionsTest, TheFamilyRegistersInItsOrderWithItsCounts)
{
    // The family takes indexes m_rows to m_rows + 28, so on an empty table that is 0 to 28.
    EXPECT_EQ(Code_Function_Count(), m_rows + 29);
    EXPECT_EQ(std::string(Code_Function_Get(m_rows)->name), "mplay_init_ipx");
    ExpectRegisteredInOrder(kFamily);
    EXPECT_STREQ(DPLAY_FAMILY_LABEL, "DPlay..");
}

// mplay_session_mode and mplay_message_name are left out of the cases, since they have tests of
// their own below. For mplay_session_create, with a count of 3, the handler runs with three reals,
// with nothing, and with three strings.
TEST_F(DPlayFunctionsTest, EveryBuiltinGivesItsFixedAnswerWithOrWithoutArguments)
{
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"mplay_init_ipx", Answer::Zero},          {"mplay_init_tcpip", Answer::Zero},
        {"mplay_init_modem", Answer::Zero},        {"mplay_init_serial", Answer::Zero},
        {"mplay_connect_status", Answer::Zero},    {"mplay_end", Answer::Untouched},
        {"mplay_session_create", Answer::Zero},    {"mplay_session_find", Answer::Zero},
        {"mplay_session_name", Answer::EmptyText}, {"mplay_session_join", Answer::Zero},
        {"mplay_session_status", Answer::Zero},    {"mplay_session_end", Answer::Untouched},
        {"mplay_player_find", Answer::Zero},       {"mplay_player_name", Answer::EmptyText},
        {"mplay_player_id", Answer::Zero},         {"mplay_data_write", Answer::Zero},
        {"mplay_data_read", Answer::Zero},         {"mplay_data_mode", Answer::Untouched},
        {"mplay_message_send", Answer::Zero},      {"mplay_message_send_guaranteed", Answer::Zero},
        {"mplay_message_receive", Answer::Zero},   {"mplay_message_id", Answer::Zero},
        {"mplay_message_value", Answer::Zero},     {"mplay_message_player", Answer::Zero},
        {"mplay_message_count", Answer::Zero},     {"mplay_message_clear", Answer::Untouched},
        {"mplay_ipaddress", Answer::EmptyText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t count = Row(c.name)->argCount;
        // Its own count of numbers, of strings (a player or session by name), and none at all.
        const std::vector<std::vector<ScriptValue>> argumentSets = {
            std::vector<ScriptValue>(count, ScriptValue::Real(2)), {}};
        for (const auto& args : argumentSets) {
            CValueHolder result(Call(c.name, args, c.answer == Answer::Untouched ? 7 : 0));
            ExpectAnswer(result.get(), c.answer);
        }
        std::vector<ScriptValue> texts;
        for (int32_t i = 0; i < count; ++i)
            texts.push_back(ScriptValue::String("player"));
        // The strings are moved in because Call frees them.
        CValueHolder result(Call(c.name, std::move(texts), c.answer == Answer::Untouched ? 7 : 0));
        ExpectAnswer(result.get(), c.answer);
        // Read once for the case's three calls, with no reset between them.
        EXPECT_EQ(TakeError(), "");
    }
}

// A real counts as true only above 0.5: 0.6 stores true, while 0.5 and -3 store false. The text
// "1" doesn't turn the mode on.
TEST_F(DPlayFunctionsTest, TheSessionModeIsStoredButConnectsNothing)
{
    const struct {
        double mode;
        bool asText;  // passed as the text "1" instead
        bool stored;  // the mode afterwards, starting from false
    } cases[] = {
        {1, false, true},  {0.6, false, true}, {0.5, false, false}, {1.5, false, true},
        {0, false, false}, {-3, false, false}, {1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.asText ? " as text" : ""));
        // Back to false for each case, so a true afterwards can only come from this call.
        DPlay_SetSessionMode(false);
        const ScriptValue mode = c.asText ? ScriptValue::String("1") : ScriptValue::Real(c.mode);
        CValueHolder result(Call("mplay_session_mode", {mode}, 7));
        EXPECT_EQ(result->real, 7);  // untouched
        EXPECT_EQ(DPlay_SessionMode(), c.stored);
        EXPECT_EQ(TakeError(), "");
        CValueHolder status(Call("mplay_connect_status"));
        ExpectAnswer(status.get(), Answer::Zero);
        CValueHolder session(Call("mplay_session_status"));
        ExpectAnswer(session.get(), Answer::Zero);
    }
    // A call without its argument reads none and changes nothing.
    DPlay_SetSessionMode(true);
    // Starts from true so that a call wrongly storing false would show. Output printed during the
    // failing call is captured and dropped.
    testing::internal::CaptureStdout();
    CValueHolder result(Call("mplay_session_mode"));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(DPlay_SessionMode());
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

TEST_F(DPlayFunctionsTest, TheLastMessageIsEmptyAndItsSenderUnknown)
{
    // Both results are held at once: had the first been freed, the second could reuse its address
    // and the pointer comparison would mean nothing.
    CValueHolder first(Call("mplay_message_name"));
    CValueHolder second(Call("mplay_message_name"));
    for (ScriptValue* name : {first.get(), second.get()}) {
        ASSERT_EQ(name->kind, VALUE_STRING);
        ASSERT_NE(name->text, nullptr);
        EXPECT_STREQ(name->text, "(unknown)");
    }
    EXPECT_NE(first->text, second->text);  // a fresh string every call

    // Preset to 5, so a zero here must have been written by the handler.
    CValueHolder value(Call("mplay_message_value", {}, 5));
    ExpectAnswer(value.get(), Answer::Zero);
    for (const char* query : {"mplay_message_id", "mplay_message_player"}) {
        CValueHolder answer(Call(query, {}, 5));
        ExpectAnswer(answer.get(), Answer::Zero);
    }
    // The lookup itself has no name for player 0 and gives null, whereas the builtin above answers
    // with a readable text.
    EXPECT_EQ(DPlay_PlayerName(0), nullptr);
}

}  // namespace
