// The HTTP builtins against the local test server: what each sends, the map its completion
// builds, and the calls that make no request.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Buffer/Buffer_Interface.h"
#include "Function/FileTestSupport.h"
#include "Function/Function_FileHttp.h"
#include "LoadSave/HttpTestServer.h"
#include "LoadSave/LoadSave_Http.h"
#include "Platform/MemoryManagerTestSupport.h"
#include "Support/Support_DSMapTable.h"
#include "Support/SupportTestFolder.h"

namespace {

class FileHttpTest : public FileFamilyTest {
protected:
    void SetUp() override
    {
        FileFamilyTest::SetUp();
        ASSERT_TRUE(m_server.Ok());
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
    }
    void TearDown() override
    {
        LoadSave_HttpShutdown();
        FileFamilyTest::TearDown();
    }

    // Waits for the request to finish, runs its completion as the asynchronous pass would and
    // answers the map's pairs described ("r:200", "s:text"); the map and the request are gone
    // afterwards. Empty when the request never finishes.
    static std::map<std::string, std::string> Complete(double id)
    {
        std::map<std::string, std::string> pairs;
        HTTP_REQ_CONTEXT* request = WaitFinished(id);
        if (request == nullptr)
            return pairs;
        int32_t mapId = -1;
        EXPECT_EQ(request->m_completion(request, request->m_userData, &mapId), 62);
        if (const CDS_Map* map = Ds_MapGet(mapId)) {
            for (const ScriptValue* key = map->FindFirst(); key != nullptr; key = map->FindNext(key))
                pairs[key->text != nullptr ? key->text : ""] = DescribeValue(&map->Find(key)->value);
        }
        if (const CDS_Map* headers = Ds_MapGet(request->m_responseHeaders)) {
            for (const ScriptValue* key = headers->FindFirst(); key != nullptr; key = headers->FindNext(key))
                pairs[std::string("header ") + key->text] = DescribeValue(&headers->Find(key)->value);
        }
        DS_MapDestroy(mapId);
        if (request->m_cleanup != nullptr)
            request->m_cleanup(request);
        LoadSave_HttpUnlink(request);
        return pairs;
    }

    // Reaps as the frames would until the request has finished (null when it does not within 10 s).
    static HTTP_REQ_CONTEXT* WaitFinished(double id)
    {
        HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(static_cast<int32_t>(id));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (request != nullptr && request->m_status.load() != HTTP_STATUS_FINISHED &&
               std::chrono::steady_clock::now() < deadline) {
            LoadSave_HttpProcess();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request != nullptr && request->m_status.load() == HTTP_STATUS_FINISHED ? request : nullptr;
    }

    // The temporary files of whole-file writes anywhere in the save folder.
    std::vector<std::string> WriteTemps() const
    {
        std::vector<std::string> temps;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_areas.Save())) {
            if (entry.path().filename().string().rfind(".cx-write-", 0) == 0)
                temps.push_back(entry.path().string());
        }
        return temps;
    }

    std::string Url(const char* path) const { return m_server.Url(path); }

    CHttpTestServer m_server;
};

TEST_F(FileHttpTest, CallsThatMakeNoRequestAnswerMinusOne)
{
    const double buffer = Real("buffer_create", {Num(4), Num(1), Num(1)});
    const int32_t next = LoadSave_HttpNextId();
    const std::string url = Url("/hello");
    ScriptValue array = ScriptValue::Undefined();
    ScriptValue element = ScriptValue::Real(1);
    ScriptValue::SetElement(&array, &element, 0);
    RunSteps({
        {"http_get", {Str("HTTP://127.0.0.1/")}, "r:-1"},
        {"http_get", {Str("ftp://127.0.0.1/")}, "r:-1"},
        {"http_get", {Num(5)}, "r:-1"},
        {"http_post_string", {Str("Https://x/"), Str("a=1")}, "r:-1"},
        {"http_get_file", {Str(url.c_str()), Str("../outside.txt")}, "r:-1"},
        {"http_request", {Str(url.c_str()), Str("POST"), Num(-1), array}, "r:-1"},
        {"http_request", {Str(url.c_str()), Str("POST"), Num(-1), Num(buffer + 100)}, "r:-1"},
        {"http_request", {Str(url.c_str()), Num(1), Num(-1), Str("")}, "r:-1"},
    });
    EXPECT_EQ(LoadSave_HttpNextId(), next);
    EXPECT_EQ(LoadSave_HttpListHead(), nullptr);
}

// Ids come from the shared counter, one after another; each map tells its own request.
TEST_F(FileHttpTest, GetAndPostCompleteWithTheTextMap)
{
    const double first = Real("http_get", {Str(Url("/hello").c_str())});
    const double second = Real("http_post_string", {Str(Url("/echo").c_str()), Str("a=1&b=2")});
    const double empty = Real("http_get", {Str(Url("/empty").c_str())});
    EXPECT_EQ(second, first + 1);
    auto map = Complete(first);
    EXPECT_EQ(map["id"], "r:" + std::to_string(static_cast<int>(first)));
    EXPECT_EQ(map["result"], "s:Hello, world!");
    EXPECT_EQ(map["http_status"], "r:200");
    EXPECT_EQ(map["status"], "r:0");
    EXPECT_EQ(map["url"], "s:" + Url("/hello"));
    EXPECT_NE(map["response_headers"], "r:-1");
    map = Complete(second);
    EXPECT_EQ(map["result"], "s:a=1&b=2");
    EXPECT_EQ(map["header X-Method"], "s:POST");
    EXPECT_EQ(map["header X-Content-Type"], "s:application/x-www-form-urlencoded");
    map = Complete(empty);
    EXPECT_EQ(map["result"], "s:");
    EXPECT_EQ(map["status"], "r:-1");
}

// A header map's strings and reals are sent; other kinds and a map that does not exist send none.
TEST_F(FileHttpTest, HeaderTextTakesStringsAndReals)
{
    const double headers = Real("ds_map_create");
    Call("ds_map_add", {Num(headers), Str("X-Custom"), Num(2.5)});
    EXPECT_EQ(File_HttpHeaderText(static_cast<int32_t>(headers)), "X-Custom: 2.50\r\n");
    ScriptValue undefined = ScriptValue::Undefined();
    Call("ds_map_add", {Num(headers), Str("X-Other"), undefined});
    std::string text;
    const std::string console = ConsoleOf([&] { text = File_HttpHeaderText(static_cast<int32_t>(headers)); });
    EXPECT_EQ(text, "X-Custom: 2.50\r\n");
    EXPECT_EQ(File_HttpHeaderText(static_cast<int32_t>(headers) + 1000), "");

    const double id = Real("http_request", {Str(Url("/echo").c_str()), Str("PUT"), Num(headers), Str("body")});
    auto map = Complete(id);
    EXPECT_EQ(map["header X-Custom"], "s:2.50");
    EXPECT_EQ(map["header X-Method"], "s:PUT");
    EXPECT_EQ(map["result"], "s:body");
    const double bare = Real("http_request", {Str(Url("/echo").c_str()), Str("GET"), Num(headers + 1000), Str("")});
    EXPECT_EQ(Complete(bare)["header X-Custom"], "s:none");  // the server names a missing header so
}

// A buffer written to is sent up to its position, its zero byte included; a buffer at position 0
// receives the response, which moves its position.
TEST_F(FileHttpTest, BufferBodiesAreSentWholeAndResponsesLandInBuffers)
{
    const double sent = Real("buffer_create", {Num(16), Num(1), Num(1)});
    for (const double byte : {65.0, 0.0, 66.0})
        Call("buffer_write", {Num(sent), Num(1), Num(byte)});
    const double id = Real("http_request", {Str(Url("/echo").c_str()), Str("POST"), Num(-1), Num(sent)});
    auto map = Complete(id);
    EXPECT_EQ(map["header X-Body-Length"], "s:3");
    EXPECT_EQ(map["result"], "s:A");  // the text result stops at the zero

    // A grow buffer of 2 bytes at position 0: it grows to take the 13 bytes.
    const double target = Real("buffer_create", {Num(2), Num(1), Num(1)});
    const double into = Real("http_request", {Str(Url("/hello").c_str()), Str("GET"), Num(-1), Num(target)});
    map = Complete(into);
    EXPECT_EQ(map["result"], "r:13");
    EXPECT_EQ(map["contentLength"], "r:13");
    EXPECT_EQ(map["sizeDownloaded"], "r:13");
    EXPECT_EQ(map["status"], "r:0");
    IBuffer* buffer = Buffer_Get(static_cast<int32_t>(target));
    ASSERT_NE(buffer, nullptr);
    ASSERT_GE(buffer->size, 13);
    EXPECT_EQ(buffer->position, 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), 13), "Hello, world!");

    // A buffer deleted before the response comes is left alone.
    const double gone = Real("buffer_create", {Num(8), Num(1), Num(1)});
    const double late = Real("http_request", {Str(Url("/hello").c_str()), Str("GET"), Num(-1), Num(gone)});
    Call("buffer_delete", {Num(gone)});
    EXPECT_EQ(Complete(late)["result"], "r:-1");
}

TEST_F(FileHttpTest, FileDownloadsLandInTheSaveFolder)
{
    const double id = Real("http_get_file", {Str(Url("/hello").c_str()), Str("sub/dir/hello.txt")});
    EXPECT_TRUE(std::filesystem::is_directory(m_areas.Save() + "/sub/dir"));
    auto map = Complete(id);
    EXPECT_EQ(map["status"], "r:0");
    EXPECT_EQ(map["result"], "s:" + m_areas.Save() + "/sub/dir/hello.txt");
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/sub/dir/hello.txt"), "Hello, world!");
    std::filesystem::create_directories(m_areas.Save() + "/folder");
    EXPECT_EQ(Complete(Real("http_get_file", {Str(Url("/hello").c_str()), Str("folder")}))["status"], "r:-1");
}

// A download that does not arrive whole, or whose answer is an HTTP error, leaves the earlier file
// as it was and says -1; a whole one replaces it whole.
TEST_F(FileHttpTest, FailedDownloadsKeepTheEarlierFile)
{
    const std::string keep = m_areas.Save() + "/keep.txt";
    const std::string earlier(1000, 'K');
    CLoadSaveTestAreas::Put(keep, earlier);
    struct Case {
        std::string url;
        const char* httpStatus;
    };
    const Case cases[] = {
        {Url("/cut"), "r:200"},                                                          // 500 of 1000 bytes
        {"http://127.0.0.1:" + std::to_string(HttpTest_RefusedPort()) + "/", "r:200"},  // no answer at all
        {Url("/file-redirect"), "r:302"},                                                // not followed
        {Url("/missing"), "r:404"},                                                      // a body, but an error
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.url);
        auto map = Complete(Real("http_get_file", {Str(test.url.c_str()), Str("keep.txt")}));
        EXPECT_EQ(map["status"], "r:-1");
        EXPECT_EQ(map["http_status"], test.httpStatus);
        EXPECT_EQ(map["result"], "s:" + keep);
        EXPECT_TRUE(CLoadSaveTestAreas::Get(keep) == earlier) << CLoadSaveTestAreas::Get(keep).value_or("").size();
        EXPECT_EQ(WriteTemps(), std::vector<std::string>{});
    }
    auto map = Complete(Real("http_get_file", {Str(Url("/bytes/60").c_str()), Str("keep.txt")}));
    EXPECT_EQ(map["status"], "r:0");
    EXPECT_EQ(CLoadSaveTestAreas::Get(keep), CHttpTestServer::Letters(60));
}

// A download goes to a temporary file beside its file as it arrives, never held in memory whole:
// the file stays as it was until the whole body has come, and a body of several MB is written where
// no block of 1 MB can be had.
TEST_F(FileHttpTest, FileDownloadsGoToDiskAsTheyArrive)
{
    const std::string target = m_areas.Save() + "/dl/slow.txt";
    CLoadSaveTestAreas::Put(target, "earlier");
    const double id = Real("http_get_file", {Str(Url("/slow").c_str()), Str("dl/slow.txt")});
    ASSERT_TRUE(m_server.WaitHeld(1, std::chrono::seconds(10)));
    HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(static_cast<int32_t>(id));
    ASSERT_NE(request, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request->m_received.load() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::vector<std::string> temps = WriteTemps();
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(temps[0].rfind(m_areas.Save() + "/dl/.cx-write-" + std::to_string(getpid()) + "-", 0), 0u) << temps[0];
    EXPECT_EQ(CLoadSaveTestAreas::Get(temps[0]), "first");
    EXPECT_EQ(CLoadSaveTestAreas::Get(target), "earlier");
    EXPECT_EQ(request->m_buffer, nullptr);
    m_server.Release();
    EXPECT_EQ(Complete(id)["status"], "r:0");
    EXPECT_EQ(CLoadSaveTestAreas::Get(target), "first-last");
    EXPECT_EQ(WriteTemps(), std::vector<std::string>{});

    constexpr size_t kLength = 4000000;
    const CMemoryRefusal refusal(1 << 20);
    const auto map = Complete(Real("http_get_file", {Str(Url(("/bytes/" + std::to_string(kLength)).c_str()).c_str()),
                                                     Str("dl/big.txt")}));
    EXPECT_EQ(map.at("status"), "r:0");
    EXPECT_TRUE(CLoadSaveTestAreas::Get(m_areas.Save() + "/dl/big.txt") == CHttpTestServer::Letters(kLength));
}

// A download that cannot be written says so on the console, naming the file and the system's
// reason, and answers -1 with the response's status; one that can be written says nothing.
TEST_F(FileHttpTest, DownloadsThatCannotBeWrittenSayWhy)
{
    CLoadSaveTestAreas::Put(m_areas.Save() + "/blocker", "a file where a folder should be");
    std::filesystem::create_directories(m_areas.Save() + "/folder");
    struct Case {
        const char* name;
        const char* reason;  // "" when the download is written
    };
    const Case cases[] = {
        {"blocker/x.txt", "Not a directory"},
        {"folder", "Is a directory"},
        {"fine.txt", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::map<std::string, std::string> map;
        const std::string console =
            ConsoleOf([&] { map = Complete(Real("http_get_file", {Str(Url("/hello").c_str()), Str(test.name)})); });
        const std::string path = m_areas.Save() + "/" + test.name;
        EXPECT_EQ(map["http_status"], "r:200");
        EXPECT_EQ(WriteTemps(), std::vector<std::string>{});
        if (test.reason[0] == 0) {
            EXPECT_EQ(map["status"], "r:0");
            EXPECT_EQ(console.find("HttpError"), std::string::npos) << console;
            EXPECT_EQ(CLoadSaveTestAreas::Get(path), "Hello, world!");
        } else {
            EXPECT_EQ(map["status"], "r:-1");
            EXPECT_NE(console.find("HttpError:WriteFile: cannot write '" + path + "': " + test.reason),
                      std::string::npos)
                << console;
        }
    }
}

// A download into a buffer whose memory cannot be had fails that request with -1 and a console
// line, and the game goes on: whether the receive buffer cannot grow while the body comes, or the
// game's buffer cannot grow to take it at the end. Downloads that fit are not touched.
TEST_F(FileHttpTest, BufferDownloadsWithoutMemoryFailAlone)
{
    constexpr size_t kBound = 1 << 20;
    struct Case {
        size_t length;
        double bufferSize;     // a grow buffer of this size at position 0
        bool refuseAtTheEnd;   // refused only once the body has come, as the buffer takes it
        const char* line;      // "" when the download fits
    };
    const Case cases[] = {
        {2000000, 1, false, "HttpError:InternetReadFile: no memory to hold more than"},
        {300000, 1, false, ""},
        {300000, 1, true, "cannot grow to 300000 bytes for the response: out of memory"},
        {300000, 400000, true, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.length) + (test.refuseAtTheEnd ? " at the end" : ""));
        const double buffer = Real("buffer_create", {Num(test.bufferSize), Num(1), Num(1)});
        const std::string url = Url(("/bytes/" + std::to_string(test.length)).c_str());
        std::map<std::string, std::string> map;
        const std::string console = ConsoleOf([&] {
            std::optional<CMemoryRefusal> refusal;
            if (!test.refuseAtTheEnd)
                refusal.emplace(kBound);
            const double id = Real("http_request", {Str(url.c_str()), Str("GET"), Num(-1), Num(buffer)});
            ASSERT_NE(WaitFinished(id), nullptr);
            if (test.refuseAtTheEnd)
                refusal.emplace(100000);
            map = Complete(id);
        });
        const IBuffer* target = Buffer_Get(static_cast<int32_t>(buffer));
        ASSERT_NE(target, nullptr);
        if (test.line[0] == 0) {
            EXPECT_EQ(map["status"], "r:0");
            EXPECT_EQ(target->position, static_cast<int32_t>(test.length));
            EXPECT_EQ(console.find("HttpError"), std::string::npos) << console;
        } else {
            EXPECT_EQ(map["status"], "r:-1");
            EXPECT_EQ(map["result"], "r:0");
            EXPECT_EQ(target->position, 0);
            EXPECT_NE(console.find(test.line), std::string::npos) << console;
        }
        Call("buffer_delete", {Num(buffer)});
    }
    // The next request runs as ever.
    EXPECT_EQ(Complete(Real("http_get", {Str(Url("/hello").c_str())}))["result"], "s:Hello, world!");
}

// A transfer that fails counts no bytes, so its text map says -1; a whole body keeps every byte,
// up to the most a string may hold.
TEST_F(FileHttpTest, TextResultsAreWholeBodiesUpToTheStringLimit)
{
    constexpr size_t kLimit = 64 * 1024 * 1024;
    struct Case {
        std::string path;
        const char* status;
        size_t length;
    };
    const Case cases[] = {
        {"/bytes/60", "r:0", 60},
        {"/cut", "r:-1", 0},
        {"/bytes/" + std::to_string(kLimit), "r:0", kLimit},
        {"/bytes/" + std::to_string(kLimit + 1), "r:-1", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        auto map = Complete(Real("http_get", {Str(Url(test.path.c_str()).c_str())}));
        EXPECT_EQ(map["status"], test.status);
        EXPECT_EQ(map["http_status"], "r:200");
        ASSERT_EQ(map["result"].size(), test.length + 2);
        EXPECT_TRUE(map["result"] == "s:" + CHttpTestServer::Letters(test.length));
    }
}

// Every name a game may give: those that lead out of the save folder are refused, the others
// write inside it; nothing lands anywhere else, and the game folder is left as it was.
TEST_F(FileHttpTest, HostileNamesWriteNothingOutsideTheSaveFolder)
{
    CScratchFolder outside;
    std::filesystem::create_directories(m_areas.Save() + "/folder");
    const std::string archive = m_areas.Game() + "/pack.zip";
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    static const std::string entry = "entry";
    zip_file_add(zip, "in.txt", zip_source_buffer(zip, entry.data(), entry.size(), 0), ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(zip_close(zip), 0);
    const std::string archiveBytes = CLoadSaveTestAreas::Get(archive).value_or("");
    const std::string names[] = {"../x", outside.Path() + "/abs.dat", std::string(5000, 'a'), "", "folder",
                                 "..\\x", "sub\\..\\..\\y"};
    const double map = Real("json_decode", {Str("{\"a\": 1}")});
    for (const std::string& name : names) {
        Call("ds_map_secure_save", {Num(map), Str(name.c_str())});
        Call("zip_unzip", {Str("pack.zip"), Str(name.c_str())});
        const double id = Real("http_get_file", {Str(Url("/hello").c_str()), Str(name.c_str())});
        if (id >= 0)
            Complete(id);
    }
    const auto filesBelow = [](const std::string& root) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_directory())
                files.push_back(entry.path().string());
        }
        return files;
    };
    EXPECT_TRUE(filesBelow(outside.Path()).empty());
    for (const std::string& file : filesBelow(m_areas.DataHome()))
        EXPECT_EQ(file.rfind(m_areas.Save() + "/", 0), 0u) << file;
    EXPECT_EQ(filesBelow(m_areas.Game()), std::vector<std::string>{archive});
    EXPECT_EQ(CLoadSaveTestAreas::Get(archive), archiveBytes);
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/folder/in.txt"), "entry");
}

}  // namespace
