// The asynchronous pass on a packed game run in-process: HTTP requests to a local test server,
// started through the request layer while the game runs, reach the game's asynchronous event with
// their maps in async_load, and the pass frees each map and request after its event.
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "LoadSave/HttpTestServer.h"
#include "LoadSave/LoadSave_Http.h"
#include "Run/RunTestSupport.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSMap.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

using namespace std::chrono_literals;

// A completion as a builtin would write it: the body in "result", status 0, answering `Event`.
template <int32_t Event> int32_t ResultMap(HTTP_REQ_CONTEXT* request, void*, int32_t* map)
{
    const int64_t received = request->m_received.load();
    const std::string body(reinterpret_cast<const char*>(request->m_buffer),
                           received > 0 ? static_cast<size_t>(received - 1) : 0);
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr}, {"status", 0, nullptr}, {"result", 0, body.c_str()}};
    *map = DS_MapCreateFromPairs(pairs, 3);
    return Event;
}

class RunAsyncPassTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        ASSERT_TRUE(m_server.Ok());
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
    }
    void TearDown() override
    {
        LoadSave_HttpShutdown();
        PackedGameTest::TearDown();
    }

    // Runs frames until the log matches; false after 10 s.
    bool RunUntil(const std::regex& pattern)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!std::regex_search(RunLog(), pattern)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    CBuiltinTable m_variables;  // async_load among them
    CHttpTestServer m_server;
};

TEST_F(RunAsyncPassTest, AFinishedRequestReachesTheGameWithItsMapWhichIsThenFreed)
{
    StartGame(false, "passes");
    const int32_t id = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpGet(m_server.Url("/hello").c_str(), ResultMap<62>, nullptr, nullptr));
    const std::regex done("http Hello, world! in map ([0-9]+);");
    ASSERT_TRUE(RunUntil(done)) << RunLog();

    std::smatch match;
    const std::string log = RunLog();
    ASSERT_TRUE(std::regex_search(log, match, done));
    EXPECT_EQ(Ds_MapTable().Get(std::stoi(match[1].str())), nullptr);
    EXPECT_EQ(LoadSave_HttpFind(id), nullptr);
    EXPECT_EQ(g_Run.asyncLoad, -1);
    Frame();
    EXPECT_EQ(RunLog().find("outside"), std::string::npos) << RunLog();
    EXPECT_EQ(std::regex_search(RunLog().substr(match.position() + match.length()), done), false);
}

TEST_F(RunAsyncPassTest, ARequestStillReceivingReportsItsProgressEveryStep)
{
    StartGame(false, "passes");
    ASSERT_TRUE(LoadSave_HttpGet(m_server.Url("/slow").c_str(), ResultMap<62>, nullptr, nullptr));
    ASSERT_TRUE(RunUntil(std::regex("progress 5 of 10;"))) << RunLog();
    RunLog().clear();
    Frame();
    Frame();
    EXPECT_EQ(RunLog(), "progress 5 of 10;progress 5 of 10;");
    m_server.Release();
    ASSERT_TRUE(RunUntil(std::regex("http first-last in map"))) << RunLog();
}

TEST_F(RunAsyncPassTest, AnEventNumberThatIsNotAsynchronousIsNotPerformedButItsMapIsFreed)
{
    StartGame(false, "passes");
    const int32_t firstFree = Ds_MapTable().NewIndex();
    Ds_MapTable().Release(firstFree);
    ASSERT_TRUE(LoadSave_HttpGet(m_server.Url("/hello").c_str(), ResultMap<65>, nullptr, nullptr));
    const int32_t id = LoadSave_HttpNextId() - 1;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (LoadSave_HttpFind(id) != nullptr && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(LoadSave_HttpFind(id), nullptr);
    // A frame may catch the request while it still receives (a progress event); nothing else runs.
    EXPECT_TRUE(std::regex_match(RunLog(), std::regex("(progress [0-9]+ of [0-9]+;)*"))) << RunLog();
    EXPECT_EQ(Ds_MapTable().Get(firstFree), nullptr);
}

}  // namespace
