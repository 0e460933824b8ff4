#include "LoadSave/LoadSave_Http.h"

#include "LoadSave/Curl/LoadSave_HttpCurl.h"
#include "LoadSave/HttpTestServer.h"
#include "LoadSave/LoadSave_HttpHeaderMap.h"
#include "Platform/Platform_Thread.h"
#include "Run/Run_State.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int32_t kHttpEvent = 62;

// What the completion routine saw of a finished request.
struct CResult {
    int32_t httpStatus = 0;
    int64_t received = 0;
    std::string data;  // the received bytes, the terminating zero included
    std::string rawHeaders;
    std::map<std::string, std::string> headerMap;  // the response-header ds_map's string pairs
    bool hasHeaderMap = false;
    int32_t headerMapId = -1;
    std::string errorText;
};

std::map<std::string, std::string> MapContents(const CDS_Map& map)
{
    std::map<std::string, std::string> contents;
    for (const ScriptValue* key = map.FindFirst(); key != nullptr; key = map.FindNext(key)) {
        const CDS_MapEntry* entry = map.Find(key);
        if (key->Kind() == VALUE_STRING && entry != nullptr && entry->value.Kind() == VALUE_STRING)
            contents[key->text != nullptr ? key->text : ""] = entry->value.text != nullptr ? entry->value.text : "";
    }
    return contents;
}

struct CCollector {
    std::map<int32_t, CResult> results;
    int completions = 0;
    int cleanups = 0;
};

int32_t Collect(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    auto* collector = static_cast<CCollector*>(userData);
    CResult result;
    result.httpStatus = request->m_httpStatus;
    result.received = request->m_received.load();
    if (request->m_buffer != nullptr)
        result.data.assign(reinterpret_cast<const char*>(request->m_buffer), static_cast<size_t>(result.received));
    result.rawHeaders = request->RawHeaders();
    if (const CDS_Map* map = Ds_MapTable().Get(request->m_responseHeaders)) {
        result.hasHeaderMap = true;
        result.headerMapId = request->m_responseHeaders;
        result.headerMap = MapContents(*map);
    }
    if (auto* curlRequest = dynamic_cast<HTTP_REQ_CONTEXT_CURL*>(request))
        result.errorText = curlRequest->m_errorText;
    collector->results[request->m_id] = result;
    ++collector->completions;
    *mapId = -1;
    return kHttpEvent;
}

void CountCleanup(HTTP_REQ_CONTEXT* request)
{
    ++static_cast<CCollector*>(request->m_userData)->cleanups;
}

// The value of a header line in raw header text, or "" when absent.
std::string HeaderOf(const std::string& raw, std::string_view name)
{
    std::string value;
    Http_ForEachHeader(raw, [&](std::string_view key, std::string_view text) {
        if (key == name && value.empty())
            value = std::string(text);
    });
    return value;
}

std::string WithZero(std::string text)
{
    text.push_back('\0');
    return text;
}

// The request bounds in force.
HttpBounds s_bounds = HTTP_BOUNDS;

// Restores the request bounds a test changed.
class CBoundsScope {
public:
    explicit CBoundsScope(const HttpBounds& bounds)
    {
        s_bounds = bounds;
        LoadSave_HttpSetBounds(bounds);
    }
    ~CBoundsScope()
    {
        s_bounds = HTTP_BOUNDS;
        LoadSave_HttpSetBounds(HTTP_BOUNDS);
    }
    CBoundsScope(const CBoundsScope&) = delete;
    CBoundsScope& operator=(const CBoundsScope&) = delete;
};

// The bounds of tests that fill every worker from one server.
constexpr HttpBounds kOneServerMayFillEveryWorker = {HTTP_BOUNDS.connectSeconds, HTTP_BOUNDS.stallBytesPerSecond,
                                                     HTTP_BOUNDS.stallSeconds, HTTP_BOUNDS.totalSeconds,
                                                     HTTP_MAX_WORKERS};

class LoadSaveHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Ok());
        // Requests to the local test server never go through a proxy.
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
    }

    void TearDown() override
    {
        LoadSave_HttpShutdown();
        EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
        EXPECT_EQ(LoadSave_HttpRunningCount(), 0);
    }

    // One frame of the engine's asynchronous pass: the workers reaped, every finished request
    // completed, cleaned up and destroyed.
    void Frame()
    {
        Run_AsyncEvents();
        // A waiting request while a worker is free and its server is under its share would never
        // be started.
        if (LoadSave_HttpRunningCount() == HTTP_MAX_WORKERS)
            return;
        for (HTTP_REQ_CONTEXT* request = LoadSave_HttpListHead(); request != nullptr; request = request->m_next) {
            const int32_t status = request->m_status.load();
            if (status != HTTP_STATUS_PARKED_GET && status != HTTP_STATUS_PARKED_POST)
                continue;
            const char* server = static_cast<HTTP_REQ_CONTEXT_CURL*>(request)->m_server;
            EXPECT_GE(LoadSave_HttpRunningCountTo(server), s_bounds.serverWorkers) << request->m_url;
        }
    }

    // Runs frames until `done` holds; false after `limit`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Frame();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Platform_Sleep(1);
        }
    }

    bool RunUntilCompleted(int count, std::chrono::seconds limit = 10s)
    {
        return RunUntil([&] { return m_collector.completions >= count; }, limit);
    }

    int32_t Get(const std::string& url, size_t bodyLimit = HTTP_TEXT_BODY_LIMIT)
    {
        const int32_t id = LoadSave_HttpNextId();
        EXPECT_TRUE(LoadSave_HttpGet(url.c_str(), &Collect, &CountCleanup, &m_collector, bodyLimit));
        return id;
    }

    const CResult& ResultOf(int32_t id) { return m_collector.results[id]; }

    // Starts a GET of every case's path (with the case's body bound when it has one) and runs
    // frames until all have completed; the ids in the cases' order.
    template <class Case, size_t N> std::vector<int32_t> CompleteEach(const Case (&cases)[N])
    {
        std::vector<int32_t> ids;
        for (const Case& test : cases) {
            if constexpr (requires { test.limit; })
                ids.push_back(Get(m_server.Url(test.path), test.limit));
            else
                ids.push_back(Get(m_server.Url(test.path)));
        }
        EXPECT_TRUE(RunUntilCompleted(static_cast<int>(N)));
        return ids;
    }

    CHttpTestServer m_server;
    CCollector m_collector;
};

TEST_F(LoadSaveHttp, GetResponsesArriveWithStatusBytesAndTheFinalHeaders)
{
    struct Case {
        const char* path;
        int32_t httpStatus;
        std::string body;
    };
    const Case cases[] = {
        {"/hello", 200, "Hello, world!"},
        {"/redirect", 200, "Hello, world!"},  // redirects are followed
        {"/missing", 404, "no such page"},
        {"/empty", 200, ""},
        {"/big", 200, CHttpTestServer::Pattern()},     // grows past the first buffer
        {"/stream", 200, CHttpTestServer::Pattern()},  // no length announced
        {"/target/a b?x=1", 200, "/target/a%20b?x=1"},
    };
    std::vector<int32_t> ids;
    for (const Case& test : cases)
        ids.push_back(Get(m_server.Url(test.path)));
    ASSERT_TRUE(RunUntilCompleted(static_cast<int>(std::size(cases))));

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const CResult& result = ResultOf(ids[i]);
        EXPECT_EQ(result.httpStatus, cases[i].httpStatus);
        EXPECT_EQ(result.received, static_cast<int64_t>(cases[i].body.size()) + 1);
        EXPECT_EQ(result.data, WithZero(cases[i].body));
        EXPECT_EQ(result.errorText, "");
    }
    // Header lines of the final response only, repeated names kept in order.
    const std::string& hello = ResultOf(ids[0]).rawHeaders;
    EXPECT_EQ(hello.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << hello;
    EXPECT_NE(hello.find("X-Test: first\r\nX-Test: second\r\n"), std::string::npos) << hello;
    EXPECT_EQ(HeaderOf(hello, "Content-Type"), "text/plain");
    // The map of the same lines: the status line left out, a repeated name keeping its first value.
    const std::map<std::string, std::string> helloMap = {
        {"Connection", "close"}, {"Content-Type", "text/plain"}, {"X-Test", "first"}, {"Content-Length", "13"}};
    EXPECT_EQ(ResultOf(ids[0]).headerMap, helloMap);
    EXPECT_EQ(Ds_MapTable().Get(ResultOf(ids[0]).headerMapId), nullptr);  // destroyed with its request
    EXPECT_EQ(ResultOf(ids[1]).rawHeaders, hello);
    EXPECT_EQ(HeaderOf(ResultOf(ids[1]).rawHeaders, "Location"), "");
    EXPECT_EQ(m_collector.cleanups, static_cast<int>(std::size(cases)));
}

TEST_F(LoadSaveHttp, PostSendsTheWholeBinaryBodyAsAForm)
{
    std::string binary("a\0b\0\0c", 6);
    binary += CHttpTestServer::Pattern().substr(0, 200000);  // longer than the receive buffer
    const int32_t binaryId = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpPost(m_server.Url("/echo").c_str(), binary.data(), binary.size(), &Collect, &CountCleanup,
                                  &m_collector));
    const int32_t textId = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpPost(m_server.Url("/echo").c_str(), "name=value", &Collect, &CountCleanup, &m_collector));
    ASSERT_TRUE(RunUntilCompleted(2));

    const CResult& result = ResultOf(binaryId);
    EXPECT_EQ(result.data, WithZero(binary));
    EXPECT_EQ(HeaderOf(result.rawHeaders, "X-Body-Length"), std::to_string(binary.size()));
    EXPECT_EQ(HeaderOf(result.rawHeaders, "X-Method"), "POST");
    EXPECT_EQ(HeaderOf(result.rawHeaders, "X-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(HeaderOf(result.rawHeaders, "X-User-Agent"), "Corvantix HTTP");
    EXPECT_EQ(ResultOf(textId).data, WithZero("name=value"));
}

TEST_F(LoadSaveHttp, GeneralRequestsSendTheirMethodHeaderLinesAndBody)
{
    const std::string url = m_server.Url("/echo");
    const int32_t put = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpRequest(url.c_str(), "PUT", "X-Custom: abc\r\nContent-Type: text/plain\r\n", "payload",
                                     &Collect, &CountCleanup, &m_collector));
    const int32_t bare = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpRequest(url.c_str(), "DELETE", nullptr, nullptr, &Collect, &CountCleanup, &m_collector));
    const int32_t head = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpRequest(m_server.Url("/hello").c_str(), "HEAD", "", nullptr, &Collect, &CountCleanup,
                                     &m_collector));
    const int32_t smuggled = LoadSave_HttpNextId();
    ASSERT_TRUE(LoadSave_HttpRequest(url.c_str(), "GET /other HTTP/1.1\r\nX:", nullptr, nullptr, &Collect,
                                     &CountCleanup, &m_collector));
    ASSERT_TRUE(RunUntilCompleted(4));

    const CResult& putResult = ResultOf(put);
    EXPECT_EQ(putResult.data, WithZero("payload"));
    EXPECT_EQ(HeaderOf(putResult.rawHeaders, "X-Method"), "PUT");
    EXPECT_EQ(HeaderOf(putResult.rawHeaders, "X-Custom"), "abc");
    EXPECT_EQ(HeaderOf(putResult.rawHeaders, "X-Content-Type"), "text/plain");

    EXPECT_EQ(HeaderOf(ResultOf(bare).rawHeaders, "X-Method"), "DELETE");
    EXPECT_EQ(HeaderOf(ResultOf(bare).rawHeaders, "X-Content-Type"), "none");
    // A HEAD reply announces a body that never comes; the request still ends.
    EXPECT_EQ(ResultOf(head).httpStatus, 200);
    EXPECT_EQ(ResultOf(head).data, WithZero(""));
    EXPECT_EQ(ResultOf(smuggled).received, 0);
    EXPECT_EQ(ResultOf(smuggled).errorText.rfind("HttpOpenRequest: ", 0), 0u) << ResultOf(smuggled).errorText;
}

TEST_F(LoadSaveHttp, FailedRequestsFinishWithNothingReceivedAndTheirStep)
{
    struct Case {
        std::string url;
        const char* step;
    };
    const std::string local = "127.0.0.1:" + std::to_string(HttpTest_RefusedPort());
    const Case cases[] = {
        {"http://" + local + "/", "InternetConnect: "},
        {"https://" + m_server.Url("/hello").substr(7), "InternetConnect: "},  // TLS by scheme: no plain reply
        {"ftp://" + local + "/file", "InternetCanonicalizeUrl: "},
        {"file:///etc/hostname", "InternetCanonicalizeUrl: "},
        {"not a url", "InternetCanonicalizeUrl: "},
    };
    std::vector<int32_t> ids;
    for (const Case& test : cases)
        ids.push_back(Get(test.url));
    ASSERT_TRUE(RunUntilCompleted(static_cast<int>(std::size(cases))));

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        const CResult& result = ResultOf(ids[i]);
        EXPECT_EQ(result.received, 0);
        EXPECT_EQ(result.httpStatus, 200);  // no response: the status stays as made
        EXPECT_FALSE(result.hasHeaderMap);
        EXPECT_EQ(result.errorText.rfind(cases[i].step, 0), 0u) << result.errorText;
    }
}

// A response that fails after it began counts no bytes at all, and says why.
TEST_F(LoadSaveHttp, FailedResponsesCountNoBytesAndSayWhy)
{
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"/cut", "InternetReadFile: "},  // 500 of the 1000 bytes announced
        {"/long-header", "InternetReadFile: a response header line is longer than 102400 bytes"},
    };
    const std::vector<int32_t> ids = CompleteEach(cases);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const CResult& result = ResultOf(ids[i]);
        EXPECT_EQ(result.received, 0);
        EXPECT_EQ(result.data, "");
        EXPECT_EQ(result.errorText.rfind(cases[i].error, 0), 0u) << result.errorText;
    }
}

// A body may take up to its request's bound and no more: past it the request fails with nothing
// received and says why, however long the body would go on.
TEST_F(LoadSaveHttp, BodiesPastTheirBoundFailWithNothingReceived)
{
    struct Case {
        const char* path;
        size_t limit;
        bool whole;
    };
    const Case cases[] = {
        {"/bytes/300000", 300000, true},
        {"/bytes/300001", 300000, false},
        {"/stream", 299999, false},  // no length announced: ended by closing
        {"/endless", 1 << 20, false},
        {"/endless", HTTP_TEXT_BODY_LIMIT, false},  // the bound of a request that names none
    };
    const std::vector<int32_t> ids = CompleteEach(cases);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path + std::string(" ") + std::to_string(cases[i].limit));
        const CResult& result = ResultOf(ids[i]);
        EXPECT_EQ(result.httpStatus, 200);
        if (cases[i].whole) {
            EXPECT_EQ(result.received, static_cast<int64_t>(cases[i].limit) + 1);
            EXPECT_EQ(result.errorText, "");
        } else {
            EXPECT_EQ(result.received, 0);
            EXPECT_EQ(result.errorText,
                      "InternetReadFile: the response is larger than " + std::to_string(cases[i].limit) + " bytes\n");
        }
    }
}

// Shutdown stops a request in the middle of an endless body without waiting for it: while it
// stops, the server gets rid of little more than the connection's buffers hold, rather than the
// rest of the body's bound (2 GiB), whatever the machine's speed.
TEST_F(LoadSaveHttp, ShutdownStopsARequestReceivingAnEndlessBody)
{
    const int32_t id = Get(m_server.Url("/endless"), HTTP_MAX_BODY_LIMIT);
    HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(id);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(RunUntil([&] { return request->m_received.load() > 32 * 1024 * 1024; }));
    const int64_t sentBefore = m_server.EndlessBytesSent();
    const auto start = std::chrono::steady_clock::now();
    LoadSave_HttpShutdown();
    EXPECT_LT(m_server.EndlessBytesSent() - sentBefore, int64_t{256} * 1024 * 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);  // a guard against a hang only
    EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
    EXPECT_EQ(m_collector.completions, 0);
    EXPECT_EQ(m_collector.cleanups, 1);
}

TEST_F(LoadSaveHttp, SlowReplyStaysInFlightAcrossFramesThenCompletes)
{
    const int32_t id = Get(m_server.Url("/slow"));
    HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(id);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(RunUntil([&] { return request->m_received.load() == 5; }));
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        ASSERT_EQ(LoadSave_HttpFind(id), request);
        EXPECT_EQ(request->m_status.load(), HTTP_STATUS_RECEIVING);
        EXPECT_EQ(request->m_contentLength.load(), 10);
        EXPECT_EQ(request->m_received.load(), 5);
    }
    EXPECT_EQ(m_collector.completions, 0);

    m_server.Release();
    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(ResultOf(id).data, WithZero("first-last"));
}

TEST_F(LoadSaveHttp, RequestsBeyondEightWaitAndAllComplete)
{
    CBoundsScope bounds(kOneServerMayFillEveryWorker);
    const std::string gate = m_server.Url("/gate");
    std::vector<int32_t> ids;
    for (int i = 0; i < 9; ++i)
        ids.push_back(Get(gate));
    ids.push_back(LoadSave_HttpNextId());
    ASSERT_TRUE(LoadSave_HttpPost(gate.c_str(), "x=1", &Collect, &CountCleanup, &m_collector));
    ids.push_back(Get(gate));
    ids.push_back(LoadSave_HttpNextId());
    ASSERT_TRUE(LoadSave_HttpRequest(m_server.Url("/echo").c_str(), "PUT", "X-Custom: parked", "later", &Collect,
                                     &CountCleanup, &m_collector));

    EXPECT_EQ(LoadSave_HttpRunningCount(), HTTP_MAX_WORKERS);
    const int32_t waiting[] = {HTTP_STATUS_PARKED_GET, HTTP_STATUS_PARKED_POST, HTTP_STATUS_PARKED_GET,
                               HTTP_STATUS_PARKED_GET};
    ASSERT_TRUE(m_server.WaitHeld(HTTP_MAX_WORKERS, 10s));
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        for (size_t i = 0; i < std::size(waiting); ++i)
            EXPECT_EQ(LoadSave_HttpFind(ids[8 + i])->m_status.load(), waiting[i]) << i;
    }

    m_server.Release();
    ASSERT_TRUE(RunUntilCompleted(12));
    for (int32_t id : ids)
        EXPECT_EQ(ResultOf(id).httpStatus, 200) << id;
    EXPECT_EQ(ResultOf(ids[0]).data, WithZero("gate"));
    EXPECT_EQ(ResultOf(ids[11]).data, WithZero("later"));
    EXPECT_EQ(HeaderOf(ResultOf(ids[11]).rawHeaders, "X-Custom"), "parked");
}

// Past INT32_MAX the request ids start at 0 again, passing over those of requests still on the
// list: never negative, never that of a request whose event is still to come.
TEST_F(LoadSaveHttp, IdsPastTheLastStartAgainAtZeroPassingOverThoseInUse)
{
    const int32_t saved = LoadSave_HttpNextId();
    LoadSave_HttpSetNextId(0);
    // A record on the list that the asynchronous pass passes over: id 0 stays in use.
    auto held = std::make_unique<HTTP_REQ_CONTEXT>("http://127.0.0.1/", 0, &Collect, &CountCleanup, &m_collector);
    held->m_active = 0;
    ASSERT_EQ(held->m_id, 0);
    LoadSave_HttpSetNextId(INT32_MAX - 1);
    const std::vector<int32_t> ids = {Get(m_server.Url("/hello")), Get(m_server.Url("/hello")),
                                      Get(m_server.Url("/hello"))};
    EXPECT_EQ(ids, (std::vector<int32_t>{INT32_MAX - 1, INT32_MAX, 1}));
    ASSERT_TRUE(RunUntilCompleted(3));
    for (const int32_t id : ids)
        EXPECT_EQ(ResultOf(id).data, WithZero("Hello, world!")) << id;
    held.reset();
    LoadSave_HttpSetNextId(saved);
}

TEST_F(LoadSaveHttp, AThreadThatCannotStartFinishesTheRequestWithAnError)
{
    auto* request = new HTTP_REQ_CONTEXT_CURL("http://127.0.0.1/", nullptr, 0, &Collect, &CountCleanup, &m_collector);
    const int32_t id = request->m_id;
    EXPECT_TRUE(LoadSave_StartHttpThread(request, nullptr));
    EXPECT_EQ(request->m_status.load(), HTTP_STATUS_FINISHED);
    EXPECT_EQ(LoadSave_HttpRunningCount(), 0);
    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(ResultOf(id).errorText.rfind("Create Http Thread: ", 0), 0u);
}

TEST_F(LoadSaveHttp, ShutdownCancelsRunningAndWaitingRequests)
{
    CBoundsScope bounds(kOneServerMayFillEveryWorker);
    for (int i = 0; i < 10; ++i)
        Get(m_server.Url("/gate"));
    ASSERT_TRUE(m_server.WaitHeld(HTTP_MAX_WORKERS, 10s));
    // Destroying a running request stops its worker first.
    LoadSave_HttpUnlink(LoadSave_HttpListHead()->m_next->m_next->m_next);
    EXPECT_EQ(LoadSave_HttpRunningCount(), HTTP_MAX_WORKERS - 1);

    LoadSave_HttpShutdown();  // the gate stays closed: only cancelling ends the workers
    EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
    EXPECT_EQ(LoadSave_HttpRunningCount(), 0);
    EXPECT_EQ(m_collector.completions, 0);
    EXPECT_EQ(m_collector.cleanups, 9);
}

// Descriptors this process holds.
int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST_F(LoadSaveHttp, WaitingRequestsHoldNoDescriptorNorBufferAndAllComplete)
{
    CBoundsScope bounds(kOneServerMayFillEveryWorker);
    constexpr int kRequests = 1000;
    const int before = OpenDescriptors();
    std::vector<int32_t> ids;
    for (int i = 0; i < kRequests; ++i)
        ids.push_back(Get(m_server.Url("/gate")));
    ASSERT_TRUE(m_server.WaitHeld(HTTP_MAX_WORKERS, 10s));

    // Eight running transfers with their connections on both ends; nothing for the rest.
    EXPECT_LT(OpenDescriptors() - before, 8 * HTTP_MAX_WORKERS);
    int waiting = 0;
    int withBuffer = 0;
    for (HTTP_REQ_CONTEXT* request = LoadSave_HttpListHead(); request != nullptr; request = request->m_next) {
        if (request->m_status.load() != HTTP_STATUS_PARKED_GET)
            continue;
        ++waiting;
        withBuffer += request->m_buffer != nullptr ? 1 : 0;
    }
    EXPECT_EQ(waiting, kRequests - HTTP_MAX_WORKERS);
    EXPECT_EQ(withBuffer, 0);

    m_server.Release();
    ASSERT_TRUE(RunUntilCompleted(kRequests, 120s)) << m_collector.completions;  // a guard against a hang
    for (int32_t id : ids) {
        ASSERT_EQ(ResultOf(id).data, WithZero("gate")) << id << " " << ResultOf(id).errorText;
    }
}

TEST_F(LoadSaveHttp, EightHeldRequestsGiveWayToALaterRequest)
{
    CHttpUnansweredPort unanswered;
    ASSERT_TRUE(unanswered.Ok());
    const std::string trickle = m_server.Url("/trickle");
    const std::string silent = "http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/";
    struct Case {
        const char* name;
        const std::string& url;
        HttpBounds bounds;
        const char* step;
    };
    // The trickle sends 2 bytes a second: under the stall rate in the first case, over it in the
    // third, where only the total ends it. The bursts, 8192 bytes every 9 s, average under the rate
    // though each lifts any average of 5 s over it: their 6 s windows without a burst stall. The
    // last never connects.
    const std::string bursts = m_server.Url("/burst/8192/9000");
    const Case cases[] = {
        {"stall", trickle, {10, 1024, 2, 600, HTTP_MAX_WORKERS}, "InternetReadFile: "},
        {"bursts", bursts, {10, 1024, 6, 600, HTTP_MAX_WORKERS}, "InternetReadFile: "},
        {"total", trickle, {10, 1, 600, 3, HTTP_MAX_WORKERS}, "InternetReadFile: "},
        {"connect", silent, {2, 1, 600, 600, HTTP_MAX_WORKERS}, "InternetConnect: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CBoundsScope bounds(test.bounds);
        m_collector = CCollector{};
        std::vector<int32_t> held;
        for (int i = 0; i < HTTP_MAX_WORKERS; ++i)
            held.push_back(Get(test.url));
        const int32_t later = Get(m_server.Url("/hello"));
        EXPECT_EQ(LoadSave_HttpFind(later)->m_status.load(), HTTP_STATUS_PARKED_GET);

        ASSERT_TRUE(RunUntilCompleted(HTTP_MAX_WORKERS + 1, 40s));
        EXPECT_EQ(ResultOf(later).data, WithZero("Hello, world!"));
        for (int32_t id : held)
            EXPECT_EQ(ResultOf(id).errorText.rfind(test.step, 0), 0u) << ResultOf(id).errorText;
    }
}

// One server crawling along holds at most its share of the workers: it runs that many at once and
// its other requests wait, while requests to another server start and complete, a waiting one going
// before the older requests to the crawling server.
TEST_F(LoadSaveHttp, OneServerHoldsAtMostItsShareOfTheWorkers)
{
    CBoundsScope bounds({10, 1, 600, 600, HTTP_BOUNDS.serverWorkers});  // the trickles are never given up
    const int32_t share = HTTP_BOUNDS.serverWorkers;
    CHttpTestServer other;
    ASSERT_TRUE(other.Ok());
    std::vector<int32_t> crawling;
    for (int i = 0; i < HTTP_MAX_WORKERS + 2; ++i)
        crawling.push_back(Get(m_server.Url("/trickle")));
    const char* server = static_cast<HTTP_REQ_CONTEXT_CURL*>(LoadSave_HttpFind(crawling[0]))->m_server;
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(LoadSave_HttpRunningCountTo(server), share);
    EXPECT_EQ(LoadSave_HttpRunningCount(), share);

    constexpr int kOthers = HTTP_MAX_WORKERS + 1;  // more than the free workers
    std::vector<int32_t> others;
    for (int i = 0; i < kOthers; ++i)
        others.push_back(Get(other.Url("/hello")));
    EXPECT_EQ(LoadSave_HttpRunningCount(), HTTP_MAX_WORKERS);
    ASSERT_TRUE(RunUntilCompleted(kOthers, 20s));
    for (int32_t id : others)
        EXPECT_EQ(ResultOf(id).data, WithZero("Hello, world!")) << id;
    int waiting = 0;
    for (int32_t id : crawling) {
        HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(id);
        ASSERT_NE(request, nullptr);
        waiting += request->m_status.load() == HTTP_STATUS_PARKED_GET ? 1 : 0;
    }
    EXPECT_EQ(waiting, HTTP_MAX_WORKERS + 2 - share);
    EXPECT_EQ(LoadSave_HttpRunningCountTo(server), share);
}

// The share bounds a server that holds its requests, never one that answers them: with the
// default bounds a game's many requests to one server run its share at a time and all complete.
TEST_F(LoadSaveHttp, ManyRequestsToOneServerRunItsShareAtATimeAndAllComplete)
{
    const int32_t share = HTTP_BOUNDS.serverWorkers;
    const std::string gate = m_server.Url("/gate");
    std::vector<int32_t> ids;
    for (int i = 0; i < 3 * HTTP_MAX_WORKERS; ++i)
        ids.push_back(Get(gate));
    ASSERT_TRUE(m_server.WaitHeld(share, 10s));
    Frame();
    EXPECT_EQ(LoadSave_HttpRunningCount(), share);
    m_server.Release();
    ASSERT_TRUE(RunUntilCompleted(static_cast<int>(ids.size()), 20s));
    for (int32_t id : ids)
        EXPECT_EQ(ResultOf(id).data, WithZero("gate")) << id;
}

TEST(HttpHeaderLines, EveryLineWithAColonAndBlankGivesOneKeyAndValue)
{
    std::vector<std::pair<std::string, std::string>> seen;
    Http_ForEachHeader("HTTP/1.1 200 OK\r\nA: 1\r\n\r\nB: x: y\nNoColon\r\nC:tight\r\nD: \r\nA: 2",
                       [&](std::string_view key, std::string_view value) { seen.emplace_back(key, value); });
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "1"}, {"B", "x: y"}, {"D", ""}, {"A", "2"}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
