// Shader translation in its own process: every text that crashed, held or exhausted the translator
// fails that shader with a reason while this process goes on, valid texts that the old checks in
// front of the translator refused translate, and whatever a child answers (cut short, oversized,
// garbage, a table outside its block) is a failed translation, never more.
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/Graphics_ShaderWire.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "Code/Code_Stop.h"
#include "Graphics_API/ShaderHostileTexts.h"

namespace {

using shader_hostile_texts::kColour;
using shader_hostile_texts::kPassThrough;
using shader_hostile_texts::Repeated;

ShaderTranslation TranslateFragment(CShaderTranslator& translator, const std::string& fragment)
{
    return translator.Translate(kPassThrough, fragment.c_str());
}

// A translation that succeeds, for the frames the fake children send.
ShaderTranslation Sound()
{
    ShaderTranslation t;
    t.ok = true;
    t.errorStage = kShaderFragment;
    t.stages[kShaderFragment].glsl = "void main() {}";
    t.stages[kShaderFragment].blockBytes = 28;
    t.stages[kShaderFragment].uniforms.push_back({"u_tint", 1, 1, 16, 12});
    t.stages[kShaderFragment].samplers.push_back({"s", 2});
    return t;
}

// A child that sends `bytes` (written to a scratch file first) once asked, and ends.
class CFakeChild {
public:
    // The test process works in a scratch folder of its own (TestIsolation.h).
    explicit CFakeChild(const std::string& bytes) : m_path("fake_answer_" + std::to_string(++s_made) + ".bin")
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ~CFakeChild() { std::remove(m_path.c_str()); }
    std::vector<std::string> Command() const
    {
        return {"/bin/sh", "sh", "-c", "head -c 12 <&3 >/dev/null; cat '" + m_path + "' >&3"};
    }

private:
    static inline int s_made = 0;
    std::string m_path;
};

// The processor time of every process this one started and has reaped.
std::chrono::milliseconds ReapedProcessorTime()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_usec / 1000); };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Holds the calling thread, and every process it starts, to the one processor it runs on.
class CPinnedToOneProcessor {
public:
    CPinnedToOneProcessor()
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~CPinnedToOneProcessor() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    CPinnedToOneProcessor(const CPinnedToOneProcessor&) = delete;
    CPinnedToOneProcessor& operator=(const CPinnedToOneProcessor&) = delete;

private:
    cpu_set_t m_saved;
};

}  // namespace

TEST(GraphicsShaderWire, ATranslationReadsBackWholeAndEveryCutOrDamageFails)
{
    const std::string frame = ShaderWire_TranslationFrame(Sound());
    const auto* payload = reinterpret_cast<const uint8_t*>(frame.data()) + kShaderHeaderBytes;
    const size_t size = frame.size() - kShaderHeaderBytes;
    ShaderTranslation read;
    std::string why;
    ASSERT_TRUE(ShaderWire_ReadTranslation(payload, size, &read, &why)) << why;
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.stages[kShaderFragment].glsl, "void main() {}");
    ASSERT_EQ(read.stages[kShaderFragment].uniforms.size(), 1u);
    EXPECT_EQ(read.stages[kShaderFragment].uniforms[0].byteSize, 12);
    EXPECT_EQ(read.stages[kShaderFragment].blockBytes, 28);
    EXPECT_EQ(read.stages[kShaderFragment].samplers[0].unit, 2);
    for (size_t cut = 0; cut < size; ++cut)
        EXPECT_FALSE(ShaderWire_ReadTranslation(payload, cut, &read, &why)) << cut;
    EXPECT_FALSE(ShaderWire_ReadTranslation(nullptr, size, &read, &why));
    // A failure's message comes whole, at the stage that failed.
    ShaderTranslation failed;
    failed.errorStage = kShaderFragment;
    failed.message = {kShaderFragment, "shaders/x.fsh", 3, 5, "'flaot4' : unknown variable"};
    const std::string failedFrame = ShaderWire_TranslationFrame(failed);
    ASSERT_TRUE(ShaderWire_ReadTranslation(reinterpret_cast<const uint8_t*>(failedFrame.data()) + kShaderHeaderBytes,
                                           failedFrame.size() - kShaderHeaderBytes, &read, &why))
        << why;
    EXPECT_EQ(ShaderMessage_Text(read.message), "shaders/x.fsh: line 3, column 5: 'flaot4' : unknown variable");
    EXPECT_EQ(read.message.stage, kShaderFragment);
    // Damage in the tables: a global past its block, a count past the bytes, a sampler with no unit.
    const struct {
        const char* what;
        void (*damage)(ShaderTranslation&);
        const char* why;
    } cases[] = {
        {"a global past the block", [](ShaderTranslation& t) { t.stages[1].uniforms[0].byteSize = 40; },
         "global 'u_tint' lies outside its block"},
        {"a global before its register", [](ShaderTranslation& t) { t.stages[1].uniforms[0].byteOffset = 4; },
         "global 'u_tint' lies outside its block"},
        {"a negative size", [](ShaderTranslation& t) { t.stages[1].uniforms[0].byteSize = -1; },
         "global 'u_tint' lies outside its block"},
        {"a negative block", [](ShaderTranslation& t) { t.stages[1].blockBytes = -5; }, "a negative block size"},
        {"a block smaller than its global", [](ShaderTranslation& t) { t.stages[1].blockBytes = 20; },
         "global 'u_tint' lies outside its block"},
        {"a sampler with no unit", [](ShaderTranslation& t) { t.stages[1].samplers[0].unit = 1 << 20; },
         "sampler 's' names no texture unit"},
        {"no such stage", [](ShaderTranslation& t) { t.errorStage = 7; }, "no such stage"},
        {"a message at a negative line", [](ShaderTranslation& t) { t.message.line = -3; },
         "a message at a negative line or column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShaderTranslation damaged = Sound();
        c.damage(damaged);
        const std::string bad = ShaderWire_TranslationFrame(damaged);
        EXPECT_FALSE(ShaderWire_ReadTranslation(reinterpret_cast<const uint8_t*>(bad.data()) + kShaderHeaderBytes,
                                                bad.size() - kShaderHeaderBytes, &read, &why));
        EXPECT_EQ(why, c.why);
    }
    // A count of uniforms that the bytes left cannot hold is refused before anything is made of it.
    std::string huge = frame.substr(kShaderHeaderBytes);
    const size_t count = huge.find("u_tint") - 8;  // the count, before the name's length
    huge.replace(count, 4, std::string("\xff\xff\xff\x7f", 4));
    EXPECT_FALSE(ShaderWire_ReadTranslation(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), &read, &why));
}

TEST(GraphicsShaderChild, WhatAChildAnswersIsReadAsUntrusted)
{
    const std::string good = ShaderWire_TranslationFrame(Sound());
    const auto header = [](uint32_t magic, uint32_t kind, uint32_t bytes) {
        std::string out(12, '\0');
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<char>(magic >> (8 * i));
            out[4 + i] = static_cast<char>(kind >> (8 * i));
            out[8 + i] = static_cast<char>(bytes >> (8 * i));
        }
        return out;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* errors;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "the translator ended without an answer (exit code 0)"},
        {"oversized", header(kShaderFrameMagic, kShaderFrameTranslation, 0xFFFFFFF0u) + "abc",
         "the translator's answer was damaged (no frame)"},
        {"garbage", std::string("\x13\x37garbage bytes that are no frame at all", 40),
         "the translator's answer was damaged (no frame)"},
        {"an unknown frame", header(kShaderFrameMagic, 9, 4) + "abcd",
         "the translator's answer was damaged (no such frame)"},
        {"a frame cut short inside", header(kShaderFrameMagic, kShaderFrameTranslation, 6) + "abcdef",
         "the translator's answer was damaged (cut short)"},
        {"a stage frame, then a stage that is none", ShaderWire_StageFrame(kShaderFragment) +
                                                         header(kShaderFrameMagic, kShaderFrameStage, 4) + std::string("\x05\0\0\0", 4),
         "the translator's answer was damaged (no such frame)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CFakeChild child(c.bytes);
        CShaderTranslator translator(std::chrono::seconds(20), child.Command());
        const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
        EXPECT_FALSE(t.ok);
        EXPECT_TRUE(t.contained);
        EXPECT_EQ(t.errors, c.errors);
    }
    // A sound frame after a stage frame is taken.
    const CFakeChild child(ShaderWire_StageFrame(kShaderFragment) + good);
    CShaderTranslator translator(std::chrono::seconds(20), child.Command());
    const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
    EXPECT_TRUE(t.ok) << t.errors;
    EXPECT_EQ(t.stages[kShaderFragment].uniforms.size(), 1u);
}

// A text larger than the child takes fails its own stage, with its file and size, and no child is
// asked; it was "the translator could not be started", against the vertex stage whichever was large.
TEST(GraphicsShaderChild, ATextTooLargeForTheChildFailsItsStageWithTheFileAndTheSizes)
{
    const std::string large = std::string(kColour) + std::string(kShaderMostTextBytes, ' ');
    const ShaderFiles files{{"shaders/x.vsh", "shaders/x.fsh"}};
    for (const int32_t stage : {kShaderVertex, kShaderFragment}) {
        SCOPED_TRACE(stage);
        CShaderTranslator translator;
        const ShaderTranslation t = stage == kShaderVertex ? translator.Translate(large.c_str(), kColour, files)
                                                           : translator.Translate(kPassThrough, large.c_str(), files);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.errorStage, stage);
        EXPECT_EQ(ShaderMessage_Text(t.message),
                  std::string("the ") + (stage == kShaderVertex ? "vertex" : "fragment") + " text is " +
                      std::to_string(large.size()) + " bytes, more than the 67108864 bytes a text may have (" +
                      files.stage[stage] + ")");
    }
}

TEST(GraphicsShaderChild, AChildThatDiesHangsOrRunsOutOfMemoryFailsWithTheReason)
{
    const struct {
        const char* what;
        const char* script;
        int64_t processorMilliseconds;
        const char* errors;
    } cases[] = {
        {"a crash", "kill -SEGV $$", 20000, "the translator crashed (signal 11)"},
        {"an abort", "kill -ABRT $$", 20000, "the translator crashed (signal 6)"},
        {"out of memory", "exit 86", 20000, "the translator ran out of memory"},
        {"out of processor time", "exit 87", 20000, "the translator took longer than 20 s of processor time"},
        // One that sleeps is held by the deadline, kShaderTranslateBackstop times its processor time.
        {"no answer in time", "sleep 30", 50, "the translator took longer than 0.3 s"},
        // The deadline passed while the request was sent: no wait without a bound after it.
        {"no time at all", "sleep 30", 0, "the translator took longer than 0 s"},
        {"no program", "exec /nonexistent/translator", 20000, "the translator ended without an answer (exit code 127)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShaderTranslator translator(std::chrono::milliseconds(c.processorMilliseconds), {"/bin/sh", "sh", "-c", c.script});
        const auto start = std::chrono::steady_clock::now();
        const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
        EXPECT_FALSE(t.ok);
        EXPECT_TRUE(t.contained);
        EXPECT_EQ(t.errors, c.errors);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    }
    // A translator that reads nothing holds the send of a request larger than the socket takes:
    // the send ends at the deadline too.
    CShaderTranslator deaf(std::chrono::milliseconds(50), {"/bin/sh", "sh", "-c", "sleep 30"});
    const std::string large = std::string(kColour) + "\n//" + std::string(size_t{8} << 20, 'x') + "\n";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(deaf.Translate(kPassThrough, large.c_str()).errors, "the translator took longer than 0.3 s");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

// A request to end the runner ends the wait at once, and no new child starts after it.
TEST(GraphicsShaderChild, AStopRequestEndsTheWaitAndTheChild)
{
    CShaderTranslator translator(std::chrono::seconds(60), {"/bin/sh", "sh", "-c", "sleep 60"});
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Code_RequestStop(CODE_STOP_SIGNAL);
    });
    const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
    stopper.join();
    EXPECT_EQ(t.errors, "the runner is ending");
    const ShaderTranslation next = translator.Translate(kPassThrough, kColour);
    EXPECT_EQ(next.errors, "the runner is ending");
    Code_ClearStop();
}

// Every text that crashed the translator, held it or took gigabytes, in the real translator: each
// shader fails with a reason or translates, this process goes on, and after all of them the same
// translator still translates a sound shader.
TEST(GraphicsShaderChild, HostileTextsFailOneShaderEachAndTheNextTranslates)
{
    CShaderTranslator translator;
    for (const ShaderHostileText& c : shader_hostile_texts::Crashing()) {
        SCOPED_TRACE(c.what);
        const ShaderTranslation t = c.fragment ? translator.Translate(kPassThrough, c.text.c_str())
                                               : translator.Translate(c.text.c_str(), kColour);
        if (!t.ok)
            EXPECT_FALSE(t.errors.empty());
    }
    // The nameless global crashed the runner while it loaded (signal 11 in the translator).
    const ShaderTranslation nameless = TranslateFragment(translator, std::string("in float;\n") + kColour);
    EXPECT_FALSE(nameless.ok);
    EXPECT_TRUE(nameless.contained);
    EXPECT_EQ(nameless.errorStage, kShaderFragment);
    const ShaderTranslation sound = TranslateFragment(translator, kColour);
    EXPECT_TRUE(sound.ok) << sound.errors;
}

// The texts that held the translator for minutes end at its bound of processor time (a short one
// here; a sound shader after a failed one is the hostile texts' test's).
TEST(GraphicsShaderChild, TextsThatHoldTheTranslatorEndAtItsProcessorTime)
{
    CShaderTranslator translator(std::chrono::seconds(1));
    for (const ShaderHostileText& c : shader_hostile_texts::Slow()) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const ShaderTranslation t = TranslateFragment(translator, c.text);
        EXPECT_FALSE(t.ok);
        EXPECT_TRUE(t.contained) << t.errors;
        EXPECT_EQ(t.errors, "the translator took longer than 1 s of processor time");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

// The bound is of the translator's processor time, not of the clock: a valid text that needs most
// of it translates while four busy processes share the translator's processor (which leaves it a
// fifth of the clock). The text is sized to cost at least a quarter of a second here, its bound set
// to twice its cost.
TEST(GraphicsShaderChild, AValidTextTranslatesWithinItsProcessorTimeBesideBusyProcesses)
{
    const CPinnedToOneProcessor pinned;
    std::string text;
    std::chrono::milliseconds cost{0};
    for (int ifs = 50; cost < std::chrono::milliseconds(250) && ifs <= 50 << 8; ifs *= 2) {
        text = shader_hostile_texts::Ifs(ifs);
        const auto before = ReapedProcessorTime();
        {
            CShaderTranslator alone(std::chrono::seconds(60));
            ASSERT_TRUE(TranslateFragment(alone, text).ok);
        }  // the translator is reaped here
        cost = ReapedProcessorTime() - before;
    }
    std::vector<std::unique_ptr<CHelperProcess>> busy;
    for (int i = 0; i < 4; ++i) {
        busy.push_back(std::make_unique<CHelperProcess>());
        ASSERT_TRUE(busy.back()->Start("/bin/sh", {"sh", "-c", "while :; do :; done"}));
    }
    CShaderTranslator translator(2 * cost);
    const auto start = std::chrono::steady_clock::now();
    const ShaderTranslation t = TranslateFragment(translator, text);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(t.ok) << t.errors << " (the text costs " << cost.count() << " ms alone)";
    // The clock ran past the bound: a bound of the clock would have failed the text.
    EXPECT_GT(took, 2 * cost);
}

// The translator builds the libraries' tables as it starts, under a bound of its own, so that a
// shader's bound pays for that shader alone: half of what a whole translator takes for one small
// shader (its start and tables with it) is ample for the shader. Charged with the set-up, as the
// first shader of every translator was, it failed for lack of time.
TEST(GraphicsShaderChild, AShadersBoundDoesNotPayForTheTranslatorsSetUp)
{
    const auto before = ReapedProcessorTime();
    {
        CShaderTranslator alone(std::chrono::seconds(60));
        ASSERT_TRUE(alone.Translate(kPassThrough, kColour).ok);
    }  // the translator is reaped here
    const std::chrono::milliseconds whole = ReapedProcessorTime() - before;
    CShaderTranslator translator(whole / 2);
    const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
    EXPECT_TRUE(t.ok) << t.errors << " (a whole translator takes " << whole.count() << " ms)";
}

// A translator started ahead runs before any shader is asked for, and the shaders that follow take
// it: one start in all. Asked to end, the program starts none ahead.
TEST(GraphicsShaderChild, ATranslatorStartedAheadTakesTheShadersThatFollow)
{
    const std::string starts = "translator_starts.txt";
    const auto lines = [&starts] {
        std::ifstream in(starts);
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    // The translator behind a shell that counts its starts (the test program started as it).
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::vector<std::string> command = {
        "/bin/sh", "sh", "-c", "echo start >> " + starts + "; exec \"$0\" " + kShaderHelperWord + " 60000", program};
    std::remove(starts.c_str());
    {
        CShaderTranslator translator(std::chrono::seconds(60), command);
        ASSERT_TRUE(translator.Start());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (lines() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(lines(), 1);
        EXPECT_TRUE(translator.Start());  // it runs: no second one
        for (int i = 0; i < 2; ++i) {
            const ShaderTranslation t = translator.Translate(kPassThrough, kColour);
            EXPECT_TRUE(t.ok) << t.errors;
        }
        EXPECT_EQ(lines(), 1);
    }
    std::remove(starts.c_str());
    Code_RequestStop(CODE_STOP_SIGNAL);
    {
        CShaderTranslator translator(std::chrono::seconds(60), command);
        EXPECT_FALSE(translator.Start());
    }
    Code_ClearStop();
    EXPECT_EQ(lines(), 0);
}

// A translator started by hand (its socket on descriptor 3, its bound in its words) ends at its own
// bound with a text that holds it, though nobody ends it.
TEST(GraphicsShaderChild, ATranslatorStartedByHandEndsAtItsOwnBound)
{
    CHelperProcess translator;
    ASSERT_TRUE(translator.Start(Support_OwnProgram(), {"translator", kShaderHelperWord, "500"}));
    const std::string request = ShaderWire_Request(kPassThrough, shader_hostile_texts::Ifs(5000).c_str(), {});
    const HelperDeadline deadline = HelperClock::now() + std::chrono::seconds(60);
    ASSERT_EQ(translator.Send(request.data(), request.size(), deadline, nullptr), HELPER_DONE);
    uint8_t bytes[256];
    size_t got = 0;
    HelperWait outcome = HELPER_DONE;
    while (outcome == HELPER_DONE)
        outcome = translator.ReceiveSome(bytes, sizeof bytes, &got, deadline, nullptr);
    EXPECT_EQ(outcome, HELPER_CLOSED);
    EXPECT_EQ(translator.End(CHelperProcess::HELPER_WAIT).code, SUPPORT_HELPER_OUT_OF_TIME);
}

// Texts that the checks once placed in front of the translator refused, though it translates them.
TEST(GraphicsShaderChild, ValidTextsTheOldChecksRefusedTranslate)
{
    std::string elseIfs = "float4 main(float4 c : COLOR0) : COLOR0 {\n    float4 o = c;\n";
    for (int i = 0; i < 64; ++i)
        elseIfs += std::string(i == 0 ? "    if" : "    else if") + " (c.r < " + std::to_string(i) + ".0 / 64.0) o.g = " +
                   std::to_string(i) + ".0 / 64.0;\n";
    elseIfs += "    return o;\n}\n";
    std::string palette = "float4 main(float4 c : COLOR0) : COLOR0 {\n    float4 o = c;\n";
    for (int i = 0; i < 51; ++i)
        palette += "    if (distance(c.rgb, float3(" + std::to_string(i) + ".0 / 51.0, 0.5, 0.25)) < 0.01) o.rgb = float3(0.25, " +
                   std::to_string(i) + ".0 / 51.0, 0.5);\n";
    palette += "    return o;\n}\n";
    std::string blur = "sampler2D s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 {\n    return (";
    for (int i = 0; i < 64; ++i)
        blur += std::string(i == 0 ? "" : " + ") + "tex2D(s, uv + float2(" + std::to_string(i - 32) + ".0 / 512.0, 0.0)).rgba";
    blur += ") / 64.0;\n}\n";
    const struct {
        const char* what;
        std::string fragment;
    } cases[] = {
        {"an else-if chain of 64 branches", elseIfs},
        {"a palette swap comparing 51 colours", palette},
        {"a 64-tap blur in one expression", blur},
        {"a global declared in both branches of #if",
         "#ifdef HIGH\nfloat4 u_tint;\n#else\nfloat3 u_tint;\n#endif\n"
         "float4 main(float4 c : COLOR0) : COLOR0 { return c * u_tint.r; }\n"},
        {"a function header in both branches of #if",
         "#if 1\nfloat shade(float x)\n#else\nfloat shade(float y)\n#endif\n{ return x * 0.5; }\n"
         "float4 main(float4 c : COLOR0) : COLOR0 { return shade(c.r); }\n"},
        {"token pasting", "#define CHANNEL(c, n) c.n##n##n##n\nfloat4 main(float4 c : COLOR0) : COLOR0 { return CHANNEL(c, r); }\n"},
        {"a macro that names itself",
         "#define lerp(a, b, t) lerp(a, b, saturate(t))\nfloat4 main(float4 c : COLOR0) : COLOR0 { return lerp(c, 1, "
         "c.r * 2); }\n"},
        {"a macro passed by name",
         "#define SQUARE(x) ((x) * (x))\n#define APPLY(f, x) f(x)\nfloat4 main(float4 c : COLOR0) : COLOR0 { return "
         "APPLY(SQUARE, c); }\n"},
        {"ordinary macros",
         "#define PI 3.14159\n#define SQUARE(x) ((x) * (x))\n#define LERP(a, b, t) ((a) + ((b) - (a)) * (t))\n"
         "float4 main(float4 c : COLOR0) : COLOR0 { return LERP(c, SQUARE(c), sin(2.0 * PI * c.r)); }\n"},
        {"the wrapping macros at three levels",
         shader_macro_cases::Fragment(shader_macro_cases::Wrapping(3), "M3(c)")},
        {"300 nested parentheses",
         "float4 main(float4 c : COLOR0) : COLOR0 { return " + std::string(300, '(') + "c" + std::string(300, ')') + "; }"},
        {"a long sum", "float4 main(float4 c : COLOR0) : COLOR0 { return c" + Repeated(" + c * 0.001", 400) + "; }"},
    };
    CShaderTranslator translator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderTranslation t = TranslateFragment(translator, c.fragment);
        EXPECT_TRUE(t.ok) << t.errors;
    }
}
