// The globals check of shader texts: a global variable's name declared again, or given to a type
// too, is refused naming the line; names in other scopes, comments, strings and preprocessor lines
// are not globals, and ordinary shaders pass.
#include "Graphics_API/Graphics_ShaderGlobals.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics_API/ShaderGlobalsCases.h"

TEST(GraphicsShaderGlobals, EachRedeclarationThatCrashedTheTranslatorIsRefused)
{
    for (const ShaderGlobalsCase& c : kShaderGlobalsCrashCases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string(c.text) + "\nfloat4 main() : COLOR0 { return 0; }\n";
        EXPECT_EQ(Graphics_ShaderGlobalsFault(text.c_str()), c.fault);
    }
}

TEST(GraphicsShaderGlobals, RedeclarationsTheTranslatorSurvivesAreRefusedAsWell)
{
    // HLSL compilers refuse each of these; the check does not tell them from the crashing ones.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"float S; float S;", "global 'S' declared again (line 1)"},
        {"static float S;\nfloat S;", "global 'S' declared again (line 2)"},
        {"struct {} S; struct S {};", "global 'S' declared again (line 1)"},
        {"struct S { float a; }; S S;", "global 'S' declared again (line 1)"},
        {"cbuffer B { float S; } cbuffer C { float S; }", "global 'S' declared again (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Graphics_ShaderGlobalsFault(c.text), c.fault);
    }
}

TEST(GraphicsShaderGlobals, NamesOutsideTheGlobalScopeAndOrdinaryShadersPass)
{
    const char* cases[] = {
        "float S; float T; float4 U[2]; sampler2D V : register(s1);",
        // A function's name, parameters and locals, and a prototype.
        "float S(float x) { return x; } float T;",
        "float S; float f(int S) { float T; float S2 = S; return S2; } float T;",
        "float f(float x); float f(float x) { return x; } float4 main() : COLOR0 { return f(1); }",
        // Members, a struct named again (types may share names with types), a struct used by name.
        "struct S { float a; }; struct T { S S; float a; };",
        "struct S { float a; }; struct S { float b; };",
        "struct S { float a; }; struct S A; S B; typedef S C;",
        "struct S; struct S { float a; };",
        // A cbuffer's own name is not a global variable; its members are.
        "cbuffer B { float S; } float B;",
        "float B; cbuffer B : register(b0) { float S; };",
        // Template arguments and annotations, initialisers and sampler states.
        "vector<float, 4> A; vector<float, 4> B; Texture2D<float4> C;",
        "float A <string UIName = \"A\"; float UIMin = 0;> = 1; float UIName;",
        "sampler A = sampler_state { Texture = <T>; }; sampler B = sampler_state { Texture = <T>; };",
        "static const float k[3] = {1, 2, 3}; float A = k[0] < k[1], B = max(k[1], k[2]);",
        "static const float A = 1; static const float B = (float)A; static const float C = -A * B;",
        // Passed over: comments, strings and preprocessor lines.
        "float S; // int S;\n/* int S; */ #define T float S;\n",
        "float S;\n#define T \\\n  int S;\n#if 0\n#endif\n",
        "string s = \"float S; int S;\"; float S2;",
        // Not what the check is for: an unfinished text, stray brackets, nothing.
        "float S",
        "} ) ] float S; { int T;",
        "struct",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Graphics_ShaderGlobalsFault(text), "");
    }
    EXPECT_EQ(Graphics_ShaderGlobalsFault(nullptr), "");
}

TEST(GraphicsShaderGlobals, ATypicalShaderPairPasses)
{
    const char* vertex = R"(
cbuffer Camera : register(b0) { float4x4 u_view; float4x4 u_projection; };
float4x4 cx_Matrices[5];
struct VertexIn { float3 pos : POSITION; float2 uv : TEXCOORD0; };
struct VertexOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
float4 Project(float3 p) { return mul(u_projection, mul(u_view, float4(p, 1.0))); }
VertexOut main(VertexIn v)
{
    VertexOut o;
    o.pos = Project(v.pos);
    o.uv = v.uv;
    return o;
}
)";
    const char* fragment = R"(
uniform float3 u_tint;
static const float3 kLuma = float3(0.299, 0.587, 0.114);
sampler2D cx_BaseTexture : register(s0);
struct PSIn { float2 uv : TEXCOORD0; float4 colour : COLOR0; };
float Grey(float3 c) { return dot(c, kLuma); }
float4 main(PSIn i) : COLOR0
{
    float4 c = tex2D(cx_BaseTexture, i.uv) * i.colour;
    c.rgb = lerp(c.rgb, Grey(c.rgb).xxx, 0.5) * u_tint;
    return c;
}
)";
    EXPECT_EQ(Graphics_ShaderGlobalsFault(vertex), "");
    EXPECT_EQ(Graphics_ShaderGlobalsFault(fragment), "");
}
