// The dialog, splash, high-score and legacy builtins of the "Interaction.." family: their place
// in the family, what each passes to a dialog (caption, converted text, default text) and what it
// does with each answer, the number formats, the debugger keep-alive bracket, the settings they
// keep and the console lines of the builtins this platform does not have.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Dialog/Dialog_InputQuery.h"
#include "Dialog/Dialog_KeepAlive.h"
#include "Dialog/Dialog_Text.h"
#include "Function/DialogAnswersTestSupport.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_Dialog.h"
#include "Function/Function_Highscore.h"
#include "Function/Function_MediaInterface.h"
#include "Function/ScoreTableTestSupport.h"
#include "Run/Run_Splash.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Services/Debug.h"
#include "Services/SocketTestSupport.h"

namespace {

class DialogBuiltinTest : public FunctionTest {
protected:
    void SetUp() override
    {
        m_caption = Dialog_Caption();
        int32_t id = -1;
        if (!Code_Function_Find("show_message", &id))
            InitInteractionFunctions();
        m_splash = g_SplashSettings;
        m_highscore = g_HighscoreSettings;
        m_score = g_Run.score;
        m_scoreTable.emplace();
        Dialog_SetCaption("Caption");
        FunctionTest::SetUp();
    }
    void TearDown() override
    {
        m_scoreTable.reset();
        CDialogAnswers::CloseAll();  // the requests' answers are memory blocks the check below counts
        FunctionTest::TearDown();
        g_Run.score = m_score;
        g_HighscoreSettings = m_highscore;
        g_SplashSettings = m_splash;
        Dialog_SetCaption(m_caption.c_str());
    }

    CDialogAnswers m_dialogs;

private:
    std::string m_caption;
    SplashSettings m_splash;
    HighscoreSettings m_highscore;
    int32_t m_score = 0;
    std::optional<CScoreTableKeeper> m_scoreTable;
};

// A debugger driver that reports a connection, counts its polls and notes the keep-alive
// bracket in the current CDialogAnswers record; the rest is the stand-in's.
class CConnectedDebugger {
public:
    CConnectedDebugger() { Ticks() = 0; }
    CConnectedDebugger(const CConnectedDebugger&) = delete;
    CConnectedDebugger& operator=(const CConnectedDebugger&) = delete;

    // How often the debugger was polled (by the keep-alive thread).
    static std::atomic<int32_t>& Ticks()
    {
        static std::atomic<int32_t> ticks{0};
        return ticks;
    }

private:
    static DebugDriver Table()
    {
        DebugDriver table = *g_DebugDriver.StandIn();
        table.isConnected = [] { return true; };
        table.tick = [] { ++Ticks(); };
        table.profilerSetPaused = CDialogAnswers::NotePaused;
        return table;
    }

    const DebugDriver m_table = Table();
    CInstalled<DebugDriver> m_installed{g_DebugDriver, &m_table};
};

const char* const kE300 = "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
                          "3750804478640437044438328838781769425232353604305756447921847867069828483872009265758037"
                          "3783023379478809005936895323497079994508111903896764088007465274278014249457925878882005"
                          "6842838115669472196386865459400540160";

}  // namespace

// The builtins come first in the family, after the game's title has become the dialogs' caption.
TEST_F(DialogBuiltinTest, TheFamilyRegistersTheDialogBuiltinsFirstAfterCopyingTheTitle)
{
    const RegisteredBuiltin rows[] = {
        {"splash_set_caption", 1}, {"splash_set_fullscreen", 1}, {"splash_set_border", 1},
        {"splash_set_size", 2}, {"splash_set_adapt", 1}, {"splash_set_top", 1}, {"splash_set_color", 1},
        {"splash_set_main", 1}, {"splash_set_scale", 1}, {"splash_set_cursor", 1}, {"splash_set_interrupt", 1},
        {"splash_set_stop_key", 1}, {"splash_set_stop_mouse", 1}, {"splash_show_video", 2},
        {"splash_show_image", 2}, {"splash_show_text", 2}, {"show_image", 3}, {"show_video", 3}, {"show_text", 4},
        {"show_message", 1}, {"show_question", 1}, {"show_message_async", 1}, {"show_question_async", 1},
        {"show_error", 2}, {"show_info", 0}, {"load_info", 1}, {"highscore_show", 1},
        {"highscore_set_background", 1}, {"highscore_set_border", 1}, {"highscore_set_font", 3},
        {"highscore_set_strings", 3}, {"highscore_set_colors", 3}, {"highscore_show_ext", 7},
        {"highscore_clear", 0}, {"highscore_add", 2}, {"highscore_add_current", 0}, {"highscore_value", 1},
        {"highscore_name", 1}, {"draw_highscore", 4}, {"show_message_ext", 4}, {"message_background", 1},
        {"message_button", 1}, {"message_alpha", 1}, {"message_text_font", 4}, {"message_button_font", 4},
        {"message_input_font", 4}, {"message_mouse_color", 1}, {"message_input_color", 1},
        {"message_position", 2}, {"message_size", 2}, {"message_caption", 2}, {"show_menu", 2},
        {"show_menu_pos", 4}, {"get_integer", 2}, {"get_integer_async", 2}, {"get_string", 2},
        {"get_string_async", 2}, {"get_login_async", 2}, {"get_color", 1}, {"get_open_filename", 2},
        {"get_save_filename", 2}, {"get_open_filename_ext", 4}, {"get_save_filename_ext", 4},
        {"get_directory", 1}, {"get_directory_alt", 2},
        // The keyboard builtins follow.
        {"keyboard_get_numlock", 0}};
    static_assert(sizeof rows / sizeof rows[0] == 66);
    ExpectRegisteredInOrder(rows);

    // A second registration appends the family to the table: it starts with the first dialog row.
    const GameInfo info = g_GameInfo;
    g_GameInfo.displayName = "The Tale of Two";
    const int32_t first = Code_Function_Count();
    InitInteractionFunctions();
    EXPECT_STREQ(Dialog_Caption(), "The Tale of Two");
    for (size_t i = 0; i < std::size(rows); ++i) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, rows[i].name);
    }
    Code_Function_Truncate(first);
    g_GameInfo = info;
}

// Reals become text in three formats; none overflows or converts outside the int range.
TEST_F(DialogBuiltinTest, RealsAreWrittenInTheFormatOfEachBuiltin)
{
    const struct {
        double value;
        const char* message;      // show_message: whole as "%d" of the truncated value, else "%.2f"
        const char* fixed;        // get_string's default: "%.2f"
        const char* rounded;      // get_integer's and the queued inputs' default: "%d" of the rounded value
        double integerOnCancel;   // get_integer's answer when cancelled
    } cases[] = {
        {3, "3", "3.00", "3", 3},
        {2.5, "2.50", "2.50", "2", 2},
        {3.5, "3.50", "3.50", "4", 4},
        {7, "7", "7.00", "7", 7},
        {-7, "-7", "-7.00", "-7", -7},
        {-0.4, "-0.40", "-0.40", "0", 0},
        {2147483648.0, "2147483648", "2147483648.00", "2147483648", 2147483648.0},
        {1099511627776.0, "1099511627776", "1099511627776.00", "1099511627776", 1099511627776.0},
        {std::nan(""), "nan", "nan", "nan", std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Real("show_message", {R(c.value)}), 1);
        EXPECT_EQ(Text("get_string", {S("p"), R(c.value)}), "");
        const double integer = Real("get_integer", {S("p"), R(c.value)});
        EXPECT_TRUE(integer == c.integerOnCancel || (std::isnan(integer) && std::isnan(c.integerOnCancel)));
        Real("get_string_async", {S("p"), R(c.value)});
        Real("get_integer_async", {S("p"), R(c.value)});
        m_dialogs.Frames();  // the second queued dialog opens as the first one's answer is passed
        const std::vector<DialogSeen> seen = m_dialogs.Take();
        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_EQ(seen[1].defaultText, c.fixed);
        EXPECT_EQ(seen[2].defaultText, c.rounded);
        EXPECT_EQ(seen[3].defaultText, c.rounded);
        EXPECT_EQ(seen[4].defaultText, c.rounded);
    }

    // 1e300 as a whole number: every digit, beyond any fixed buffer of the old formats.
    Real("show_message", {R(1e300)});
    Text("get_string", {S("p"), R(1e300)});
    EXPECT_EQ(Real("get_integer", {S("p"), R(1e300)}), 1e300);
    Real("get_integer_async", {S("p"), R(1e300)});
    const std::vector<DialogSeen> seen = m_dialogs.Take();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, kE300);
    EXPECT_EQ(seen[1].defaultText, std::string(kE300) + ".00");
    EXPECT_EQ(seen[2].defaultText, kE300);
    EXPECT_EQ(seen[3].defaultText, kE300);
}

// "#" starts a new line in every text shown, "\#" shows a "#"; the login texts are taken as given.
TEST_F(DialogBuiltinTest, HashesBecomeLineBreaksInEveryTextShown)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {{"one#two", "one\rtwo"}, {"a\\#b", "a#b"}, {"##", "\r\r"}, {"plain", "plain"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Real("show_message", {S(c.given)});
        Real("show_question", {S(c.given)});
        Text("get_string", {S(c.given), S(c.given)});
        Real("get_integer", {S(c.given), S(c.given)});
        Real("show_message_async", {S(c.given)});
        Real("show_question_async", {S(c.given)});
        Real("get_string_async", {S(c.given), S(c.given)});
        Real("get_login_async", {S(c.given), S(c.given)});
        m_dialogs.Frames();  // each queued dialog opens as the previous one's answer is passed
        const std::vector<DialogSeen> seen = m_dialogs.Take();
        ASSERT_EQ(seen.size(), 8u);
        const char* const kinds[] = {"message",         "question",        "input",        "input",
                                     "queued message",  "queued question", "queued input", "queued login"};
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(seen[i].kind, kinds[i]);
            EXPECT_EQ(seen[i].text, c.shown) << kinds[i];
            EXPECT_EQ(seen[i].caption, "Caption") << kinds[i];
        }
        EXPECT_EQ(seen[7].kind, "queued login");
        EXPECT_EQ(seen[2].defaultText, c.shown);
        EXPECT_EQ(seen[3].defaultText, c.shown);
        EXPECT_EQ(seen[6].defaultText, c.shown);
        EXPECT_EQ(seen[7].text, c.given);
        EXPECT_EQ(seen[7].defaultText, c.given);
    }
}

// What each answer gives: the input's text, atof of it for get_integer, yes or no.
TEST_F(DialogBuiltinTest, EachBuiltinAnswersWhatThePlayerAnswered)
{
    const struct {
        const char* answer;
        double integer;  // get_integer("p", 7)
        const char* text;  // get_string("p", "def")
    } cases[] = {
        {"cancel", 7, ""},
        {"ok", 7, "def"},  // confirmed without typing: the default
        {"ok 12abc", 12, "12abc"},
        {"ok abc", 0, "abc"},
        {"ok -3.5e2", -350, "-3.5e2"},
        {"ok ", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_dialogs.Answer({c.answer, c.answer});
        EXPECT_EQ(Real("get_integer", {S("p"), R(7)}), c.integer);
        EXPECT_EQ(Text("get_string", {S("p"), S("def")}), c.text);
    }
    // A string default: 0 until a number is confirmed.
    m_dialogs.Answer({"cancel", "ok 5"});
    EXPECT_EQ(Real("get_integer", {S("p"), S("9")}), 0);
    EXPECT_EQ(Real("get_integer", {S("p"), S("9")}), 5);

    m_dialogs.Answer({"yes", "no", "cancel"});
    EXPECT_EQ(Real("show_question", {S("q")}), 1);
    EXPECT_EQ(Real("show_question", {S("q")}), 0);
    EXPECT_EQ(Real("show_question", {S("q")}), 0);
    m_dialogs.Take();

    // A default that is neither a string nor a real asks nothing.
    EXPECT_EQ(Text("get_string", {S("p"), ScriptValue::Undefined()}), "");
    EXPECT_EQ(Real("get_integer", {S("p"), ScriptValue::Undefined()}), 0);
    EXPECT_EQ(Real("get_string_async", {S("p"), ScriptValue::Undefined()}), 0);
    EXPECT_EQ(Real("show_message", {ScriptValue::Undefined()}), 1);
    EXPECT_EQ(Real("show_message_async", {ScriptValue::Undefined()}), 1);
    EXPECT_TRUE(m_dialogs.Take().empty());
}

// Long prompts and typed answers pass whole. A default passes whole up to the dialogs' longest
// default and is cut there; confirmed as it is, it answers at most the dialogs' longest answer.
TEST_F(DialogBuiltinTest, LongTextsPassWholeUpToTheDialogsLimits)
{
    const std::string longText(9000, 'x');
    const std::string longestDefault = longText.substr(0, kDialogDefaultBytes);
    const std::string longestAnswer = longText.substr(0, kDialogAnswerBytes);
    const std::string answer = "\xD0\x96" + std::string(4094, 'y');  // non-ASCII first
    m_dialogs.Answer({"ok", "ok " + answer, "ok"});
    EXPECT_TRUE(Text("get_string", {S("p"), S(longestDefault.c_str())}) == longestAnswer);
    EXPECT_EQ(Text("get_string", {S(longText.c_str()), S("d")}), answer);
    EXPECT_TRUE(Text("get_string", {S("p"), S(longText.c_str())}) == longestAnswer);
    Real("get_string_async", {S("p"), S(longestDefault.c_str())});
    const std::vector<DialogSeen> seen = m_dialogs.Take();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].defaultText == longestDefault);
    EXPECT_TRUE(seen[1].text == longText);
    EXPECT_TRUE(seen[2].defaultText == longestDefault);
    EXPECT_TRUE(seen[3].defaultText == longestDefault);
}

// The queued dialogs answer the module's request ids, one after the other.
TEST_F(DialogBuiltinTest, QueuedDialogsAnswerTheirRequestIds)
{
    const double first = Real("show_message_async", {S("m")});
    EXPECT_EQ(Real("get_integer_async", {S("p"), R(1)}), first + 1);
    EXPECT_EQ(Real("get_login_async", {S("user"), S("secret")}), first + 2);
    EXPECT_EQ(Real("show_question_async", {S("q")}), first + 3);
    EXPECT_EQ(Real("get_string_async", {S("p"), S("d")}), first + 4);
    // One is on screen at a time, oldest first: each opens as the previous one's answer is passed.
    EXPECT_EQ(m_dialogs.Take().size(), 1u);
    m_dialogs.Frames();
    std::vector<std::string> kinds;
    for (const DialogSeen& seen : m_dialogs.Take())
        kinds.push_back(seen.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"queued input", "queued login", "queued question", "queued input"}));
}

// get_login_async queues a form only for exactly two strings.
TEST_F(DialogBuiltinTest, LoginWithWrongCountsOrKindsDoesNothing)
{
    const std::vector<std::vector<ScriptValue>> wrong = {
        {},
        {S("user")},
        {S("user"), S("secret"), S("more")},
        {R(1), S("secret")},
        {S("user"), R(2)},
        {S("user"), ScriptValue::Undefined()},
    };
    for (const std::vector<ScriptValue>& args : wrong) {
        SCOPED_TRACE(args.size());
        CValueHolder result(CallHandlerExactly(nullptr, "get_login_async", args));
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_EQ(result->real, 0);
    }
    EXPECT_TRUE(m_dialogs.Take().empty());
    EXPECT_EQ(TakeError(), "");
}

// With a debugger connected the modal dialogs keep it answered while they are open; the queued
// ones hold nothing and need no bracket.
TEST_F(DialogBuiltinTest, ModalDialogsKeepAConnectedDebuggerAnswered)
{
    Real("show_message", {S("m")});
    EXPECT_EQ(m_dialogs.Take().size(), 1u);  // no debugger: no bracket

    CConnectedDebugger debugger;
    Real("show_message", {S("m")});
    Real("show_question", {S("q")});
    Text("get_string", {S("p"), S("d")});
    Real("get_integer", {S("p"), R(1)});
    Real("show_message_async", {S("m")});
    Real("get_string_async", {S("p"), R(1)});
    m_dialogs.Frames();
    EXPECT_FALSE(Debug_DialogPollRunning());
    // Each bracket's thread polled the debugger at least once before it was joined.
    EXPECT_GE(CConnectedDebugger::Ticks().load(), 4);
    const std::vector<DialogSeen> seen = m_dialogs.Take();
    const char* const expected[] = {"poll start", "message", "poll stop", "poll start", "question", "poll stop",
                                    "poll start", "input",   "poll stop", "poll start", "input",    "poll stop",
                                    "queued message", "queued input"};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        const std::string what = seen[i].kind == "poll" ? "poll " + seen[i].caption : seen[i].kind;
        EXPECT_EQ(what, expected[i]) << i;
    }
}

// The builtins this platform does not have write their console lines exactly and answer their
// fixed results.
TEST_F(DialogBuiltinTest, LegacyBuiltinsWriteTheirExactConsoleLines)
{
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* console;
        const char* result;  // "1", "0" or "" (an empty string)
    } cases[] = {
        {"show_info", {}, "show_info(str) not supported\n", "0"},
        {"load_info", {S("a.rtf")}, "load_info(str) not supported\n", "0"},
        {"show_message_ext", {S("t"), S("a"), S("b"), S("c")}, "show_message_ext(str,but1,but2,but3) not impleneted\n",
         "1"},
        {"message_background", {R(1)}, "message_background(back) not impleneted\n", "0"},
        {"message_button", {R(1)}, "message_button(spr) not impleneted\n", "0"},
        {"message_alpha", {R(1)}, "message_alpha(alpha) not impleneted\n", "0"},
        {"message_text_font", {S("f"), R(1), R(2), R(3)}, "message_text_font(name,size,color,style) not impleneted\n",
         "0"},
        {"message_button_font", {S("f"), R(1), R(2), R(3)},
         "message_button_font(name,size,color,style) not impleneted\n", "0"},
        {"message_input_font", {S("f"), R(1), R(2), R(3)},
         "message_input_font(name,size,color,style) not impleneted\n", "0"},
        {"message_mouse_color", {R(1)}, "message_mouse_color(col) not impleneted\n", "0"},
        {"message_input_color", {R(1)}, "message_input_color(col) not impleneted\n", "0"},
        {"message_position", {R(1), R(2)}, "message_position(x,y) not impleneted\n", "0"},
        {"message_size", {R(1), R(2)}, "message_size(w,h)not impleneted\n", "0"},
        {"message_caption", {R(1), S("s")}, "message_caption(show,str) not impleneted\n", "0"},
        {"show_menu", {S("a|b"), R(1)}, "show_menu(str,default) not implemented.\n", "0"},
        {"show_menu_pos", {R(1), R(2), S("a|b"), R(1)}, "show_menu_pos(X,Y,str,default) not implemented.\n", "0"},
        {"get_color", {R(255)}, "get_color(def) is not implemented\n", "0"},
        {"get_directory", {S("d")}, "get_directory(dname) not implemented.\n", ""},
        {"get_directory_alt", {S("c"), S("r")}, "get_directory_alt(capt,root) not implemented.\n", ""},
        {"highscore_set_font", {S("Arial"), R(14), R(0)}, "Function F_HighscoreSetFont has no implementation.\n\n",
         "0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        CValueHolder result(Call(c.name, std::move(c.args)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        if (c.result[0] == '\0') {
            EXPECT_EQ(result->kind, VALUE_STRING);
        } else {
            ASSERT_EQ(result->kind, VALUE_REAL);
            EXPECT_EQ(result->real, std::stod(c.result));
        }
    }
    EXPECT_TRUE(m_dialogs.Take().empty());
    EXPECT_EQ(g_HighscoreSettings.fontName, "Arial");
    EXPECT_EQ(g_HighscoreSettings.fontSize, 14);
}

// A flag is on when it rounds, halves to even, to a positive integer.
TEST_F(DialogBuiltinTest, SplashSettersKeepTheirFlagsAndValues)
{
    const struct {
        const char* name;
        uint8_t SplashSettings::*flag;
    } setters[] = {
        {"splash_set_fullscreen", &SplashSettings::fullscreen}, {"splash_set_border", &SplashSettings::border},
        {"splash_set_adapt", &SplashSettings::adapt},           {"splash_set_top", &SplashSettings::top},
        {"splash_set_main", &SplashSettings::mainWindow},       {"splash_set_cursor", &SplashSettings::cursor},
        {"splash_set_interrupt", &SplashSettings::interrupt},   {"splash_set_stop_key", &SplashSettings::stopKey},
        {"splash_set_stop_mouse", &SplashSettings::stopMouse},
    };
    const struct {
        double value;
        uint8_t on;
    } values[] = {{1, 1}, {0, 0}, {0.5, 0}, {1.5, 1}, {2.5, 1}, {0.6, 1}, {-1, 0}, {std::nan(""), 0}, {1e300, 1}};
    for (const auto& setter : setters) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(v.value));
            g_SplashSettings.*setter.flag = 7;
            Real(setter.name, {R(v.value)});
            EXPECT_EQ(g_SplashSettings.*setter.flag, v.on);
        }
    }
    Real("splash_set_size", {R(800.5), R(601.5)});
    Real("splash_set_color", {R(255.4)});
    Real("splash_set_scale", {R(1.25)});
    Real("splash_set_caption", {S("Intro")});
    EXPECT_EQ(g_SplashSettings.width, 800);
    EXPECT_EQ(g_SplashSettings.height, 602);
    EXPECT_EQ(g_SplashSettings.colour, 255);
    EXPECT_EQ(g_SplashSettings.scale, 1.25);
    EXPECT_TRUE(g_SplashSettings.hasCaption);
    EXPECT_EQ(g_SplashSettings.caption, "Intro");
    Real("splash_set_caption", {R(3)});
    EXPECT_FALSE(g_SplashSettings.hasCaption);
    EXPECT_EQ(g_SplashSettings.caption, "");

    // show_*: full screen or the main window, never both.
    Real("show_image", {S("a.png"), R(1), R(100)});
    EXPECT_EQ(g_SplashSettings.fullscreen, 1);
    EXPECT_EQ(g_SplashSettings.mainWindow, 0);
    Real("show_video", {S("a.mp4"), R(0.5), R(1)});
    EXPECT_EQ(g_SplashSettings.fullscreen, 0);
    EXPECT_EQ(g_SplashSettings.mainWindow, 1);
    Real("show_text", {S("a.txt"), R(2), R(0xFF00FF), R(100)});
    EXPECT_EQ(g_SplashSettings.fullscreen, 1);
    EXPECT_EQ(g_SplashSettings.mainWindow, 0);
    EXPECT_EQ(g_SplashSettings.colour, 0xFF00FF);
    for (const char* name : {"splash_show_video", "splash_show_image", "splash_show_text"})
        EXPECT_EQ(Real(name, {R(0), R(1)}), 0) << name;  // a file that is no string shows nothing either
    EXPECT_TRUE(m_dialogs.Take().empty());
}

// The table's edge cases: the nobody text of highscore_clear, the "DEFAULT" entry, other places.
TEST_F(DialogBuiltinTest, HighScoreBuiltinsKeepTheTableAndTheirSettings)
{
    Real("highscore_set_strings", {S("Best"), S("---"), S("Esc")});
    Real("highscore_clear");
    for (double place = 1; place <= 10; ++place) {
        EXPECT_EQ(Text("highscore_name", {R(place)}), "---") << place;
        EXPECT_EQ(Real("highscore_value", {R(place)}), 0) << place;
    }
    EXPECT_EQ(g_HighscoreSettings.caption, "Best");
    EXPECT_EQ(g_HighscoreSettings.escape, "Esc");

    g_Run.score = 1234;
    Real("highscore_add", {S("Ann"), R(2000.5)});
    Real("highscore_add_current");
    Real("highscore_add", {R(5), R(100)});  // no name
    EXPECT_EQ(Text("highscore_name", {R(1)}), "Ann");
    EXPECT_EQ(Real("highscore_value", {R(1)}), 2000);
    EXPECT_EQ(Text("highscore_name", {R(2)}), "DEFAULT");
    EXPECT_EQ(Real("highscore_value", {R(2)}), 1234);
    EXPECT_EQ(Text("highscore_name", {R(3)}), "");
    EXPECT_EQ(Real("highscore_value", {R(3)}), 100);
    EXPECT_EQ(Text("highscore_name", {R(4)}), "---");
    for (double place : {0.0, 0.5, 11.0, -1.0, 10.6, 1e300, std::nan("")}) {
        EXPECT_EQ(Text("highscore_name", {R(place)}), "") << place;
        EXPECT_EQ(Real("highscore_value", {R(place)}), 0) << place;
    }

    // Texts that are no strings are empty.
    Real("highscore_set_strings", {R(1), R(2), R(3)});
    Real("highscore_clear");
    EXPECT_EQ(Text("highscore_name", {R(1)}), "");
    EXPECT_EQ(g_HighscoreSettings.caption, "");

    Real("highscore_set_background", {R(2.5)});
    Real("highscore_set_border", {R(0.4)});
    Real("highscore_set_colors", {R(1), R(2), R(3)});
    EXPECT_EQ(g_HighscoreSettings.background, 2);
    EXPECT_EQ(g_HighscoreSettings.border, 0);
    EXPECT_EQ(g_HighscoreSettings.otherColour, 3);
    Real("highscore_show_ext", {R(10), R(4), R(1), R(0x111111), R(0x222222), S("Verdana"), R(16)});
    EXPECT_EQ(g_HighscoreSettings.background, 4);
    EXPECT_EQ(g_HighscoreSettings.border, 1);
    EXPECT_EQ(g_HighscoreSettings.backColour, 0x111111);
    EXPECT_EQ(g_HighscoreSettings.newColour, 0x222222);
    EXPECT_EQ(g_HighscoreSettings.otherColour, 3);
    EXPECT_EQ(g_HighscoreSettings.fontName, "Verdana");
    EXPECT_EQ(g_HighscoreSettings.fontSize, 16);
    Real("highscore_show", {R(10)});
    EXPECT_TRUE(m_dialogs.Take().empty());  // nothing is shown
}

// show_error reports a run-time error, fatal from 0.5.
TEST_F(DialogBuiltinTest, ShowErrorReportsARunTimeError)
{
    const int32_t pendingRoom = g_Run.pendingRoom;
    Real("show_error", {S("Broken level"), R(0.4)});
    EXPECT_FALSE(Error_IsQuitting());
    EXPECT_NE(TakeError().find("Broken level"), std::string::npos);
    Real("show_error", {S("Broken level"), R(0.5)});
    EXPECT_TRUE(Error_IsQuitting());
    const std::string fatal = TakeError();
    EXPECT_NE(fatal.find("FATAL"), std::string::npos) << fatal;
    EXPECT_NE(fatal.find("Broken level"), std::string::npos) << fatal;
    Error_ResetState();
    g_Run.pendingRoom = pendingRoom;
}
