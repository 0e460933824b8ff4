// A packed game draws through its HLSL shader: a red rectangle tinted twice in one frame, then
// drawn plainly; fragment stages writing no render target 0 draw into the window, and ones reading
// values the vertex stage leaves unwritten draw them as 0; a shader that does not compile and one
// with programs only are listed as not compiled, and choosing the latter ends the run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "EndToEnd/DocPages.h"
#include "ChildProcess.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerServiceSupport.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/ShaderHostileTexts.h"
#include "Graphics_API/ShaderTranslatorProcess.h"

namespace {

// The translator `parent` started (0 when none came within a minute).
pid_t TranslatorOf(pid_t parent)
{
    return ShaderTranslatorOf(parent, std::chrono::minutes(1));
}

// Whether process `pid` ends (is gone, or waits to be reaped) within `time`.
bool EndsWithin(pid_t pid, std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (;;) {
        const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
        const size_t name = stat.rfind(')');
        if (name == std::string::npos || stat.compare(name + 2, 1, "Z") == 0 || stat.compare(name + 2, 1, "X") == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

class RunnerShaderGameTest : public RunnerServiceTest {
protected:
    // A game folder in the test's folder with one shader a text of `texts` and an object whose
    // creation prints "compiled " and each shader's shader_is_compiled, then ends the game; its Game
    // End prints "game end". packgame's output goes to pack.txt; the data file's path, "" if it
    // did not pack. `environment` leads packgame's command line ("NAME=value ").
    std::string PackShaders(const std::vector<ShaderHostileText>& texts, const std::string& environment = "")
    {
        const std::string folder = WriteShaderGame(texts);
        const std::string game = m_dir + "/hostile.win";
        const std::string pack = environment + ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " +
                                 ShellQuote(game) + " > " + ShellQuote(m_dir + "/pack.txt") + " 2>&1";
        return std::system(pack.c_str()) == 0 ? game : "";
    }

    // PackShaders' game folder, not packed: its path.
    std::string WriteShaderGame(const std::vector<ShaderHostileText>& texts)
    {
        const std::string folder = m_dir + "/hostile";
        std::filesystem::create_directories(folder);
        std::string shaders;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string n = std::to_string(i);
            std::ofstream(folder + "/" + n + ".vsh") << (texts[i].fragment ? shader_hostile_texts::kPassThrough : texts[i].text);
            std::ofstream(folder + "/" + n + ".fsh") << (texts[i].fragment ? texts[i].text : shader_hostile_texts::kColour);
            shaders += std::string(i > 0 ? ",\n" : "") + R"({"name": "shd_)" + n + R"(", "vertex": ")" + n +
                       R"(.vsh", "fragment": ")" + n + R"(.fsh"})";
        }
        std::ofstream(folder + "/game.json") << R"({"name": "hostile", "shaders": [)" << shaders << R"(],
            "objects": [{"name": "obj_check", "events": {
                "create": "var i, s; s = \"\"; for (i = 0; i < )" << texts.size() << R"(; i += 1) s += string(shader_is_compiled(i)); show_debug_message(\"compiled \" + s); game_end();",
                "other:3": "show_debug_message(\"game end\");"}}],
            "rooms": [{"name": "room0", "instances": [{"object": "obj_check", "x": 0, "y": 0}]}]})";
        return folder;
    }

    // Game folder `folder`'s game.json, a 32 by 32 room whose one instance draws with the folder's
    // draw.txt, with the shaders of `shaders` (the list's items), packed with packgame's output in
    // pack.txt: the data file's path, "" if it did not pack.
    std::string PackDrawingGame(const std::string& folder, const std::string& shaders)
    {
        std::ofstream(folder + "/game.json") << R"({"name": "drawing", "window": {"width": 32, "height": 32},
            "shaders": [)" << shaders << R"(],
            "objects": [{"name": "obj_draw", "events": {"draw": {"file": "draw.txt"}}}],
            "rooms": [{"name": "room0", "width": 32, "height": 32, "instances": [{"object": "obj_draw", "x": 0, "y": 0}]}]})";
        const std::string game = folder + ".win";
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " + ShellQuote(game) +
                                 " > " + ShellQuote(m_dir + "/pack.txt") + " 2>&1";
        return std::system(pack.c_str()) == 0 ? game : "";
    }

    // packgame started on `folder` with its output in pack.txt: its process id.
    pid_t StartPackgame(const std::string& folder)
    {
        const std::string program = TestPath_Packgame();
        const std::string game = m_dir + "/hostile.win";
        const std::string out = m_dir + "/pack.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0)
                _exit(121);
            execl(program.c_str(), "packgame", folder.c_str(), "-o", game.c_str(), static_cast<char*>(nullptr));
            _exit(122);
        }
        return pid;
    }
};

// The ways a program dies without its shutdown: killed, its terminal closed, crashed.
constexpr int kAbruptEnds[] = {SIGKILL, SIGHUP, SIGSEGV};

TEST_F(RunnerShaderGameTest, TintsThroughTheShaderAndEndsOnTheShaderWithoutTexts)
{
    const std::string game = PackFixture("shaders", "shaders.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunToEnd(game, {}), 1);
    const std::string messages = Messages();
    const char* expected[] = {
        "supported 1\n",
        "compiled 1 0 0\n",
        "uniform 1 -1\n",
        // Cyan and blue (the inverse of red, tinted (0, 1, 1) and (0, 0, 1)), then red again.
        "pixels 16776960 16711680 255\n",
        // Only COLOR1, only a depth: llvmpipe crashed drawing them into the window.
        "target 1 and depth only 1 1\n",
        "choosing the precompiled shader\n",
        "ShaderName: shd_precompiled",
        "Invalid shader",
    };
    for (const char* text : expected)
        EXPECT_NE(messages.find(text), std::string::npos) << text << "\n" << messages;
    EXPECT_EQ(messages.find("after the precompiled shader"), std::string::npos) << messages;
    // The broken fragment was reported at load, and the game ran on.
    const std::string log = DebugLog();
    EXPECT_NE(log.find("Error in fragment shader \"shd_broken\""), std::string::npos) << log;
    // Named by its file, which the debug-information file keeps.
    EXPECT_NE(log.find("broken.fsh: line 3, column 21: 'u_missing'"), std::string::npos) << log;
    EXPECT_NE(log.find("Invalid shader (is it marked as incompatible type for this target?) \"shd_precompiled\""),
              std::string::npos)
        << log;
}

// Texts that crashed the translator, exhausted it or took it long, as a packed game's shader texts
// (the nameless global and the nameless entry parameter crashed the runner while it loaded): packgame
// packs each with a warning, the runner gives each its reason in the debug log and answers
// shader_is_compiled 0 (or 1 where the translator, given its stack, takes the text), and the game runs
// to its Game End, the runner exiting 0 with no sanitizer report.
TEST_F(RunnerShaderGameTest, HostileShaderTextsFailOneShaderEachAndTheGameRunsToItsEnd)
{
    // One text of each kind; long texts that translate are left to the in-process tests, since the
    // GL driver then compiles their GLSL for minutes in a sanitizer build.
    std::vector<ShaderHostileText> texts;
    for (const ShaderHostileText& c : shader_hostile_texts::Crashing()) {
        const bool family = c.what.rfind("macros:", 0) == 0 || c.what.rfind("5,000 nested", 0) == 0 ||
                            c.what == "2,000 if statements" || c.what == "a 16K-element array initialiser";
        const bool kept = c.what == "macros: the wrapping macros at seven levels" ||
                          c.what == "macros: a chain of object-like macros" || c.what == "5,000 nested parentheses";
        if (family ? kept : std::none_of(texts.begin(), texts.end(), [&c](const auto& t) { return t.what == c.what; }))
            texts.push_back(c);
    }
    const std::string game = PackShaders(texts);
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    const std::string packed = ReadWhole(m_dir + "/pack.txt");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(game, {}), 0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), static_cast<long>(texts.size()) * (kShaderTranslateSeconds + 1));
    const std::string messages = Messages();
    EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
    const size_t at = messages.find("compiled ");
    ASSERT_NE(at, std::string::npos) << messages;
    const std::string compiled = messages.substr(at + 9, texts.size());
    const std::string log = DebugLog();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].what);
        const std::string name = "\"shd_" + std::to_string(i) + "\"";
        if (compiled[i] == '1')
            continue;
        EXPECT_EQ(compiled[i], '0');
        // Its reason is in the debug log, and packgame warned of it.
        EXPECT_TRUE(log.find("shader " + name + ": the translator") != std::string::npos ||
                    log.find("shader " + name + "\n\n ") != std::string::npos || log.find("shader " + name + ":\n\n ") != std::string::npos)
            << log;
        EXPECT_NE(packed.find("shader 'shd_" + std::to_string(i) + "' does not compile here"), std::string::npos) << packed;
    }
    // The two texts that ended the runner while it loaded.
    for (const char* what : {"a nameless global", "a nameless entry parameter"}) {
        const size_t i = static_cast<size_t>(
            std::find_if(texts.begin(), texts.end(), [what](const auto& t) { return t.what == what; }) - texts.begin());
        ASSERT_LT(i, texts.size());
        EXPECT_EQ(compiled[i], '0') << what;
    }
}

// A runner held by shaders that take the translator past its deadline ends at once on SIGTERM,
// through the ordinary shutdown (the start ends between two of its steps), the child with it.
TEST_F(RunnerShaderGameTest, ASignalWhileAShaderTranslatesEndsTheRunner)
{
    const std::string game = PackShaders(shader_hostile_texts::Slow());
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    const pid_t pid = StartRun(game, {});
    int status = 0;
    ASSERT_TRUE(WaitForLine(pid, "Process Chunk: SHDR", &status)) << DebugLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForEnd(pid), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Ended by the request, not by the translator's deadline.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), kShaderTranslateSeconds * 1000);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("shader \"shd_0\": the runner is ending"), std::string::npos) << log;
    EXPECT_NE(log.find("The start ends: a signal asked the runner to end"), std::string::npos) << log;
}

// The text after `header` up to the end of its line; "" when `header` is not in `text`.
std::string LineAfter(const std::string& text, const std::string& header)
{
    const size_t at = text.find(header);
    if (at == std::string::npos)
        return "";
    const size_t start = at + header.size();
    return text.substr(start, text.find('\n', start) - start);
}

// A shader's error is one message, which packgame's warning and the runner's debug log write alike:
// the file of the stage's text, the line and the column of the name it is about (none where the
// name stands twice on the line or the message is about what is missing); a missing entry point
// says that the stage needs a function `main` and names the file.
TEST_F(RunnerShaderGameTest, PackgameAndTheRunnerWriteTheSameMessageForAShadersError)
{
    const struct {
        ShaderHostileText text;
        const char* message;  // how the message starts
    } cases[] = {
        {{"an unknown name", "float4 main() : COLOR0\n{\n    return u_missing;\n}\n"},
         "0.fsh: line 3, column 12: 'u_missing' : "},
        {{"a misspelt type in the vertex stage",
          "float4 main(float4 p : POSITION) : POSITION\n{\n    flaot4 q = p;\n    return q;\n}\n", false},
         "1.vsh: line 3, column 5: 'flaot4' : "},
        {{"a missing ';'", "float4 main() : COLOR0\n{\n    float4 c = 1\n    return c;\n}\n"}, "2.fsh: line 4: "},
        {{"an unknown name twice on its line", "float4 main() : COLOR0\n{\n    return u_missing * u_missing;\n}\n"},
         "3.fsh: line 3: 'u_missing' : "},
        {{"no main", "float4 colour() : COLOR0\n{\n    return 1;\n}\n"},
         "the fragment stage needs a function `main` (4.fsh)"},
        {{"no main in the vertex stage", "float4 position(float4 p : POSITION) : POSITION { return p; }", false},
         "the vertex stage needs a function `main` (5.vsh)"},
    };
    std::vector<ShaderHostileText> texts;
    for (const auto& c : cases)
        texts.push_back(c.text);
    const std::string game = PackShaders(texts);
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    EXPECT_EQ(RunToEnd(game, {}), 0);
    const std::string packed = ReadWhole(m_dir + "/pack.txt");
    const std::string log = DebugLog();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text.what);
        const std::string n = std::to_string(i);
        const bool fragment = cases[i].text.fragment;
        const std::string warned = LineAfter(packed, std::string("shaders[") + n + "]." +
                                                         (fragment ? "fragment" : "vertex") + ": shader 'shd_" + n +
                                                         "' does not compile here: ");
        const std::string logged = LineAfter(log, (fragment ? "Error in fragment shader \"shd_" : "Error in vertex shader \"shd_") +
                                                      n + (fragment ? "\"\n\n " : "\":\n\n "));
        EXPECT_EQ(warned.rfind(cases[i].message, 0), 0u) << warned << "\n" << packed;
        EXPECT_EQ(logged, warned) << log;
    }
}

// A runner that dies without its shutdown while its translator works on a text that holds it (for
// its whole bound of 10 s) takes the translator with it: none is left 2 s after the runner ended.
TEST_F(RunnerShaderGameTest, TheTranslatorEndsWithARunnerThatDiesWhileItTranslates)
{
    // packgame gives the text half a second.
    const std::string game = PackShaders({shader_hostile_texts::Slow()[1]}, "CX_SHADER_TRANSLATE_SECONDS=0.5 ");
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    EXPECT_NE(ReadWhole(m_dir + "/pack.txt").find("the translator took longer than 0.5 s of processor time"),
              std::string::npos)
        << ReadWhole(m_dir + "/pack.txt");
    for (const int sig : kAbruptEnds) {
        SCOPED_TRACE(strsignal(sig));
        const pid_t pid = StartRun(game, {});
        int status = 0;
        ASSERT_TRUE(WaitForLine(pid, "Process Chunk: SHDR", &status)) << DebugLog();
        const pid_t translator = TranslatorOf(pid);
        ASSERT_GT(translator, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, sig);
        WaitForExit(pid);
        EXPECT_TRUE(EndsWithin(translator, std::chrono::seconds(2)));
        if (!EndsWithin(translator, std::chrono::milliseconds(0)))
            kill(translator, SIGKILL);
    }
}

// The same of packgame, whose translator works on the text as it packs.
TEST_F(RunnerShaderGameTest, TheTranslatorEndsWithAPackgameThatDiesWhileItTranslates)
{
    const std::string folder = WriteShaderGame({shader_hostile_texts::Slow()[1]});
    for (const int sig : kAbruptEnds) {
        SCOPED_TRACE(strsignal(sig));
        const pid_t pid = StartPackgame(folder);
        ASSERT_GT(pid, 0);
        const pid_t translator = TranslatorOf(pid);
        ASSERT_GT(translator, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ChildProcess_Stop(pid, sig, std::chrono::minutes(1));
        EXPECT_TRUE(EndsWithin(translator, std::chrono::seconds(2))) << ReadWhole(m_dir + "/pack.txt");
        if (!EndsWithin(translator, std::chrono::milliseconds(0)))
            kill(translator, SIGKILL);
    }
}

// The whole shaders docs/game-folder.md shows pack without a word and draw as the page says: a
// white rectangle tinted (1, 0.5, 0) comes out orange, and a white surface drawn through the mask
// shader, whose second sampler names its register, with a surface of red 128 bound at that stage
// comes out grey (both samplers once read stage 0, and the page's sampler without a register takes
// the first free one).
TEST_F(RunnerShaderGameTest, TheShadersOfTheGameFolderPageDraw)
{
    const std::string page = DocPage("game-folder.md");
    const auto block = [&page](const std::string& file) { return DocHlslText(page, file); };
    const std::string folder = m_dir + "/doc";
    std::filesystem::create_directories(folder + "/shaders");
    for (const char* file : {"shaders/tint.vsh", "shaders/tint.fsh", "shaders/mask.fsh"}) {
        const std::string text = block(file);
        ASSERT_FALSE(text.empty()) << file;
        std::ofstream(folder + "/" + file) << text;
    }
    EXPECT_NE(block("shaders/mask.fsh").find(": register(s1)"), std::string::npos);
    std::ofstream(folder + "/draw.txt")
        << "draw_set_colour(c_white); shader_set(shd_tint);\n"
           "shader_set_uniform_f(shader_get_uniform(shd_tint, \"u_tint\"), 1, 0.5, 0);\n"
           "draw_rectangle(0, 0, 9, 9, false); shader_reset();\n"
           "var p, q, base, mask; p = draw_getpixel(5, 5);\n"
           "base = surface_create(8, 8); mask = surface_create(8, 8);\n"
           "surface_set_target(base); draw_clear(c_white); surface_reset_target();\n"
           "surface_set_target(mask); draw_clear(make_colour_rgb(128, 0, 0)); surface_reset_target();\n"
           "shader_set(shd_mask);\n"
           "texture_set_stage(shader_get_sampler_index(shd_mask, \"u_mask\"), surface_get_texture(mask));\n"
           "draw_surface(base, 16, 0); shader_reset(); q = draw_getpixel(20, 4);\n"
           "show_debug_message(\"compiled \" + string(shader_is_compiled(shd_tint)) + \" pixel \" + string(p & 255) + \" \" "
           "+ string((p >> 8) & 255) + \" \" + string(p >> 16));\n"
           "show_debug_message(\"mask \" + string(shader_is_compiled(shd_mask)) + \" stages \" "
           "+ string(shader_get_sampler_index(shd_mask, \"cx_BaseTexture\")) + \" \" "
           "+ string(shader_get_sampler_index(shd_mask, \"u_mask\")) + \" pixel \" + string(q & 255) + \" \" "
           "+ string((q >> 8) & 255) + \" \" + string(q >> 16));\n"
           "game_end();\n";
    const std::string game = PackDrawingGame(folder, R"({"name": "shd_tint", "vertex": "shaders/tint.vsh", "fragment": "shaders/tint.fsh"},
        {"name": "shd_mask", "vertex": "shaders/tint.vsh", "fragment": "shaders/mask.fsh"})");
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    EXPECT_EQ(ReadWhole(m_dir + "/pack.txt"), "");
    EXPECT_EQ(RunToEnd(game, {}), 0);
    const std::string messages = Messages();
    const bool orange = messages.find("compiled 1 pixel 255 127 0") != std::string::npos ||
                        messages.find("compiled 1 pixel 255 128 0") != std::string::npos;
    EXPECT_TRUE(orange) << messages;
    const bool grey = messages.find("mask 1 stages 0 1 pixel 128 128 128") != std::string::npos ||
                      messages.find("mask 1 stages 0 1 pixel 127 127 127") != std::string::npos;
    EXPECT_TRUE(grey) << messages;
}

// A fragment stage reading COLOR0 and TEXCOORD0, which the vertex stage leaves unwritten, packs
// without a word and draws with both 0, whatever the vertex stage reads: a white rectangle comes out
// blue. With SV_InstanceID the driver refused the vertex stage at load ("#extension directive is not
// allowed in the middle of a shader").
TEST_F(RunnerShaderGameTest, FragmentInputsTheVertexStageLeavesUnwrittenDrawAsZero)
{
    const char* vertices[] = {
        "float4x4 cx_Matrices[5];\nfloat4 main(float3 p : POSITION, uint i : SV_InstanceID) : POSITION\n"
        "{\n    return mul(cx_Matrices[4], float4(p, 1.0 + i));\n}\n",
        "float4x4 cx_Matrices[5];\nfloat4 main(float3 p : POSITION, uint v : SV_VertexID) : POSITION\n"
        "{\n    return mul(cx_Matrices[4], float4(p + min(v, 0u), 1.0));\n}\n",
        "float4x4 cx_Matrices[5];\nfloat4 main(float3 p : POSITION) : POSITION\n"
        "{\n    return mul(cx_Matrices[4], float4(p, 1.0));\n}\n",
    };
    const std::string folder = m_dir + "/unwritten";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/zero.fsh")
        << "float4 main(float4 c : COLOR0, float2 t : TEXCOORD0) : COLOR0\n{\n    return c + float4(t, 1, 1);\n}\n";
    std::string shaders, draw = "draw_set_colour(c_white); var p;\n";
    for (size_t i = 0; i < std::size(vertices); ++i) {
        const std::string n = std::to_string(i), x = std::to_string(i * 10);
        std::ofstream(folder + "/" + n + ".vsh") << vertices[i];
        shaders += std::string(i > 0 ? ", " : "") + R"({"name": "shd_)" + n + R"(", "vertex": ")" + n +
                   R"(.vsh", "fragment": "zero.fsh"})";
        draw += "shader_set(shd_" + n + "); draw_rectangle(" + x + ", 0, " + x + " + 9, 9, false); shader_reset();\n"
                "p = draw_getpixel(" + x + " + 5, 5);\nshow_debug_message(\"shader " + n +
                " \" + string(shader_is_compiled(shd_" + n +
                ")) + \" pixel \" + string(p & 255) + \" \" + string((p >> 8) & 255) + \" \" + string(p >> 16));\n";
    }
    std::ofstream(folder + "/draw.txt") << draw << "game_end();\n";
    const std::string game = PackDrawingGame(folder, shaders);
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    EXPECT_EQ(ReadWhole(m_dir + "/pack.txt"), "");
    EXPECT_EQ(RunToEnd(game, {}), 0);
    const std::string messages = Messages();
    for (size_t i = 0; i < std::size(vertices); ++i)
        EXPECT_NE(messages.find("shader " + std::to_string(i) + " 1 pixel 0 0 255\n"), std::string::npos)
            << vertices[i] << messages << DebugLog();
}

// A stage's globals past shader model 3's constant registers (the device's profile): the runner
// cleared 8 GB (1.6 GB for the second text) for their register copy while the game loaded. The
// shader is listed as not compiled with the registers they need and the model's limit, nothing that
// large is made, and the game runs on as before.
TEST_F(RunnerShaderGameTest, AShaderWhoseGlobalsExceedTheModelsRegistersIsNotCompiledAndTheGameRunsOn)
{
    const std::pair<std::string, std::string> cases[] = {{"float u[500000000];", "500,000,000"},
                                                         {"float4 u[100000000];", "100,000,000"}};
    for (const auto& [globals, registers] : cases) {
        SCOPED_TRACE(globals);
        const std::string text = globals + "\nfloat4 main(float4 colour : COLOR0) : COLOR0\n{\n    return colour * u[1];\n}\n";
        const std::string game = PackShaders({{"huge globals", text, true}});
        ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
        EXPECT_EQ(RunToEnd(game, {}), 0);
        EXPECT_NE(Messages().find("compiled 0\n"), std::string::npos) << Messages();
        const std::string log = DebugLog();
        EXPECT_NE(log.find("Error in fragment shader \"shd_0\"\n\n fragment: the globals and constant arrays need " +
                           registers + " registers, more than the 224 constant registers of shader model 3"),
                  std::string::npos)
            << log;
        // The sanitizer build's runner takes about 300 MB for this game.
        EXPECT_LT(m_peakKilobytes, 1L << 20);
    }
}

// A static array of a million float4 written at a varying index (26 bytes of text) translated, and
// the GL driver's link then held the runner's load for minutes at 7 GB. Shader model 3 holds 32
// temporary registers: packgame warns of the shader with the reason, the runner lists it as not
// compiled with it, its resident memory stays under 1 GiB and the game runs to its end.
TEST_F(RunnerShaderGameTest, AStaticArrayPastTheModelsTemporariesFailsItsShaderAndTheGameRunsOn)
{
    const std::string text = "static float4 u[1000000];\nfloat4 main(float4 c : COLOR0) : COLOR0\n{\n"
                             "    u[(int)(c.r * 1000)] = c;\n    return u[(int)(c.g * 1000)];\n}\n";
    const std::string reason =
        "fragment: a static array of 1,000,000 float4 needs more than the 32 temporary registers of shader model 3";
    const std::string game = PackShaders({{"a million temporaries", text, true}});
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    EXPECT_NE(ReadWhole(m_dir + "/pack.txt").find("shader 'shd_0' does not compile here: " + reason), std::string::npos)
        << ReadWhole(m_dir + "/pack.txt");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(game, {}), 0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), kShaderTranslateSeconds);  // a bound a held load breaks, not a measure
    EXPECT_NE(Messages().find("compiled 0\n"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("game end\n"), std::string::npos) << Messages();
    EXPECT_NE(DebugLog().find("Error in fragment shader \"shd_0\"\n\n " + reason), std::string::npos) << DebugLog();
    EXPECT_LT(m_peakKilobytes, 1L << 20);
}

// Texts whose translation the GL driver or the runner refused at the runner's load, with no word
// from packgame: glslang's GLSL front end reads the GLSL as the driver would, and the translator
// measures the globals' block, so packgame warns of each with the reason, and the runner lists each
// as not compiled with the same reason and runs the game on.
TEST_F(RunnerShaderGameTest, TextsWhoseGlslTheDriverRefusesAreWarnedOfWhenPacked)
{
    const struct {
        ShaderHostileText text;
        const char* reason;
    } cases[] = {
        {{"a bool4 fragment output", "bool4 main(float4 c : COLOR0) : COLOR0 { return c > 0.5; }", true},
         "fragment: the translation is GLSL that OpenGL refuses ('out' : cannot be bool)"},
        {{"clip in a vertex stage", "float4 main(float4 p : POSITION) : POSITION { clip(p.x); return p; }", false},
         "vertex: the translation is GLSL that OpenGL refuses ('discard' : not supported in this stage: vertex)"},
        {{"two fragment outputs at COLOR0",
          "struct O { float4 a : COLOR0; float4 b : COLOR0; };\n"
          "O main(float4 c : COLOR0) { O o; o.a = c; o.b = c * 2; return o; }",
          true},
         "fragment: the translation is GLSL that OpenGL refuses ('location' : overlapping use of location 0)"},
        {{"two vertex outputs at TEXCOORD0",
          "struct O { float4 p : POSITION; float4 a : TEXCOORD0; float4 b : TEXCOORD0; };\n"
          "O main(float4 p : POSITION) { O o; o.p = p; o.a = p; o.b = p * 2; return o; }",
          false},
         // The fragment stage's COLOR0 takes location 0.
         "vertex: the translation is GLSL that OpenGL refuses ('location' : overlapping use of location 1)"},
        {{"a matrix fragment output", "float4x4 main(float4 c : COLOR0) : COLOR0 { return float4x4(c, c, c, c); }", true},
         "fragment: the translation is GLSL that OpenGL refuses ('out' : cannot be a matrix)"},
        {{"a bool vertex input", "float4 main(bool b : TEXCOORD0, float4 p : POSITION) : POSITION { return b ? p : 0; }",
          false},
         "vertex: the translation is GLSL that OpenGL refuses ('in' : cannot be bool)"},
        {{"a double4 fragment output", "double4 main(float4 c : COLOR0) : COLOR0 { return c; }", true},
         "fragment: the translation is GLSL that OpenGL refuses ('out' : cannot contain a double, int64, or uint64)"},
        // The driver refused the link, and the runner named the fragment stage.
        {{"a FOG vertex input", "float4 main(float4 p : POSITION, float f : FOG) : POSITION { return p * f; }", false},
         "vertex: no vertex format can feed the input FOG0; a vertex stage may read POSITION0, NORMAL0, COLOR0, "
         "COLOR1, TEXCOORD0 to TEXCOORD7, BLENDWEIGHT0, BLENDINDICES0, TANGENT0 and BINORMAL0"},
        // Refused by the runner alone, for a uniform block past the device's.
        {{"5,000 float4 globals of which the code reads two",
          ShaderFloat4Globals(5000) + "float4 main(float4 c : COLOR0) : COLOR0 { return c * g1 + g2; }", true},
         "fragment: the globals take 80,000 bytes, the unread ones too, more than the 65,536 bytes of a uniform "
         "block"},
    };
    std::vector<ShaderHostileText> texts;
    for (const auto& c : cases)
        texts.push_back(c.text);
    const std::string game = PackShaders(texts);
    ASSERT_FALSE(game.empty()) << ReadWhole(m_dir + "/pack.txt");
    const std::string packed = ReadWhole(m_dir + "/pack.txt");
    EXPECT_EQ(RunToEnd(game, {}), 0);
    EXPECT_NE(Messages().find("compiled " + std::string(texts.size(), '0') + "\n"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("game end\n"), std::string::npos) << Messages();
    const std::string log = DebugLog();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text.what);
        const std::string name = "shd_" + std::to_string(i);
        EXPECT_NE(packed.find("shader '" + name + "' does not compile here: " + cases[i].reason), std::string::npos)
            << packed;
        EXPECT_NE(log.find(std::string("Error in ") + (cases[i].text.fragment ? "fragment" : "vertex") + " shader \"" + name +
                           "\"" + (cases[i].text.fragment ? "" : ":") + "\n\n " + cases[i].reason),
                  std::string::npos)
            << log;
    }
}
