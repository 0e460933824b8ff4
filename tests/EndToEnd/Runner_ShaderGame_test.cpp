// A packed game draws through its HLSL shader: a red rectangle tinted twice in one frame, then
// drawn plainly; fragment stages writing no render target 0 draw into the window; a shader that
// does not compile and one with programs only are listed as not compiled, and choosing the latter
// ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EndToEnd/RunnerServiceSupport.h"
#include "Graphics_API/ShaderMacroCases.h"

class RunnerShaderGameTest : public RunnerServiceTest {
protected:
    // The shader fixture packed with `stand` as its broken fragment text (packgame takes it), then
    // `text` (of the same length, which packgame refuses) put in its place in the packed game.
    // The game's path, "" if it could not be made.
    std::string PackInPlace(const std::string& stand, const std::string& text, const std::string& name)
    {
        const std::string source = m_dir + "/source";
        std::filesystem::remove_all(source);
        std::filesystem::copy(std::string(TestPath_Fixtures()) + "/shaders", source);
        std::ofstream(source + "/broken.fsh", std::ios::trunc) << stand;
        const std::string game = m_dir + "/" + name;
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(source) + " -o " + ShellQuote(game);
        std::string bytes = std::system(pack.c_str()) == 0 ? ReadWhole(game) : "";
        const size_t at = bytes.find(stand);
        if (at == std::string::npos || stand.size() != text.size())
            return "";
        bytes.replace(at, stand.size(), text);
        std::ofstream(game, std::ios::binary | std::ios::trunc) << bytes;
        return game;
    }

    // The game ran on as before, with the broken shader not compiled and `reason` in the debug log.
    void ExpectRunOnWithout(const std::string& game, const std::string& reason)
    {
        EXPECT_EQ(RunToEnd(game, {}), 1);
        const std::string messages = Messages();
        EXPECT_NE(messages.find("compiled 1 0 0\n"), std::string::npos) << messages;
        EXPECT_NE(messages.find("pixels 16776960 16711680 255\n"), std::string::npos) << messages;
        const std::string log = DebugLog();
        EXPECT_NE(log.find("Error in fragment shader \"shd_broken\"\n\n " + reason), std::string::npos) << log;
    }
};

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
    EXPECT_NE(log.find("Invalid shader (is it marked as incompatible type for this target?) \"shd_precompiled\""),
              std::string::npos)
        << log;
}

// A fragment text nested 5,000 parentheses deep overflowed the translator's stack while the game
// loaded. packgame refuses such a text, so the packed game gets it in place of a flat one of the same
// length: the shader is listed as not compiled with its reason, and the game runs on as before.
TEST_F(RunnerShaderGameTest, AShaderNestedTooDeepIsNotCompiledAndTheGameRunsOn)
{
    const auto fragment = [](const std::string& value) {
        return "float4 main(float4 colour : COLOR0) : COLOR0\n{\n    return " + value + ";\n}\n";
    };
    const std::string game = PackInPlace(fragment(std::string(10001, 'x')),
                                         fragment(std::string(5000, '(') + "1" + std::string(5000, ')')), "deep.win");
    ASSERT_FALSE(game.empty());
    ExpectRunOnWithout(game, "nested deeper than 256 levels (line 3)");
}

// Six levels of macros, each wrapping the one before four times (400 bytes), took glslang's
// preprocessor seconds and gigabytes while the game loaded and expand to 32,768 nested parentheses.
// packgame refuses the text, so the packed game gets it in place of a comment of the same length:
// the shader is listed as not compiled with its reason, and the game runs on as before.
TEST_F(RunnerShaderGameTest, AShaderWhoseMacrosExpandTooFarIsNotCompiledAndTheGameRunsOn)
{
    const std::string bomb = shader_macro_cases::Wrapping(6) +
                             "float4 main(float4 colour : COLOR0) : COLOR0\n{\n    return M6(colour);\n}\n";
    const std::string game = PackInPlace("//" + std::string(bomb.size() - 3, 'x') + "\n", bomb, "macros.win");
    ASSERT_FALSE(game.empty());
    ExpectRunOnWithout(game, "nested deeper than 256 levels once macros are expanded (line 10)");
}

// A stage's globals larger than the device's uniform block: the runner cleared 8 GB (1.6 GB for
// the second text) for their register copy while the game loaded. The shader is listed as not
// compiled with the globals' size and the device's limit, nothing that large is made, and the
// game runs on as before.
TEST_F(RunnerShaderGameTest, AShaderWhoseGlobalsExceedTheDevicesBlockIsNotCompiledAndTheGameRunsOn)
{
    const std::pair<std::string, std::string> cases[] = {{"float u[500000000];", "8000000000"},
                                                         {"float4 u[100000000];", "1600000000"}};
    for (const auto& [globals, bytes] : cases) {
        SCOPED_TRACE(globals);
        const std::string text = globals + "\nfloat4 main(float4 colour : COLOR0) : COLOR0\n{\n    return colour * u[1];\n}\n";
        const std::string game = PackInPlace(text, text, "globals.win");
        ASSERT_FALSE(game.empty());
        ExpectRunOnWithout(game, "fragment: the globals take " + bytes + " bytes, more than the ");
        // The sanitizer build's runner takes about 300 MB for this game.
        EXPECT_LT(m_peakKilobytes, 1L << 20);
    }
}
