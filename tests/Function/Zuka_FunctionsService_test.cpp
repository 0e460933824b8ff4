// The working builtins of the service family called as the virtual machine calls them: digests of
// texts and files, base64, url_open's checks, the cloud completion map and the OS pause event.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Base_DebugLog.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "Function/FunctionTestSupport.h"
#include "Function/ScopedEnvTestSupport.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_FunctionsService.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSave_Http.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Room/Room_Draw.h"
#include "Run/Run_Host.h"
#include "Run/Run_State.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DialogUp.h"
#include "Support/SupportTestFolder.h"

namespace {

// Calls the builtin handlers directly with hand-built arguments, so a test sees both the value a
// script would get and the error it would raise. TakeError is read after the calls it judges,
// because an error left unread would show up in a later check.
class ZukaServiceTest : public FunctionTest {
protected:
    // The caller owns the returned value: keep it in a CValueHolder when it is examined, or pass
    // it to Discard when only the error or a side effect matters.
    static ScriptValue Run(BuiltinHandler handler, std::vector<ScriptValue> args)
    {
        return CallHandlerDirect(handler, std::move(args));
    }
    static void Discard(ScriptValue result) { ScriptValue::Free(&result); }
    // Copies the text out before the holder releases the value. A result of the wrong kind fails
    // the test without stopping it and reads as "", as does a string with a null text, so a case
    // expecting "" still has its kind checked.
    static std::string RunText(BuiltinHandler handler, std::vector<ScriptValue> args)
    {
        CValueHolder result(Run(handler, std::move(args)));
        EXPECT_EQ(result->kind, VALUE_STRING);
        return result->kind == VALUE_STRING && result->text != nullptr ? result->text : "";
    }
};

// One row of the digest table: the handler travels with its input, so MD5 and SHA-1, UTF-8 and
// UTF-16, share one loop.
struct DigestCase {
    BuiltinHandler handler;
    const char* text;
    const char* hex;
};

TEST_F(ZukaServiceTest, TextDigestsAnswerTheStandardVectors)
{
    // The Utf8 handlers hash the text's bytes as they are; the Unicode ones first turn them into
    // UTF-16, low byte first and without a terminator. So "abc" is three bytes for the first and
    // six for the second, with different digests.
    const DigestCase cases[] = {
        {F_Md5StringUtf8, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {F_Md5StringUtf8, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {F_Md5StringUtf8, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {F_Md5StringUtf8, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {F_Md5StringUtf8, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {F_Md5StringUtf8, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {F_Md5StringUtf8,
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {F_Sha1StringUtf8, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {F_Sha1StringUtf8, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {F_Sha1StringUtf8, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // 61 00 62 00 63 00
        {F_Md5StringUnicode, "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        // U+1F600 as the surrogate pair 3D D8 00 DE
        {F_Md5StringUnicode, "\xF0\x9F\x98\x80", "713b431f5caa0d142bea157989c96852"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunText(c.handler, {S(c.text)}), c.hex);
    }
    // Not one string: "" without a message.
    EXPECT_EQ(RunText(F_Md5StringUtf8, {R(5)}), "");
    // A missing argument is treated like one of the wrong kind: an empty string and no error,
    // unlike the url_open family, which reports both.
    EXPECT_EQ(RunText(F_Sha1StringUnicode, {}), "");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ZukaServiceTest, FileDigestsReadTheSaveFolderAndAnswerNothingForAMissingFile)
{
    const CLoadSaveTestAreas areas;
    ASSERT_TRUE(LoadSave_WriteSaveFile("digest.txt", "abc", 3));
    // The file holds the three bytes "abc" without a terminator, so its digests must equal those
    // of the text "abc" in the test above.
    EXPECT_EQ(RunText(F_Md5File, {S("digest.txt")}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(RunText(F_Sha1File, {S("digest.txt")}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(RunText(F_Md5File, {S("missing.txt")}), "");
    EXPECT_EQ(RunText(F_Sha1File, {S("missing.txt")}), "");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ZukaServiceTest, Base64RoundTripsAndStopsAtAForeignCharacter)
{
    // The lengths 0 to 6 pass through each remainder of three, so groups with no pad, one pad and
    // two pads all occur. The last text adds bytes above 0x7F, which must survive the trip
    // unchanged.
    const char* texts[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar", "d\xC3\xA6r \xF0\x9F\x98\x80"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string encoded = RunText(F_Base64Encode, {S(text)});
        // Encoding pads to whole groups of four characters: "fo" is two bytes and still gives four
        // characters, the last a pad.
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(RunText(F_Base64Decode, {S(encoded.c_str())}), text);
    }
    EXPECT_EQ(RunText(F_Base64Encode, {S("foobar")}), "Zm9vYmFy");
    struct Case {
        const char* in;
        const char* out;
    };
    // Each character carries six bits and a byte is given out once eight are there. "Yg" has 12
    // bits, so one byte and four bits dropped; "YmE" has 18, so two bytes; a lone "Z" has 6, so
    // none. "AGFi" decodes to 00 61 62, and the leading zero ends the text at once.
    const Case decodes[] = {
        {"Zm9v!YmFy", "foo"},   // stops at the foreign character
        {"Zm9vYg", "foob"},     // a partial group of two keeps its byte
        {"Zm9vYmE", "fooba"},   // of three, its two
        {"Zm9v=YmFy", "foo"},   // stops at the pad
        {"AGFi", ""},           // a decoded zero byte ends the text
        {"YQBi", "a"},
        {"Z", ""},
        {"", ""},
    };
    for (const Case& c : decodes) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RunText(F_Base64Decode, {S(c.in)}), c.out);
    }
    // A wrong kind or a wrong count gives "" without a message, so a script cannot tell it from
    // decoding an empty text.
    EXPECT_EQ(RunText(F_Base64Decode, {R(3)}), "");
    EXPECT_EQ(RunText(F_Base64Encode, {S("a"), S("b")}), "");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ZukaServiceTest, UrlOpenChecksItsArgumentAndOpensNothingElse)
{
    Discard(Run(F_Zuka_OpenURL, {R(5)}));
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
    Discard(Run(F_Zuka_OpenURL_ext, {}));
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    // Refused texts open nothing; the result is 0 either way.
    CValueHolder refused(Run(F_Zuka_OpenURL_full, {S("FILE:/etc/passwd"), S("_blank"), S("")}));
    // A refused address is not an argument error: count and kinds are right, so the answer is a
    // plain 0 and nothing is reported.
    EXPECT_EQ(refused->kind, VALUE_REAL);
    EXPECT_EQ(refused->real, 0);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(RunText(F_UrlGetDomain, {S("x")}), "localhost");
}

TEST_F(ZukaServiceTest, ConfigurationNameAnswersPaidForDefault)
{
    // The game's info is global, so the whole struct is copied here and put back at the end;
    // otherwise later tests would run with the last configuration name set below.
    const GameInfo saved = g_GameInfo;
    const struct {
        const char* config;
        const char* answer;
    } cases[] = {{"Default", "ZUKA_PAID"}, {"Default_Demo", "ZUKA_PAID"}, {"default", "default"}, {"Free", "Free"}};
    // The comparison heeds case: "Default" becomes ZUKA_PAID while "default" is handed back as it
    // stands, like any name without special treatment in this table.
    for (const auto& c : cases) {
        g_GameInfo.configName = c.config;
        EXPECT_EQ(RunText(F_Zuka_GetConfig, {}), c.answer);
    }
    EXPECT_EQ(RunText(F_Zuka_GetConfig, {R(1)}), "");
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    g_GameInfo = saved;
}

TEST_F(ZukaServiceTest, CloudRequestsCheckTheirArgumentsAndSendNothing)
{
    const CLoadSaveTestAreas areas;
    Discard(Run(F_CloudStringSave, {R(1), S("text")}));
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
    Discard(Run(F_CloudFileSave, {S("a")}));
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    // Reading the next id does not use it up. The requests below answer this same number, and the
    // last check finds it unchanged, which shows that no HTTP request took an id.
    const double next = LoadSave_HttpNextId();
    CValueHolder id(Run(F_CloudStringSave, {S("data"), S("description")}));
    EXPECT_EQ(id->real, next);
    CValueHolder missing(Run(F_CloudFileSave, {S("absent.dat"), S("d")}));
    // A file that cannot be found gives 0 in place of a request id, and no error.
    EXPECT_EQ(missing->real, 0);
    ASSERT_TRUE(LoadSave_WriteSaveFile("cloud.dat", "x", 1));
    CValueHolder file(Run(F_CloudFileSave, {S("cloud.dat"), S("d")}));
    EXPECT_EQ(file->real, next);
    CValueHolder sync(Run(F_CloudSynchronise, {}));
    EXPECT_EQ(sync->real, next);
    EXPECT_EQ(LoadSave_HttpNextId(), next);
    EXPECT_EQ(TakeError(), "");
}

// The five entries of a completion map, in key order.
std::string MapEntries(int32_t id)
{
    const CDS_Map* map = Ds_MapTable().Get(id);
    if (map == nullptr)
        return "none";
    std::string out;
    // The fixed key list makes the text independent of the order the map keeps its entries in. A
    // key outside the list would not show up here, and a missing one reads "absent".
    for (const char* key : {"id", "status", "errorString", "resultString", "description"}) {
        const CTestValue k(key);
        const CDS_MapEntry* entry = map->Find(k.Get());
        out += std::string(key) + "=" + (entry != nullptr ? DescribeValue(&entry->value) : "absent") + " ";
    }
    return out;
}

TEST_F(ZukaServiceTest, CloudCompletionMapsTheResponseByStatus)
{
    // The zero in the middle separates description from result. The size passed is sizeof minus
    // one, which leaves out the literal's own terminator: 10 + 1 + 11 = 22 bytes.
    const char both[] = "saved game\0{\"level\":3}";
    const char error[] = "no connection";
    // Two bytes with no zero after them, so a reader relying on a terminator instead of the size
    // would run off the array.
    const char unterminated[] = {'a', 'b'};
    // The status decides where the bytes go. 0 splits them into description and result, -1 makes
    // them the error text, and 2 makes them the result text alone. Fields that do not apply hold
    // the real 0, not an empty string, and are still present.
    const struct {
        ZukaCloudResult request;
        const char* entries;
    } cases[] = {
        {{7, 0, both, sizeof both - 1},
         "id=r:7 status=r:0 errorString=r:0 resultString=s:{\"level\":3} description=s:saved game "},
        {{8, -1, error, sizeof error - 1},
         "id=r:8 status=r:-1 errorString=s:no connection resultString=r:0 description=r:0 "},
        {{9, 2, error, sizeof error - 1},
         "id=r:9 status=r:2 errorString=r:0 resultString=s:no connection description=r:0 "},
        // Without a zero byte the second text is empty and nothing is read past the bytes.
        {{10, 0, unterminated, sizeof unterminated},
         "id=r:10 status=r:0 errorString=r:0 resultString=s: description=s:ab "},
        {{11, 0, nullptr, 0}, "id=r:11 status=r:0 errorString=r:0 resultString=s: description=s: "},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the check below proves the call stored a map id.
        int32_t map = -1;
        EXPECT_EQ(Zuka_CloudResultToAsyncMap(c.request, &map), 67);
        ASSERT_GE(map, 0);
        EXPECT_EQ(MapEntries(map), c.entries);
        // The map now belongs to the test; without this each case would leave one behind in the
        // global table.
        EXPECT_TRUE(DS_MapDestroy(map));
    }
}

// The OS pause event through the window: focus losses pushed into SDL's queue, the window's pump
// and the per-step call. The debug console goes to a file.
class ZukaOsPauseTest : public ZukaServiceTest {
protected:
    // The order matters: the pump runs once after the window is made, to take whatever events
    // creating it queued, and the log is opened after that. A test's log then starts empty and
    // holds just the lines its own steps cause.
    void SetUp() override
    {
        ZukaServiceTest::SetUp();
        Zuka_ResetOsPause();
        ASSERT_TRUE(Window_Create(320, 200));
        Win32_ProcessMessages();
        DebugLog_Reset();
        ASSERT_TRUE(DebugLog_OpenFile((m_folder.Path() + "/debug.log").c_str()));
    }
    // The log is let go first, while m_folder, which holds its file, still exists. The run state
    // and the pause state are global and go back to their defaults for the next test.
    void TearDown() override
    {
        DebugLog_Reset();
        Window_Destroy();
        g_Run = RunState{};
        Zuka_ResetOsPause();
        ZukaServiceTest::TearDown();
    }

    // Builds the event SDL would send for this window; the window id ties it to the one made in
    // SetUp. SDL copies the event into its queue, so a local is enough, and nothing happens until
    // the next Step pumps it.
    static void PushFocusLost()
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = SDL_GetWindowID(Window_Handle());
        SDL_PushEvent(&e);
    }
    // One step: the pump, the per-step call, then what os_is_paused reads.
    static double Step()
    {
        Win32_ProcessMessages();
        // Must follow the pump: the pump raises the pause and this call registers it for the
        // frame, so a loss pushed before a step is read as 1 in that same step. The next call
        // unregisters it.
        Zuka_Step();
        CValueHolder paused(Run(F_Zuka_OSPauseEvent, {}));
        return paused->real;
    }
    // Reads the file afresh through a second handle while the log is still open, so it shows what
    // has been written up to this moment.
    std::string Log() const
    {
        std::ifstream in(m_folder.Path() + "/debug.log", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    CScratchFolder m_folder;
};

TEST_F(ZukaOsPauseTest, AFocusLossPausesExactlyOneStep)
{
    EXPECT_EQ(Step(), 0);
    PushFocusLost();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Step(), 0);
    // Four steps leave three lines: the pause is logged when raised, registered and unregistered,
    // and steps that change nothing write nothing.
    EXPECT_EQ(Log(), "OS has raised a pause event\n"
                     "Pause event has been registered for this frame\n"
                     "Pause event has been unregistered\n");
    // Two losses before one step still pause one step.
    PushFocusLost();
    PushFocusLost();
    // The pause is a flag and not a count: both events are pumped in this step, so the following
    // one is already back to 0.
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 0);
    Discard(Run(F_Zuka_OSPauseEvent, {R(1)}));
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

TEST_F(ZukaOsPauseTest, AFocusLossToTheRunnersDialogPausesNothing)
{
    {
        // While this object lives the runner counts as showing its own dialog, and the focus loss
        // that goes with it must not look like a pause to the game.
        const CDialogUpScope dialog;
        PushFocusLost();
        EXPECT_EQ(Step(), 0);
    }
    // The loss was dropped, not put off: it does not surface once the dialog is gone.
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Log(), "");
}

}  // namespace

namespace {

// What player_run asked of the program.
struct GameChange {
    int calls = 0;
    std::string game;
    std::string exitGame;
};
// Global because the host table takes a plain function pointer, and a lambda without captures
// cannot reach the fixture. SetUp clears it so that the counts start from 0 in each test.
GameChange s_change;

class ZukaPlayerRunTest : public ZukaServiceTest {
protected:
    void SetUp() override
    {
        ZukaServiceTest::SetUp();
        s_change = GameChange{};
        // Copies the host in use and replaces a single entry, so everything else the builtin may
        // ask of the host works as before.
        m_table = *g_RunHost;
        m_table.requestGameChange = [](const char* game, const char* exitGame) {
            ++s_change.calls;
            // Null is recorded as "(null)" so that a check can tell it from an empty string. The
            // text is copied, so it can be compared after the call has returned.
            s_change.game = game != nullptr ? game : "(null)";
            s_change.exitGame = exitGame != nullptr ? exitGame : "(null)";
        };
        m_previous = g_RunHost.Install(&m_table);
    }
    void TearDown() override
    {
        // The table installed is a member of this fixture, so the previous one has to be back
        // before the fixture is destroyed, or the global would point at a dead object.
        g_RunHost.Install(m_previous);
        ZukaServiceTest::TearDown();
    }

    RunHost m_table{};
    const RunHost* m_previous = nullptr;
};

TEST_F(ZukaPlayerRunTest, TheGameFilesResolveAndTheRunningGameIsTheDefaultReturn)
{
    const CLoadSaveTestAreas areas;
    ASSERT_TRUE(LoadSave_WriteSaveFile("other game.win", "x", 1));
    // An empty second name stands for the game now running, so leaving the new game comes back to
    // g_GameFilePath.
    Discard(Run(F_PlayerRun, {S("other game.win"), S("")}));
    EXPECT_EQ(s_change.calls, 1);
    EXPECT_EQ(s_change.game, LoadSave_SavePath("other game.win"));
    EXPECT_EQ(s_change.exitGame, g_GameFilePath);
    // Neither folder holds it: the save folder's path; the return game resolves the same way.
    Discard(Run(F_PlayerRun, {S("b.win"), S("a.win")}));
    EXPECT_EQ(s_change.game, LoadSave_SavePath("b.win"));
    EXPECT_EQ(s_change.exitGame, LoadSave_SavePath("a.win"));
    EXPECT_EQ(TakeError(), "");
    // One argument: reported, nothing asked; three: reported, the first two used.
    Discard(Run(F_PlayerRun, {S("b.win")}));
    EXPECT_NE(TakeError().find("Incorrect arguments to player_run()"), std::string::npos);
    // The count is a running total: still 2, since the call with one argument asked for nothing.
    // The call with three raises it to 3 although it reports the same error, and the one with a
    // number for a name leaves it there.
    EXPECT_EQ(s_change.calls, 2);
    Discard(Run(F_PlayerRun, {S("c.win"), S(""), R(1)}));
    EXPECT_NE(TakeError().find("Incorrect arguments to player_run()"), std::string::npos);
    EXPECT_EQ(s_change.calls, 3);
    EXPECT_EQ(s_change.game, LoadSave_SavePath("c.win"));
    // No game name: nothing asked.
    Discard(Run(F_PlayerRun, {R(4), S("")}));
    EXPECT_NE(TakeError().find("Incorrect arguments to player_run()"), std::string::npos);
    EXPECT_EQ(s_change.calls, 3);
}

TEST_F(ZukaServiceTest, ApplicationSurfaceDrawingFollowsItsFlag)
{
    // The flag is global and restored at the end. The number is split between 0.4 and 0.6, so 0.4
    // turns drawing off although it is not zero.
    const uint8_t saved = g_RoomDraw.drawApplicationSurface;
    Discard(Run(F_ApplicationSurfaceDrawEnable, {R(0.4)}));
    EXPECT_EQ(g_RoomDraw.drawApplicationSurface, 0);
    Discard(Run(F_ApplicationSurfaceDrawEnable, {R(0.6)}));
    EXPECT_EQ(g_RoomDraw.drawApplicationSurface, 1);
    Discard(Run(F_ApplicationSurfaceDrawEnable, {S("0")}));
    EXPECT_NE(TakeError(), "");
    // The string "0" is refused, not converted: the flag keeps the 1 set before, where a
    // conversion would have cleared it.
    EXPECT_EQ(g_RoomDraw.drawApplicationSurface, 1);
    g_RoomDraw.drawApplicationSurface = saved;
}

}  // namespace

namespace {

TEST_F(ZukaServiceTest, LanguageAndRegionComeFromTheLocale)
{
    // The language is the part before the underscore and the region the part between it and the
    // dot. The "C" locale names neither, which gives "--" for the language but an empty region.
    const struct {
        const char* locale;
        const char* language;
        const char* region;
    } cases[] = {{"da_DK.UTF-8", "da", "DK"}, {"C", "--", ""}};
    for (const auto& c : cases) {
        // LC_ALL outranks the other locale variables, so the machine's own settings do not affect
        // the result.
        const CScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(RunText(F_OsGetLanguage, {}), c.language) << c.locale;
        EXPECT_EQ(RunText(F_OsGetRegion, {}), c.region) << c.locale;
    }
    CValueHolder connected(Run(F_OsIsNetworkConnected, {}));
    EXPECT_EQ(connected->kind, VALUE_REAL);
    // Whether the machine running the test has a network is unknown, so just the kind and the two
    // possible values are checked.
    EXPECT_TRUE(connected->real == 0 || connected->real == 1);
}

}  // namespace
