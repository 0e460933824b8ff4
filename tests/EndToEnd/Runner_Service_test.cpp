// The service builtins in packed games run by the runner: a never-called script that calls every
// builtin of the service family, the host, push and Windows 8 builtins packs cleanly; a game
// prints the digests, Base64 texts, platform answers and non-fatal errors the test checks line by
// line; os_browser cannot be assigned. The host's services: Runner_ServiceHost_test.cpp.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerServiceSupport.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_IAP.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Function_Push.h"
#include "Support/Support_DigestEngine.h"
#include "TestPaths.h"

namespace {

// A builtin's name and argument count (-1: any number), as registered or as a script calls it.
struct ServiceCall {
    std::string name;
    int32_t argCount;
};

// The rows a registration adds to the builtin table; the table is left as it was.
std::vector<ServiceCall> RowsRegisteredBy(void (*registrar)())
{
    const int32_t first = Code_Function_Count();
    registrar();
    std::vector<ServiceCall> rows;
    for (int32_t i = first; i < Code_Function_Count(); ++i)
        rows.push_back({Code_Function_Get(i)->name, Code_Function_Get(i)->argCount});
    Code_Function_Truncate(first);
    return rows;
}

// The calls of a script written one call per line ("name(a, b);"), with comment and blank lines
// between them; a line of another form is kept whole with the count -2, so that it fails.
std::vector<ServiceCall> CallsOfScript(const std::string& script)
{
    static const std::regex call(R"(^([A-Za-z_][A-Za-z0-9_]*)\((.*)\);$)");
    std::vector<ServiceCall> calls;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        std::smatch match;
        if (!std::regex_match(line, match, call)) {
            calls.push_back({line, -2});
            continue;
        }
        // Arguments are literals: count the commas outside quoted texts.
        const std::string arguments = match[2];
        int32_t count = arguments.empty() ? 0 : 1;
        char quote = 0;
        for (const char c : arguments) {
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '\'' || c == '"')
                quote = c;
            else if (c == ',')
                ++count;
        }
        calls.push_back({match[1], count});
    }
    return calls;
}

std::vector<std::string> NamesOf(std::vector<ServiceCall>::const_iterator first,
                                 std::vector<ServiceCall>::const_iterator last)
{
    std::vector<std::string> names;
    for (auto call = first; call != last; ++call)
        names.push_back(call->name);
    return names;
}

std::vector<std::string> LinesOfText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The digest of `bytes` as lower-case hexadecimal digits.
std::string DigestHexOf(DigestKind kind, const std::string& bytes)
{
    const size_t size = kind == DigestKind::MD5 ? kDigestMD5Bytes : kDigestSHA1Bytes;
    uint8_t digest[kDigestSHA1Bytes] = {};
    CDigestEngine engine;
    EXPECT_TRUE(engine.Start(kind) && engine.Add(bytes.data(), bytes.size()) && engine.Finish(digest, size));
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// os_version as the game should see it: the kernel release "major.minor..." as
// major * 65536 + minor.
std::string ExpectedOsVersion()
{
    utsname names{};
    int major = 0, minor = 0;
    if (uname(&names) != 0 || std::sscanf(names.release, "%d.%d", &major, &minor) != 2)
        return "-1";
    return std::to_string(major * 65536 + minor);
}


// Packing checks every call's name and count; the script calls exactly the registered builtins
// of these families, in their registration order, so one added later without a call fails here.
TEST_F(RunnerServiceTest, EveryServiceBuiltinIsCalledWithItsCountAndThePackingIsClean)
{
    // The service family's registration registers the store's builtins before its own.
    const std::vector<ServiceCall> store = RowsRegisteredBy(InitIAPFunctions);
    std::vector<ServiceCall> zuka = RowsRegisteredBy(InitZukaFunctions);
    ASSERT_GE(zuka.size(), store.size());
    const auto own = zuka.cbegin() + static_cast<ptrdiff_t>(store.size());
    EXPECT_EQ(NamesOf(zuka.cbegin(), own), NamesOf(store.cbegin(), store.cend()));
    zuka.erase(zuka.cbegin(), own);
    EXPECT_EQ(zuka.size(), 193u);

    std::vector<ServiceCall> registered = zuka;
    const std::vector<ServiceCall> misc = RowsRegisteredBy(InitMiscFunctions);
    for (const char* host : {"window_handle", "window_device", "set_program_priority", "set_application_title",
                             "clipboard_has_text", "clipboard_set_text", "clipboard_get_text"}) {
        const auto row = std::find_if(misc.begin(), misc.end(), [&](const ServiceCall& c) { return c.name == host; });
        registered.push_back({host, row != misc.end() ? row->argCount : FUNCTION_NO_SUCH_ID});
    }
    for (const ServiceCall& row : RowsRegisteredBy(InitPushFunctions))
        registered.push_back(row);
    const std::vector<ServiceCall> win8 = RowsRegisteredBy(InitWin8Functions);
    EXPECT_EQ(win8.size(), 33u);
    registered.insert(registered.end(), win8.begin(), win8.end());
    ASSERT_EQ(registered.size(), 193u + 7 + 4 + 33);

    const std::string fixture = std::string(TestPath_Fixtures()) + "/service_calls";
    const std::vector<ServiceCall> calls = CallsOfScript(ReadWhole(fixture + "/scr_every_service.txt"));
    const auto [call, row] =
        std::mismatch(calls.begin(), calls.end(), registered.begin(), registered.end(),
                      [](const ServiceCall& a, const ServiceCall& b) { return a.name == b.name; });
    ASSERT_TRUE(call == calls.end() && row == registered.end())
        << "the script calls " << (call != calls.end() ? call->name : "nothing more") << " where "
        << (row != registered.end() ? row->name : "nothing more") << " is registered";
    for (size_t i = 0; i < calls.size(); ++i) {
        if (registered[i].argCount >= 0)
            EXPECT_EQ(calls[i].argCount, registered[i].argCount) << calls[i].name;
        else
            EXPECT_GE(calls[i].argCount, 2) << calls[i].name << " takes any count: call it with several";
    }

    const RunResult packed = RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(fixture) + " -o " +
                                        ShellQuote(m_dir + "/calls.win") + " --warnings-as-errors");
    EXPECT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_EQ(packed.output, "");
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/calls.win"));
}

// The answers of the digest, Base64, platform and other platforms' builtins, with the machine and
// with the tree interpreter; the two errors that are not fatal let the game go on to its end.
TEST_F(RunnerServiceTest, ServiceBuiltinsAnswerInAPackedGame)
{
    const std::string save = m_dir + "/data/service_answers";
    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        std::filesystem::remove_all(m_dir + "/data");
        const std::string game = PackFixture("service_answers", "answers.win", path.packing);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(RunToEnd(game, path.switches), 0) << ReadWhole(m_dir + "/out.txt");
        const std::string messages = Messages();
        const std::vector<std::string> lines = LinesOfText(messages);

        // UTF-16LE: "abc" as 61 00 62 00 63 00; U+1F600 as the surrogate pair D83D DE00.
        const std::string unicodeAbc("a\0b\0c\0", 6);
        const std::string unicodeGrin("a\0\x3d\xd8\x00\xde" "b\0", 8);
        const std::vector<std::string> expectedInOrder = {
            "md5 \"\": d41d8cd98f00b204e9800998ecf8427e",
            "md5 a: 0cc175b9c0f1b6a831c399e269772661",
            "md5 abc: 900150983cd24fb0d6963f7d28e17f72",
            "md5 message digest: f96b697d7cb7938d525a2f31aaf161d0",
            "md5 alphabet: c3fcd3d76192e4007dfb496cca67e13b",
            "md5 alphanumeric: d174ab98d277d9f5a5611c2c9f419d9f",
            "md5 digits: 57edf4a22be3c955ac49da2e2107b67a",
            "sha1 \"\": da39a3ee5e6b4b0d3255bfef95601890afd80709",
            "sha1 abc: a9993e364706816aba3e25717850c26c9cd0d89d",
            "sha1 two blocks: 84983e441c3bd26ebaae4aa1f95129e5e54670f1",
            "md5 utf8 e acute: " + DigestHexOf(DigestKind::MD5, "\xc3\xa9"),
            "md5 unicode abc: " + DigestHexOf(DigestKind::MD5, unicodeAbc),
            "md5 unicode e acute: " + DigestHexOf(DigestKind::MD5, std::string("\xe9\0", 2)),
            "md5 unicode grin: " + DigestHexOf(DigestKind::MD5, unicodeGrin),
            "sha1 unicode grin: " + DigestHexOf(DigestKind::SHA1, unicodeGrin),
            "md5 not a text: []",
            "md5 file: 5eb63bbbe01eeed093cb22bb8f5acdc3",
            "sha1 file: 2aae6c35c94fcfb415dbe95f408b9ce91ee846ed",
            "md5 missing file: []",
            "sha1 missing file: []",
            "encode: aGVsbG8gd29ybGQ=",
            "encode empty: []",
            "round trip: Gr\xc3\xbc\xc3\x9f" "e, \xf0\x9f\x98\x80 & <tags>",
            "decode padded: hell",
            "decode unpadded: hell",
            "decode stops at a blank: hel",
            "decode stops at the first pad: ABC",
            "decode stops at a foreign character: ABC",
            "decode one character: []",
            "decode ends at a zero byte: abc",
            "decode url alphabet: ??",
            "os_type: 6",
            "os_browser: -1",
            "os_device: -1",
            "os_version: " + ExpectedOsVersion(),
            "os_get_config: ZUKA_PAID",
            "facebook_status: IDLE",
            "push_get_first_local_notification: -1",
            "achievement_available: 0",
            "ads_disable(5): 1 1",
            "achievement_post(5, 50): 1 1",
        };
        auto at = lines.begin();
        for (const std::string& expected : expectedInOrder) {
            at = std::find(at, lines.end(), expected);
            ASSERT_NE(at, lines.end()) << expected << "\n" << messages;
        }
        // Each error was shown once, with its message, on the output.
        EXPECT_EQ(Count(messages, "Illegal advertising slot number"), 1u) << messages;
        EXPECT_EQ(Count(messages, "Illegal argument type"), 1u) << messages;
        EXPECT_EQ(ReadWhole(save + "/digest.txt"), "hello world");
        EXPECT_EQ(Count(DebugLog(), "Windows8 functionality not supported\n"), 1u) << DebugLog();
    }
}

// Assigning the read-only os_browser is an error: the machine stops the game at the assignment
// (exit code 1); the tree interpreter refuses to compile it, so the event stops there and the
// next step ends the game. The assignment never happens.
TEST_F(RunnerServiceTest, AssigningOsBrowserIsAnError)
{
    const struct {
        const CodePathRun& path;
        int exitCode;
        const char* error;
        bool stepRuns;
    } cases[] = {{kCodePathRuns[0], 1, "Variable set failed os_browser - read only variable?", false},
                 {kCodePathRuns[1], 0, "Cannot assign to the variable", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.name);
        const std::string game = PackFixture("service_readonly", "readonly.win", c.path.packing);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(RunToEnd(game, c.path.switches), c.exitCode) << ReadWhole(m_dir + "/out.txt");
        const std::string messages = Messages();
        EXPECT_EQ(Count(messages, "assigning os_browser\n"), 1u) << messages;
        EXPECT_EQ(Count(messages, c.error), 1u) << messages;
        EXPECT_EQ(messages.find("os_browser assigned"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("step\n") != std::string::npos, c.stepRuns) << messages;
    }
}

}  // namespace
