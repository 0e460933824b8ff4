// The brackets check of shader texts: a bracket closing another kind, or left open, is refused
// naming the line (the translator crashed on array parameters left open); balanced texts and
// brackets in comments, strings and preprocessor lines pass.
#include "Graphics_API/Graphics_ShaderNesting.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics_API/Graphics_ShaderTranslate.h"

namespace {

const struct {
    const char* text;
    const char* fault;
} kCrashCases[] = {
    {"void f(float [);", "')' closes a '[' (line 1)"},
    {"void f(float x, float [);", "')' closes a '[' (line 1)"},
    {"void f(float x[) {}", "')' closes a '[' (line 1)"},
    {"void f(out float x[) {}", "')' closes a '[' (line 1)"},
    // The fuzzer's text: an array parameter of the entry left open before its semantic.
    {"float3 u_tint;\nfloat4 main(float4 colour : COLOR0, float3 uv[ce : COLOR0)\n{ return 0; }", "')' closes a '[' (line 2)"},
    // The same, its text cut off: the brackets are left open.
    {"float3 u_tint;\nfloat4 main(float4 colour : COLOR0, float3 uv[ce : COLOR0\n{\n    return float4((1 - colour.rgb) * u_tint, lt",
     "'(' left open (line 2)"},
};

}  // namespace

TEST(GraphicsShaderBrackets, ABracketClosingAnotherKindIsRefusedWithItsLine)
{
    for (const auto& c : kCrashCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Graphics_ShaderBracketsFault(c.text), c.fault);
    }
    const struct {
        const char* text;
        const char* fault;
    } others[] = {
        {"float4 main() : COLOR0 { return float4(1, 2, 3, 4]; }", "']' closes a '(' (line 1)"},
        {"float a[2];\nvoid f() { a[0 } ", "'}' closes a '[' (line 2)"},
        {"/* ( */ void f(\n// [\nfloat x[2) {}", "')' closes a '[' (line 3)"},
        {"float4 main() : COLOR0 { return (1;", "'{' left open (line 1)"},
        {"float a[2;\nfloat4 main() : COLOR0 { return 1; }", "'[' left open (line 1)"},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Graphics_ShaderBracketsFault(c.text), c.fault);
    }
}

TEST(GraphicsShaderBrackets, BalancedTextsAndBracketsOutsideTheCodePass)
{
    const char* texts[] = {
        "float4x4 m[5];\nfloat4 main(float4 c : COLOR0, float2 uv[2] : TEXCOORD0) : COLOR0 { return c * m[1][0]; }",
        "// ( [ {\n/* ) ] } */ float4 main() : COLOR0 { return 1; }",
        "#define OPEN (\n#if 0 ]\n#endif\nfloat4 main() : COLOR0 { return 1; }",
        "float4 main() : COLOR0 { string s = \"(]\"; return 1; }",
        // Left to the translator, which reports it: a bracket closing none.
        "float x]; float4 main() : COLOR0 { return 1; }",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Graphics_ShaderBracketsFault(text), "");
    }
    EXPECT_EQ(Graphics_ShaderBracketsFault(nullptr), "");
}

// Each crashed the process inside the translator, in either stage: now refused first.
TEST(GraphicsShaderBrackets, TextsThatCrashedTheTranslatorAreRefusedBeforeIt)
{
    const std::string passThrough = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const std::string colour = "float4 main() : COLOR0 { return 1; }";
    for (const auto& c : kCrashCases) {
        SCOPED_TRACE(c.text);
        const bool entry = std::string(c.text).find("main") != std::string::npos;
        const ShaderTranslation fragment = Graphics_TranslateShader(
            passThrough.c_str(), (std::string(c.text) + (entry ? "" : "\n" + colour)).c_str());
        EXPECT_FALSE(fragment.ok);
        EXPECT_EQ(fragment.errorStage, kShaderFragment);
        EXPECT_EQ(fragment.errors, c.fault);
        if (entry)
            continue;
        const ShaderTranslation vertex =
            Graphics_TranslateShader((std::string(c.text) + "\n" + passThrough).c_str(), colour.c_str());
        EXPECT_FALSE(vertex.ok);
        EXPECT_EQ(vertex.errorStage, kShaderVertex);
        EXPECT_EQ(vertex.errors, c.fault);
    }
    // A bracket a macro writes is read as the macro expands it.
    const ShaderTranslation expanded =
        Graphics_TranslateShader(passThrough.c_str(), ("#define P(t) t\nvoid f(P(float x[)) {}\n" + colour).c_str());
    EXPECT_FALSE(expanded.ok);
}
