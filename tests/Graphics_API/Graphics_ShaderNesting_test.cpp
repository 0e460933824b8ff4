// The nesting bound of shader texts: each construct the translator recurses on is measured, texts
// past the bound are refused naming the line, and ordinary shaders (long ones too) stay far below.
#include "Graphics_API/Graphics_ShaderNesting.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics_API/ShaderNestingCases.h"

namespace {

// Builds texts of a chosen length or depth; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int32_t times)
{
    std::string out;
    for (int32_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace

// Runs each construct at two depths, so that a refusal is shown to come from the depth and not
// from the construct itself.
TEST(GraphicsShaderNesting, EachRecursingConstructPastTheBoundIsRefused)
{
    for (const ShaderNestingCase& c : kShaderNestingCases) {
        SCOPED_TRACE(c.what);
        // 5,000 repeats are far past the bound of 256. The exact nesting is not compared, since a
        // repeat may count for more than one level.
        const std::string deep = ShaderNestingText(c, 5000);
        EXPECT_GT(Graphics_ShaderNesting(deep.c_str()), kShaderMaxNesting);
        EXPECT_EQ(Graphics_ShaderNestingFault(deep.c_str()), "nested deeper than 256 levels (line 2)");
        // Below the bound the same construct passes.
        const std::string shallow = ShaderNestingText(c, 40);
        EXPECT_LE(Graphics_ShaderNesting(shallow.c_str()), kShaderMaxNesting);
        EXPECT_EQ(Graphics_ShaderNestingFault(shallow.c_str()), "");
    }
}

// The limits are far below 256 so that a level left open by each statement would show: 500
// sequential ifs leaking one level each would measure about 500 instead of at most 12. Brackets in
// comments, strings and preprocessor lines must not count, including those on a line that a
// backslash continues, and an unclosed comment runs to the end of the text.
TEST(GraphicsShaderNesting, LongButFlatShadersAndPassedOverTextStayLow)
{
    const std::string statement = "    c.rgb = c.rgb * 0.5 + float3(0.1, 0.2, 0.3);\n";
    const struct {
        const char* what;
        std::string text;
        int32_t most;  // the nesting measured is at most this
    } cases[] = {
        {"a thousand statements", "float4 main(float4 c : COLOR0) : COLOR0\n{\n" + Repeat(statement, 1000) + "    return c;\n}\n",
         12},
        {"many sequential ifs",
         "float4 main(float4 c : COLOR0) : COLOR0\n{\n" + Repeat("    if (c.r > 0.5) { c.g = 1; }\n", 500) + "    return c;\n}\n",
         12},
        {"many sequential ifs without braces",
         "float4 main(float4 c : COLOR0) : COLOR0\n{\n" + Repeat("    if (c.r > 0.5) c.g = 1;\n", 500) + "    return c;\n}\n",
         12},
        {"many functions", Repeat("float f(float x) { return x * 2.0; }\n", 500), 12},
        {"a long initialiser list", "static const float k[1000] = {" + Repeat("1.5, ", 999) + "2.0};\n", 8},
        {"brackets in comments",
         "// " + std::string(1000, '(') + "\n/* " + std::string(1000, '{') + " */ float4 main() : COLOR0 { return 0; }", 8},
        {"brackets in preprocessor lines",
         "#define OPEN " + std::string(1000, '(') + " \\\n" + std::string(1000, '[') + "\nfloat4 main() : COLOR0 { return 0; }",
         8},
        {"brackets in a string", "float4 main() : COLOR0 { string s = \"" + std::string(1000, '(') + "\"; return 0; }", 8},
        {"numbers with exponents", "float4 main() : COLOR0 { return float4(1e-5, 2.5E+3, .5, 3.f); }", 8},
        {"an unclosed comment and string", "float4 main() /* " + std::string(1000, '(') + " \"", 8},
        {"more closed than opened", std::string(1000, ')') + std::string(1000, '}'), 2},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(Graphics_ShaderNesting(c.text.c_str()), c.most);
        EXPECT_EQ(Graphics_ShaderNestingFault(c.text.c_str()), "");
    }
    // A null text measures 0 and has no fault, as the empty text does.
    EXPECT_EQ(Graphics_ShaderNesting(nullptr), 0);
    EXPECT_EQ(Graphics_ShaderNestingFault(nullptr), "");
}

// Fixes both the line named and the exact edge of the bound.
TEST(GraphicsShaderNesting, TheFaultNamesTheLineWhereTheBoundIsPassed)
{
    const std::string text = "float4 main() : COLOR0\n{\n// (((\n\n    return " + std::string(300, '(') + "1" +
                             std::string(300, ')') + ";\n}\n";
    EXPECT_EQ(Graphics_ShaderNestingFault(text.c_str()), "nested deeper than 256 levels (line 5)");
    // Exactly at the bound passes; one more level does not.
    const std::string at = std::string(kShaderMaxNesting, '(') + std::string(kShaderMaxNesting, ')');
    // Nothing surrounds the brackets here, so the measure equals their number exactly.
    EXPECT_EQ(Graphics_ShaderNesting(at.c_str()), kShaderMaxNesting);
    EXPECT_EQ(Graphics_ShaderNestingFault(at.c_str()), "");
    // One more pair makes 257 levels, the smallest depth that is refused.
    const std::string past = "(" + at + ")";
    EXPECT_EQ(Graphics_ShaderNestingFault(past.c_str()), "nested deeper than 256 levels (line 1)");
}
