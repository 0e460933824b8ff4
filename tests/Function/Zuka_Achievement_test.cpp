// Achievements with a fake service that makes them available: requests sent one at a time, a
// success removing the request, a failure sending it to the tail after a pause, the list's limit,
// dropped kinds and no dangling current request; the cache file's round trip, truncated and hostile
// files; the builtins' checks and what they hand the service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Zuka_Achievement.h"
#include "LoadSave/LoadSave.h"
#include "Support/SupportTestFolder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const char kCacheName[] = "playerachievementcache.dat";

// What the fake service was asked, one line a call.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
bool& SendStarts()
{
    static bool starts = true;
    return starts;
}
std::string& SaveFolder()
{
    static std::string folder;
    return folder;
}

std::string Number(double x)
{
    char text[64];
    snprintf(text, sizeof text, "%g", x);
    return text;
}

const AchievementPlatform kFakeService = {
    [] { Zuka_SetAchievementsAvailable(true); },
    []() -> const char* { return "player"; },
    [](int32_t kind, const char* name, int32_t value) {
        Calls().push_back("score " + std::to_string(kind) + " " + name + " " + std::to_string(value));
        return SendStarts();
    },
    [](int32_t kind, const char* name, float value) {
        Calls().push_back("achievement " + std::to_string(kind) + " " + name + " " + Number(value));
        return SendStarts();
    },
    [] { Calls().push_back("login"); },
    [](const char* name, float percent) { Calls().push_back(std::string("post ") + name + " " + Number(percent)); },
    [](const char* name, float amount) { Calls().push_back(std::string("increment ") + name + " " + Number(amount)); },
    [](const char* name, int64_t score) {
        Calls().push_back(std::string("score ") + name + " " + std::to_string(score));
    },
    [](const char* builtin, int32_t argc, const ScriptValue* args) {
        std::string line = std::string(builtin) + " " + std::to_string(argc);
        for (int32_t i = 0; i < argc; ++i)
            line += " " + (args[i].Kind() == VALUE_STRING ? std::string(Function_TextOf(&args[i])) : Number(args[i].real));
        Calls().push_back(line);
    },
};

uint32_t Bits(float x)
{
    return std::bit_cast<uint32_t>(x);
}
uint32_t Bits(int32_t x)
{
    return static_cast<uint32_t>(x);
}

std::string Word(uint32_t word)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(word >> shift);
    return bytes;
}

// A record of the cache file.
std::string Record(int32_t kind, const std::string& name, uint32_t value)
{
    return Word(static_cast<uint32_t>(kind)) + name + '\0' + Word(value);
}

// The two records of the format's example: 10 + 11 bytes.
const std::string kTwoRecords = Record(1, "a", 10) + Record(2, "bb", Bits(0.5f));

class Achievements : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        SaveFolder() = m_folder.Path() + "/save/";
        std::filesystem::create_directories(SaveFolder());
        LoadSave_SetSaveDirectorySource([] { return SaveFolder().c_str(); });
        m_previous = g_AchievementPlatform.Install(&kFakeService);
        Calls().clear();
        SendStarts() = true;
        Zuka_ResetAchievements();
    }
    void TearDown() override
    {
        Zuka_ResetAchievements();
        Zuka_SetAchievementsAvailable(false);
        g_AchievementPlatform.Install(m_previous);
        LoadSave_SetSaveDirectorySource(nullptr);
        Calls().clear();
        FunctionTest::TearDown();
    }

    // Registration's order: the list emptied, the cache loaded, the service asked.
    static void Start()
    {
        Zuka_ResetAchievements();
        Zuka_LoadAchievementCache();
        Zuka_InitAchievementServices();
    }

    static std::string CachePath() { return SaveFolder() + kCacheName; }
    static bool CacheExists() { return std::filesystem::exists(CachePath()); }
    static std::string Cache()
    {
        std::ifstream in(CachePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void PutCache(const std::string& bytes)
    {
        std::ofstream(CachePath(), std::ios::binary) << bytes;
    }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const AchievementRequest& request : Zuka_AchievementRequests())
            names.push_back(request.name);
        return names;
    }

    // Steps until the service is asked to send something; the number of steps taken (0 when
    // nothing was sent within `limit`).
    static int32_t StepsUntilSent(int32_t limit)
    {
        const size_t before = Calls().size();
        for (int32_t steps = 1; steps <= limit; ++steps) {
            Zuka_AchievementQueueStep();
            if (Calls().size() > before)
                return steps;
        }
        return 0;
    }

    static ScriptValue Run(BuiltinHandler handler, std::vector<ScriptValue> args)
    {
        return CallHandlerDirect(handler, std::move(args), ScriptValue::Real(1234));
    }

private:
    CScratchFolder m_folder;
    const AchievementPlatform* m_previous = nullptr;
};

TEST_F(Achievements, SendsTheHeadAndRemovesItOnSuccess)
{
    Start();
    Zuka_QueueAchievementRequest(1, "a", Bits(10));
    Zuka_QueueAchievementRequest(2, "bb", Bits(0.5f));
    EXPECT_EQ(Cache(), kTwoRecords);  // every change is written at once

    Zuka_AchievementQueueStep();
    EXPECT_THAT(Calls(), ElementsAre("score 1 a 10"));
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_WAITING);
    std::string current;
    ASSERT_TRUE(Zuka_AchievementCurrentRequest(&current));
    EXPECT_EQ(current, "a");
    for (int i = 0; i < 5; ++i)
        Zuka_AchievementQueueStep();  // waiting: nothing more is sent
    EXPECT_EQ(Calls().size(), 1u);

    Zuka_SetAchievementQueueState(ACHIEVEMENT_SUCCEEDED);
    Zuka_AchievementQueueStep();
    EXPECT_THAT(Names(), ElementsAre("bb"));
    EXPECT_EQ(Cache(), Record(2, "bb", Bits(0.5f)));
    EXPECT_FALSE(Zuka_AchievementCurrentRequest(&current));
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_IDLE);

    Zuka_AchievementQueueStep();
    EXPECT_THAT(Calls(), ElementsAre("score 1 a 10", "achievement 2 bb 0.5"));
    Zuka_SetAchievementQueueState(ACHIEVEMENT_SUCCEEDED);
    Zuka_AchievementQueueStep();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Cache(), "");
}

// With A and B queued and A failing, B is sent 602 steps after the failure was seen (600 counted
// down, one back to idle, one to send), and A after B.
TEST_F(Achievements, AFailedRequestGoesToTheTailAfterAPause)
{
    Start();
    Zuka_QueueAchievementRequest(3, "A", Bits(1.5f));
    Zuka_QueueAchievementRequest(1, "B", Bits(-7));
    Zuka_AchievementQueueStep();
    ASSERT_THAT(Calls(), ElementsAre("achievement 3 A 1.5"));

    Zuka_SetAchievementQueueState(ACHIEVEMENT_FAILED);
    Zuka_AchievementQueueStep();  // the failure is seen
    EXPECT_THAT(Names(), ElementsAre("B", "A"));
    EXPECT_EQ(Cache(), Record(1, "B", Bits(-7)) + Record(3, "A", Bits(1.5f)));
    std::string current;
    EXPECT_FALSE(Zuka_AchievementCurrentRequest(&current));
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_PAUSING);

    EXPECT_EQ(StepsUntilSent(1000), 602);
    EXPECT_EQ(Calls().back(), "score 1 B -7");
    Zuka_SetAchievementQueueState(ACHIEVEMENT_SUCCEEDED);
    EXPECT_EQ(StepsUntilSent(10), 2);
    EXPECT_EQ(Calls().back(), "achievement 3 A 1.5");
}

// A request the service does not take is a failure: the queue does not wait for a result that
// never comes.
TEST_F(Achievements, ARequestNotTakenCountsAsFailed)
{
    Start();
    SendStarts() = false;
    Zuka_QueueAchievementRequest(1, "A", Bits(1));
    Zuka_QueueAchievementRequest(1, "B", Bits(2));
    Zuka_AchievementQueueStep();
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_FAILED);
    EXPECT_EQ(StepsUntilSent(1000), 603);  // the failure is seen in the first of them
    EXPECT_EQ(Calls().back(), "score 1 B 2");
}

// A kind no service knows is dropped when it reaches the head, and the queue rests as after a
// failure.
TEST_F(Achievements, AnUnknownKindIsDroppedAndPauses)
{
    Start();
    Zuka_QueueAchievementRequest(7, "odd", Bits(1));
    Zuka_QueueAchievementRequest(0, "zero", Bits(1));
    Zuka_QueueAchievementRequest(1, "a", Bits(10));
    Zuka_AchievementQueueStep();
    EXPECT_TRUE(Calls().empty());
    EXPECT_THAT(Names(), ElementsAre("zero", "a"));
    EXPECT_EQ(Cache(), Record(0, "zero", 1) + Record(1, "a", 10));
    std::string current;
    EXPECT_FALSE(Zuka_AchievementCurrentRequest(&current));
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_PAUSING);

    EXPECT_EQ(StepsUntilSent(2000), 2 * 602);  // "zero" dropped after 602 steps, "a" sent 602 later
    EXPECT_THAT(Calls(), ElementsAre("score 1 a 10"));
}

// The request that was current is freed by emptying the list; the result reported for it later
// touches nothing (ASan reports a use of the freed record).
TEST_F(Achievements, NoDanglingCurrentRequest)
{
    Start();
    Zuka_QueueAchievementRequest(1, "gone", Bits(1));
    Zuka_AchievementQueueStep();
    ASSERT_EQ(Calls().size(), 1u);
    Zuka_ResetAchievements();
    Zuka_InitAchievementServices();
    ASSERT_TRUE(Zuka_SaveAchievementCache());  // else the next request loads "gone" back from the file
    std::string current;
    EXPECT_FALSE(Zuka_AchievementCurrentRequest(&current));

    Zuka_QueueAchievementRequest(1, "next", Bits(2));
    for (const int32_t result : {ACHIEVEMENT_SUCCEEDED, ACHIEVEMENT_FAILED}) {
        Zuka_SetAchievementQueueState(result);
        Zuka_AchievementQueueStep();
        EXPECT_THAT(Names(), ElementsAre("next"));
    }
    EXPECT_EQ(StepsUntilSent(1000), 602);
    EXPECT_EQ(Calls().back(), "score 1 next 2");
}

// The list holds 2049 requests, not 2048: loading a longer file keeps the first 2049 and a further
// request is dropped.
TEST_F(Achievements, TheListHoldsAtMost2049Requests)
{
    std::string file;
    for (int i = 0; i < 2100; ++i)
        file += Record(1, std::to_string(i), Bits(i));
    PutCache(file);
    Start();
    const std::vector<AchievementRequest> held = Zuka_AchievementRequests();
    ASSERT_EQ(held.size(), 2049u);
    EXPECT_EQ(held.back().name, "2048");
    Zuka_QueueAchievementRequest(1, "more", Bits(1));
    EXPECT_EQ(Zuka_AchievementRequests().size(), 2049u);
    EXPECT_EQ(Zuka_AchievementRequests().back().name, "2048");

    // One freed place takes one more.
    Zuka_AchievementQueueStep();
    Zuka_SetAchievementQueueState(ACHIEVEMENT_SUCCEEDED);
    Zuka_AchievementQueueStep();
    Zuka_QueueAchievementRequest(1, "more", Bits(1));
    EXPECT_EQ(Zuka_AchievementRequests().size(), 2049u);
    EXPECT_EQ(Zuka_AchievementRequests().back().name, "more");
}

// The stand-in service: achievements are not available, queued requests are never sent and the
// list still travels through the cache file.
TEST_F(Achievements, WithoutAServiceNothingIsSent)
{
    g_AchievementPlatform.Install(nullptr);
    PutCache(kTwoRecords);
    Start();
    EXPECT_FALSE(Zuka_GetAchievementsAvailable());
    for (int i = 0; i < 1000; ++i)
        Zuka_AchievementQueueStep();
    EXPECT_THAT(Names(), ElementsAre("a", "bb"));
    EXPECT_EQ(Zuka_AchievementQueueState(), ACHIEVEMENT_IDLE);
    EXPECT_TRUE(Zuka_SaveAchievementCache());
    EXPECT_EQ(Cache(), kTwoRecords);
}

TEST_F(Achievements, TheCacheRoundTrips)
{
    Start();
    const AchievementRequest requests[] = {
        {1, "a", Bits(10)}, {2, "", Bits(-0.25f)}, {-5, "name with spaces", 0xFFFFFFFFu}, {3, "x", Bits(1e30f)}};
    for (const AchievementRequest& request : requests)
        Zuka_QueueAchievementRequest(request.kind, request.name.c_str(), request.value);
    const std::string written = Cache();

    Start();
    const std::vector<AchievementRequest> loaded = Zuka_AchievementRequests();
    ASSERT_EQ(loaded.size(), std::size(requests));
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].kind, requests[i].kind);
        EXPECT_EQ(loaded[i].name, requests[i].name);
        EXPECT_EQ(loaded[i].value, requests[i].value);
    }
    EXPECT_EQ(Cache(), written);
    EXPECT_TRUE(Zuka_SaveAchievementCache());
    EXPECT_EQ(Cache(), written);
}

TEST_F(Achievements, TheExampleRecordsLoadInOrder)
{
    ASSERT_EQ(kTwoRecords.size(), 21u);
    PutCache(kTwoRecords);
    Start();
    const std::vector<AchievementRequest> loaded = Zuka_AchievementRequests();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].kind, 1);
    EXPECT_EQ(loaded[0].name, "a");
    EXPECT_EQ(loaded[0].value, 10u);
    EXPECT_EQ(loaded[1].kind, 2);
    EXPECT_EQ(loaded[1].name, "bb");
    EXPECT_EQ(std::bit_cast<float>(loaded[1].value), 0.5f);
}

// Every cut of a third record after the two example records: the two load, the partial third is
// dropped and the file written back holds exactly the 21 bytes, also at shutdown.
TEST_F(Achievements, ATruncatedLastRecordIsDropped)
{
    const std::string third = Record(3, "ccc", Bits(2.0f));
    for (size_t cut = 1; cut < third.size(); ++cut) {
        SCOPED_TRACE(cut);
        PutCache(kTwoRecords + third.substr(0, cut));
        Start();
        EXPECT_THAT(Names(), ElementsAre("a", "bb"));
        EXPECT_EQ(Cache(), kTwoRecords);
        EXPECT_TRUE(Zuka_SaveAchievementCache());
        EXPECT_EQ(Cache(), kTwoRecords);
    }
}

// Files no run wrote: fields running past the end, a name without its terminator, nothing but
// zeros or high bytes. None reads past the file; what loads is exactly the whole records.
TEST_F(Achievements, HostileFilesLoadOnlyWholeRecords)
{
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"a kind cut short", std::string("\x01\x00", 2), {}},
        {"a name without terminator", std::string("\x01\x00\x00\x00") + "abcdef", {}},
        {"a value cut short", Record(1, "a", 10).substr(0, 8), {}},
        {"only a terminator after the kind", std::string("\x02\x00\x00\x00\x00", 5), {}},
        {"zeros", std::string(9, '\0'), {""}},
        {"zeros and a partial record", std::string(12, '\0'), {""}},
        {"high bytes", std::string(64, '\xff'), {}},
        {"a record then garbage", Record(2, "ok", 0) + std::string(40, '\x7f'), {"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutCache(c.bytes);
        Start();
        EXPECT_EQ(Names(), c.names);
        std::string whole;
        for (const AchievementRequest& request : Zuka_AchievementRequests())
            whole += Record(request.kind, request.name, request.value);
        EXPECT_EQ(Cache(), whole);
        EXPECT_EQ(TakeError(), "");  // loading never reports an error
    }
}

TEST_F(Achievements, AMissingCacheLeavesAnEmptyFileAtShutdown)
{
    Start();
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(CacheExists());  // nothing to write back after loading nothing
    EXPECT_TRUE(Zuka_SaveAchievementCache());
    ASSERT_TRUE(CacheExists());
    EXPECT_EQ(std::filesystem::file_size(CachePath()), 0u);
}

// The cache is read only into an empty list: requests already held are not doubled.
TEST_F(Achievements, LoadingNeedsAnEmptyList)
{
    Start();
    Zuka_QueueAchievementRequest(1, "held", Bits(1));
    PutCache(kTwoRecords);
    Zuka_LoadAchievementCache();
    EXPECT_THAT(Names(), ElementsAre("held"));
    Zuka_QueueAchievementRequest(1, "more", Bits(2));  // loads nothing either
    EXPECT_THAT(Names(), ElementsAre("held", "more"));
}

// A service without a user name keeps no cache file.
TEST_F(Achievements, NoUserNameNoCacheFile)
{
    AchievementPlatform nameless = kFakeService;
    nameless.userName = []() -> const char* { return nullptr; };
    g_AchievementPlatform.Install(&nameless);
    PutCache(kTwoRecords);
    Start();
    EXPECT_TRUE(Names().empty());
    Zuka_QueueAchievementRequest(1, "a", Bits(1));
    EXPECT_THAT(Names(), ElementsAre("a"));
    EXPECT_FALSE(Zuka_SaveAchievementCache());
    EXPECT_EQ(Cache(), kTwoRecords);
    g_AchievementPlatform.Install(&kFakeService);
}

// The builtins: every one answers the real 0 (achievement_available its flag), the checked ones
// report a wrong count or kind and then call nothing, and what reaches the service.
TEST_F(Achievements, Builtins)
{
    const double nan = std::nan("");
    const struct {
        BuiltinHandler handler;
        std::vector<ScriptValue> args;
        const char* error;  // "" when none
        const char* call;   // what the service is asked; "" for nothing
    } cases[] = {
        {F_Zuka_PostAchievement, {S("x"), R(50)}, "", "post x 50"},
        {F_Zuka_PostAchievement, {S(""), R(0.1)}, "", "post  0.1"},
        {F_Zuka_PostAchievement, {R(5), R(50)}, "Illegal argument type", ""},
        {F_Zuka_PostAchievement, {S("x"), S("50")}, "Illegal argument type", ""},
        {F_Zuka_PostAchievement, {S("x")}, "Illegal argument count", ""},
        {F_Zuka_AchievementIncrement, {S("steps"), R(2.5)}, "", "increment steps 2.5"},
        {F_Zuka_AchievementIncrement, {R(1), R(1)}, "Illegal argument type", ""},
        {F_Zuka_PostScore, {S("board"), R(12.9)}, "", "score board 12"},
        {F_Zuka_PostScore, {S("board"), R(-3.7)}, "", "score board -3"},
        {F_Zuka_PostScore, {S("board"), R(1e300)}, "", "score board -9223372036854775808"},
        {F_Zuka_PostScore, {S("board"), R(nan)}, "", "score board -9223372036854775808"},
        {F_Zuka_PostScore, {S("board"), R(1), R(2)}, "Illegal argument count", ""},
        {F_Zuka_LoginAchievements, {}, "", "login"},
        {F_Zuka_LoginAchievements, {R(1)}, "Illegal argument count", ""},
        {F_Zuka_LogoutAchievements, {}, "", ""},
        {F_Zuka_LogoutAchievements, {R(1)}, "Illegal argument count", ""},
        {F_Zuka_AchievementsAvailable, {R(1)}, "Illegal argument count", ""},
        {F_Zuka_AchievementShow, {R(1), S("two")}, "", "achievement_show 2 1 two"},
        {F_Zuka_AchievementLoadLeaderboard, {S("b"), R(1), R(2), R(3)}, "",
         "achievement_load_leaderboard 4 b 1 2 3"},
        {F_Zuka_AchievementGetPic, {S("p")}, "", "achievement_get_pic 1 p"},
        {F_Zuka_AchievementGetInfo, {R(4)}, "", "achievement_get_info 1 4"},
        {F_Zuka_AchievementShowChallengeNotifications, {R(1), R(0), R(1)}, "",
         "achievement_show_challenge_notifications 3 1 0 1"},
        {F_Zuka_AchievementReset, {}, "", ""},
        {F_Zuka_AchievementShowAchievements, {}, "", ""},
        {F_Zuka_AchievementShowLeaderboards, {}, "", ""},
        {F_Zuka_AchievementLoadFriends, {}, "", ""},
        {F_Zuka_AchievementLoadProgress, {}, "", ""},
        {F_Zuka_AchievementGetChallenges, {}, "", ""},
        {F_Zuka_AchievementSendChallenge, {S("a"), S("b"), R(1), R(2), R(3)}, "", ""},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.call) + " / " + c.error);
        Calls().clear();
        CValueHolder result(Run(c.handler, c.args));
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_EQ(result->real, 0);
        const std::string error = TakeError();
        if (c.error[0] != '\0')
            EXPECT_THAT(error, HasSubstr(c.error));
        else
            EXPECT_EQ(error, "");
        if (c.call[0] != '\0')
            EXPECT_THAT(Calls(), ElementsAre(c.call));
        else
            EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(Achievements, AvailableAnswersTheFlag)
{
    for (const bool available : {false, true}) {
        Zuka_SetAchievementsAvailable(available);
        CValueHolder result(Run(F_Zuka_AchievementsAvailable, {}));
        EXPECT_EQ(result->real, available ? 1 : 0);
    }
}

// Without achievements the posting builtins call nothing.
TEST_F(Achievements, NotAvailablePostsNothing)
{
    Start();
    Zuka_SetAchievementsAvailable(false);
    for (const BuiltinHandler handler : {F_Zuka_PostAchievement, F_Zuka_AchievementIncrement, F_Zuka_PostScore}) {
        CValueHolder result(Run(handler, {S("x"), R(50)}));
        EXPECT_EQ(result->real, 0);
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(Achievements, EventPrintsItsLine)
{
    Start();
    testing::internal::CaptureStdout();
    CValueHolder result(Run(F_Zuka_AchievementEvent, {S("unlocked")}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Calling F_Zuka_AchievementEvent\n");
    EXPECT_EQ(result->real, 0);
    EXPECT_THAT(Calls(), ElementsAre("achievement_event 1 unlocked"));
}

}  // namespace
