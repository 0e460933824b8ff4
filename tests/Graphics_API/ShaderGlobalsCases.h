// Global declarations that take a name a second time: each one crashed the HLSL translator (in
// either stage) before the globals check refused it, with the reason given here. A stage's entry
// point follows on the next line.
#pragma once

struct ShaderGlobalsCase {
    const char* text;
    const char* fault;
};

inline constexpr ShaderGlobalsCase kShaderGlobalsCrashCases[] = {
    {"struct S {}; struct {} S;", "global 'S' declared again (line 1)"},
    {"struct S { float a; };\nfloat S;", "global 'S' declared again (line 2)"},
    {"struct S {}; struct T {} S;", "global 'S' declared again (line 1)"},
    {"struct S { float a; }; S T; float T;", "global 'T' declared again (line 1)"},
    {"float S; int S;", "global 'S' declared again (line 1)"},
    {"float S; float4 S;", "global 'S' declared again (line 1)"},
    {"float S; struct {} S;", "global 'S' declared again (line 1)"},
    {"sampler2D S; float S;", "global 'S' declared again (line 1)"},
    {"float S[2]; float S[3];", "global 'S' declared again (line 1)"},
    {"float S = 1;\nint S = 2;", "global 'S' declared again (line 2)"},
    {"float S : register(c0); int S : register(c1);", "global 'S' declared again (line 1)"},
    {"uniform float S; uniform int S;", "global 'S' declared again (line 1)"},
    {"static const float S = 1; int S;", "global 'S' declared again (line 1)"},
    {"float A, S;\nfloat B;\nint S;", "global 'S' declared again (line 3)"},
    {"float S = 1, T = S; int T;", "global 'T' declared again (line 1)"},
    {"cbuffer B : register(b0) { float S; };\nint S;", "global 'S' declared again (line 2)"},
    {"typedef float S; int S;", "global 'S' declared again (line 1)"},
    {"struct S { float a; } A; float A;", "global 'A' declared again (line 1)"},
    {"float4 f(float S) { float T; return 0; }\nfloat T; int T;", "global 'T' declared again (line 2)"},
    {"Texture2D<float4> S; float S;", "global 'S' declared again (line 1)"},
    // The translator reads a name after a declarator as another declarator, with or without a ','.
    {"float S; int S x;", "global 'S' declared again (line 1)"},
    {"struct S { float a; };\nfloat T S;", "global 'S' declared again (line 2)"},
    {"float S; float4 T : COLOR0 S;", "global 'S' declared again (line 1)"},
    {"float S; float T = (float)S; int S;", "global 'S' declared again (line 1)"},
    // The loader fuzzer's input: a vertex text missing a '('.
    {"struct VSIn { float3 pos : POSITION; };\nstruct VSOut { float4 pos : POSITION; };\nVSOut main,VSIn i)\n{\n"
     "    VSOut o;\n    return o;\n}", "global 'VSIn' declared again (line 3)"},
    {"float S;\n// int T;\n#define X \\\n  float T;\n/* float T;\n */ in\\\nt S;", "global 'S' declared again (line 7)"},
};
