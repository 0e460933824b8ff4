// Global declarations that take a name a second time: each one crashed the HLSL translator (in
// either stage). Where the text has no entry point, a stage's entry point follows on the next line.
// And many globals of a stage, of which its code may read only a few.
#pragma once

#include <string>

struct ShaderGlobalsCase {
    const char* text;
};

inline constexpr ShaderGlobalsCase kShaderGlobalsCrashCases[] = {
    {"struct S {}; struct {} S;"},
    {"struct S { float a; };\nfloat S;"},
    {"struct S {}; struct T {} S;"},
    {"struct S { float a; }; S T; float T;"},
    {"float S; int S;"},
    {"float S; float4 S;"},
    {"float S; struct {} S;"},
    {"sampler2D S; float S;"},
    {"float S[2]; float S[3];"},
    {"float S = 1;\nint S = 2;"},
    {"float S : register(c0); int S : register(c1);"},
    {"uniform float S; uniform int S;"},
    {"static const float S = 1; int S;"},
    {"float A, S;\nfloat B;\nint S;"},
    {"float S = 1, T = S; int T;"},
    {"cbuffer B : register(b0) { float S; };\nint S;"},
    {"typedef float S; int S;"},
    {"struct S { float a; } A; float A;"},
    {"float4 f(float S) { float T; return 0; }\nfloat T; int T;"},
    {"Texture2D<float4> S; float S;"},
    // The translator reads a name after a declarator as another declarator, with or without a ','.
    {"float S; int S x;"},
    {"struct S { float a; };\nfloat T S;"},
    {"float S; float4 T : COLOR0 S;"},
    {"float S; float T = (float)S; int S;"},
    // The loader fuzzer's input: a vertex text missing a '('.
    {"struct VSIn { float3 pos : POSITION; };\nstruct VSOut { float4 pos : POSITION; };\nVSOut main,VSIn i)\n{\n"
     "    VSOut o;\n    return o;\n}"},
    {"float S;\n// int T;\n#define X \\\n  float T;\n/* float T;\n */ in\\\nt S;"},
};

// `count` float4 globals, "float4 g0;\nfloat4 g1;\n...": the code that reads a few of them takes
// few of the model's constant registers, but the stage's uniform block holds them all.
inline std::string ShaderFloat4Globals(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "float4 g" + std::to_string(i) + ";\n";
    return text;
}
