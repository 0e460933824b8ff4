// A packed game run headless twice against a local HTTP server: JSON decoded and encoded, a map
// saved as a secure file and loaded back in the second run while damaged copies are refused, a
// zip archive with an entry leading out extracted without it, seven HTTP requests with their
// async_load maps and four calls that make none. What the game wrote is read back from outside;
// the game folder stays as it was and no hostile name wrote outside the save folder.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "LoadSave/HttpTestServer.h"
#include "Support/Support_Base64.h"
#include "TestPaths.h"

namespace {

// The lines of a text, in order.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class RunnerFileNetTest : public RunnerRunGameTest {
protected:
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        ASSERT_TRUE(m_server.Ok());
        m_environment = {{"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}, {"TZ", "UTC"}, {"LC_ALL", "C"}};
    }

    // An archive holding "good.txt" and an entry that leads out of the folder.
    static void MakeArchive(const std::string& path)
    {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        static const std::string good = "good bytes";
        static const std::string evil = "evil bytes";
        zip_file_add(archive, "good.txt", zip_source_buffer(archive, good.data(), good.size(), 0), ZIP_FL_ENC_UTF_8);
        zip_file_add(archive, "../evil.txt", zip_source_buffer(archive, evil.data(), evil.size(), 0),
                     ZIP_FL_ENC_UTF_8);
        ASSERT_EQ(zip_close(archive), 0);
    }

    std::string Save() const { return m_dir + "/data/file_net"; }

    CHttpTestServer m_server;
};

TEST_F(RunnerFileNetTest, JsonSecureMapsZipAndHttpWorkFromAGame)
{
    std::filesystem::create_directories(m_dir + "/game");
    const std::string game = PackFixture("file_net", "game/file_net.win");
    ASSERT_FALSE(game.empty());
    MakeArchive(m_dir + "/game/bad.zip");
    WriteFile(Save() + "/server.txt", m_server.Url(""));
    // An absolute name outside the save folder, the game folder and the runner's current folder.
    const std::string outside = m_dir + "_outside";
    WriteFile(Save() + "/outside.txt", outside + "/hostile.dat");
    const auto gameFolder = FilesBelow(m_dir + "/game");

    const std::string first = RunForMessages(game, {});
    const std::vector<std::string> lines = Lines(first);
    const std::vector<std::string> expectedInOrder = {
        "big: { \"big\": 5000000000.000000 }",
        "negative: { \"n\": -5000000000.000000 }",
        "text: { \"default\": \"hello\" }",
        "array: { \"default\": [ 1.000000, 2.000000, 0.000000 ] }",
        "real: { \"default\": \"3.14\" }",
        "quotes: { \"default\": \"a\\\", \\\"x\\\": \\\"1\" }",
        "malformed: { \"default\": \"{a:1\" }",
        "blank: { \"default\": \"   \" }",
        "null member: { }",
        "nested: list size 2, inner size 0",
        "nested encoded: { \"a\": [ 1.000000, { } ] }",
        "after destroy: list 0, map 0",
        "real key: { \"2\": 1.000000 }",
        "missing map: []",
        "unzip: 2",
        "requests: 7",
        "refused: -1 -1 -1 -1",
    };
    auto at = lines.begin();
    for (const std::string& expected : expectedInOrder) {
        at = std::find(at, lines.end(), expected);
        ASSERT_NE(at, lines.end()) << expected << "\n" << first;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), "hostile " + std::to_string(i) + ": load -1"), lines.end())
            << i << "\n" << first;
    }
    const std::string url = m_server.Url("");
    for (const std::string& expected : {
             std::string("http get: status 0, http 200, result [Hello, world!]"),
             std::string("http empty: status -1, http 200, result []"),
             std::string("http post: status 0, http 200, result [a=1&b=2], method POST, length 7, custom none"),
             std::string("http file: status 0, http 200, file written"),
             std::string("http headers: status 0, http 200, result [put body], method PUT, length 8, custom yes"),
             std::string("http buffer body: status 0, http 200, result [A], method POST, length 3, custom none"),
             std::string("http into buffer: status 0, http 200, result 13, downloaded 13, bytes 72 33"),
         }) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected << "\n" << first;
    }

    // The secure file: 80 lowercase hex digits, then the Base64 of the JSON text the game printed
    // with its zero byte.
    const auto saved = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("secure saved: 0 ", 0) == 0; });
    ASSERT_NE(saved, lines.end()) << first;
    const std::string json = saved->substr(std::string("secure saved: 0 ").size());
    const std::string file = ReadText(Save() + "/secure.dat");
    ASSERT_GT(file.size(), 80u);
    for (size_t i = 0; i < 80; ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(file[i])) || (file[i] >= 'a' && file[i] <= 'f')) << file;
    std::vector<uint8_t> decoded(file.size());
    const size_t length = Base64_Decode(file.c_str() + 80, decoded.size(), decoded.data(), false);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.data()), length), json + std::string(1, '\0'));
    EXPECT_EQ(ReadText(Save() + "/unzipped/good.txt"), "good bytes");
    EXPECT_EQ(ReadText(Save() + "/downloads/hello.txt"), "Hello, world!");

    // Damaged copies for the second run.
    std::string tampered = file;
    tampered[40] = tampered[40] == '0' ? '1' : '0';
    std::string upper = file;
    std::transform(upper.begin(), upper.begin() + 80, upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    WriteFile(Save() + "/tampered.dat", tampered);
    WriteFile(Save() + "/upper.dat", upper);
    WriteFile(Save() + "/short.dat", file.substr(0, 20));

    // The console line of the load gives the size, never the content.
    std::filesystem::remove(m_dir + "/messages.txt");
    const std::string second = RunForMessages(game, {});
    EXPECT_EQ(second, "BILLING(R): Read stored json data (" + std::to_string(json.size() + 1) + " bytes)\n" +
                          "secure loaded: " + json +
                          "\nsecure tampered digit: -1\nsecure upper case: -1\nsecure 20 bytes: -1\n");

    // Nothing changed in the game folder, nothing written outside the save folder.
    EXPECT_EQ(FilesBelow(m_dir + "/game"), gameFolder);
    for (const auto& [path, bytes] : FilesBelow(m_dir)) {
        const bool known = bytes == "<folder>" || path.rfind("data/file_net/", 0) == 0 ||
                           path.rfind("game/", 0) == 0 || path == "out.txt" || path == "debug.log" ||
                           path == "messages.txt";
        EXPECT_TRUE(known) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    std::filesystem::remove_all(outside);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/data/evil.txt"));
    EXPECT_FALSE(std::filesystem::exists(Save() + "/evil.txt"));
}

}  // namespace
