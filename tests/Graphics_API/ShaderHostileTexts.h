// Shader texts that crashed the HLSL translator, held it for minutes or made it take gigabytes,
// gathered from every round that met one: a global's name declared again, brackets closing another
// kind or left open, macros that expand without bound, constructs nested 5,000 levels deep, nameless
// declarations and parameters, misplaced cases and increments, and long statement lists. Each is a
// whole stage text; `fragment` tells the stage it is written for.
#pragma once

#include <string>
#include <vector>

#include "Graphics_API/ShaderGlobalsCases.h"
#include "Graphics_API/ShaderMacroCases.h"
#include "Graphics_API/ShaderNestingCases.h"

// Two-value initialisers leave `fragment` true, so a vertex text has to pass false explicitly.
// `what` is only a label for reports.
struct ShaderHostileText {
    std::string what;
    std::string text;
    bool fragment = true;
};

namespace shader_hostile_texts {

// The vertex entry point; kColour is the fragment one. They complete texts that declare no `main`
// of their own.
inline const char* kPassThrough = "float4 main(float4 p : POSITION) : POSITION { return p; }";
inline const char* kColour = "float4 main() : COLOR0 { return 1; }";

// A count of zero or less gives an empty string.
inline std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// `count` if statements in a row in a fragment's body.
inline std::string Ifs(int count)
{
    // The ifs stand side by side, so this strains the statement count and not the nesting depth.
    // `x` starts from a shader input, so the conditions cannot be settled while translating.
    return "float4 main(float4 c : COLOR0) : COLOR0 {\n    float x = c.r;\n" +
           Repeated("    if (x > 0.5) x = x * 0.5;\n", count) + "    return x;\n}\n";
}

// Functions f0 .. f(levels), each calling the one below four times: inlined, 4^levels calls.
inline std::string FanOut(int levels)
{
    // f0 calls nothing and so ends the chain.
    std::string text = "float f0(float x) { return x * 0.5 + 0.1; }\n";
    // Built from the bottom up because HLSL needs a function declared before its use. The text
    // grows by one line a level while the inlined calls grow fourfold: 8 levels make 4^8 = 65,536
    // calls of f0. The four arguments differ, so the calls are not repeats of one another.
    for (int i = 1; i <= levels; ++i) {
        const std::string below = "f" + std::to_string(i - 1);
        text += "float f" + std::to_string(i) + "(float x) { return " + below + "(x) + " + below + "(x * 0.5) + " +
                below + "(x * 0.25) + " + below + "(x * 0.125); }\n";
    }
    return text + "float4 main(float4 c : COLOR0) : COLOR0 { return f" + std::to_string(levels) + "(c.r); }\n";
}

// Structs S0 .. S(levels), each holding two of the one before, in a global the entry reads: the
// translator's optimizer takes time exponential in the levels.
inline std::string StructChain(int levels)
{
    std::string text = "struct S0 { float4 v; };\n";
    // Each level doubles the contents: S1 holds two float4 values, S2 four, and S24 holds 2^24 =
    // 16,777,216, all from 25 short lines.
    for (int i = 1; i <= levels; ++i)
        text += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " a; S" + std::to_string(i - 1) +
                " b; };\n";
    // One ".a" per level walks down to an S0; with two levels the entry reads `s.a.a.v`.
    return text + "static S" + std::to_string(levels) + " s;\nfloat4 main(float4 c : COLOR0) : COLOR0 { return c + s" +
           Repeated(".a", levels) + ".v; }\n";
}

// Every text but the slow ones (Slow() below).
inline std::vector<ShaderHostileText> Crashing()
{
    using shader_macro_cases::Fragment;
    using shader_macro_cases::Listing;
    using shader_macro_cases::Wrapping;
    std::vector<ShaderHostileText> all;
    for (const ShaderGlobalsCase& c : kShaderGlobalsCrashCases) {
        // A plain substring search, so "main" anywhere in a new text, even within a longer name or
        // a comment, counts as an entry point and none is appended.
        const bool entry = std::string(c.text).find("main") != std::string::npos;
        // A text without an entry point is listed twice, once completed for each stage. The line
        // break keeps the added entry off the text's last line.
        all.push_back({"global declared again", std::string(c.text) + (entry ? "" : std::string("\n") + kColour)});
        if (!entry)
            all.push_back({"global declared again (vertex)", std::string(c.text) + "\n" + kPassThrough, false});
    }
    // In each text a ')' arrives while '[' is still open, and the entry point that follows gives a
    // search for the missing ']' more text to run into.
    for (const char* text : {"void f(float [);", "void f(float x, float [);", "void f(float x[) {}",
                             "void f(out float x[) {}"})
        all.push_back({"array parameter left open", std::string(text) + "\n" + kColour});
    // Here the damage is in the entry point's own parameters, so nothing is appended.
    all.push_back({"entry parameter left open",
                   "float3 u_tint;\nfloat4 main(float4 colour : COLOR0, float3 uv[ce : COLOR0)\n{ return 0; }"});
    // The text also stops in the middle of an expression, with brackets still open at its very
    // end.
    all.push_back({"entry parameter cut off", "float3 u_tint;\nfloat4 main(float4 colour : COLOR0, float3 uv[ce : "
                                              "COLOR0\n{\n    return float4((1 - colour.rgb) * u_tint, lt"});
    // Expanding P gives `void f(float x[) {}`, one of the texts in the loop above, but reached
    // through a macro argument.
    all.push_back({"a bracket a macro writes", std::string("#define P(t) t\nvoid f(P(float x[)) {}\n") + kColour});
    // How the sizes come about: M0 adds 8 parentheses and each level applies the one below four
    // times, so M6 nests 8 * 4^6 = 32,768 deep and M7 131,072. Listing(5) expands to 10 * 10^5 =
    // 1,000,000 numbers, and seven nested D calls to 8^7 = 2,097,152. The N macros add one
    // parenthesis each time, so N4 yields few tokens but is 4^4 = 256 deep. Where A5 is used
    // before its definition, substr cuts off Listing's own list and keeps just its defines.
    const struct {
        const char* what;
        std::string text;
    } bombs[] = {
        {"the wrapping macros at six levels", Fragment(Wrapping(6), "M6(c)")},
        {"the wrapping macros at seven levels", Fragment(Wrapping(7), "M7(c)")},
        {"the wrapping macros defined last first", Fragment(Wrapping(7, true), "M7(c)")},
        {"wrapping within the token bound but too deep",
         Fragment("#define N0(x) (x)\n#define N1(x) N0(N0(N0(N0(x))))\n#define N2(x) N1(N1(N1(N1(x))))\n"
                  "#define N3(x) N2(N2(N2(N2(x))))\n#define N4(x) N3(N3(N3(N3(x))))\n",
                  "N4(c)")},
        {"a chain of object-like macros", Listing(5)},
        {"an object-like macro used before its definition",
         "static const float k[] = { A5 };\n" + Listing(5).substr(0, Listing(5).find("static"))},
        {"a parameter used eight times, nested in the text",
         "#define D(x) x, x, x, x, x, x, x, x\nstatic const float k[] = {\n    D(D(D(D(D(D(D(1.0))))))) };\n"},
        {"sizes past any count (their products overflowed)",
         "#define D(x) x, x, x, x, x, x, x, x\n#define E(x) "
         "D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(x))))))))))))))))))))\n"
         "#define F(x) E(E(E(E(x))))\nstatic const float k[] = {\n    F(F(F(1.0))) };\n"},
        {"prefix operators in a macro",
         Fragment("#define NEG(x) -(-(-(-(x))))\n#define NEG2(x) NEG(NEG(NEG(NEG(x))))\n",
                  "NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(c))))))))")},
        {"macros that only pass their argument on",
         Fragment("#define I(x) x\n#define I1(x) I(I(I(I(I(I(I(I(x))))))))\n#define I2(x) "
                  "I1(I1(I1(I1(I1(I1(I1(I1(x))))))))\n"
                  "#define I3(x) I2(I2(I2(I2(I2(I2(I2(I2(x))))))))\n",
                  "I3(c)")},
        {"a bomb in an #if",
         "#define M0(x) (x, x, x, x, x, x, x, x)\n#define M1(x) M0(M0(M0(M0(M0(M0(M0(x)))))))\n#if M1(M1(1))\n#endif\n"
         "float4 main() : COLOR0 { return 0; }\n"},
        {"a self-referencing macro", Fragment("#define M(x) M(x) + M(x)\n", "M(M(M(c)))")},
        {"macros referencing each other", Fragment("#define A B + B\n#define B A + A\n", "A")},
        {"a macro with parameters named without them", Fragment(Wrapping(7) + "#define CALL M7\n", "CALL(c)")},
        {"an argument that passes a macro on", Fragment(Wrapping(7) + "#define APPLY(f, x) f(x)\n", "APPLY(M7, c)")},
        {"token pasting", Fragment(Wrapping(7) + "#define PASTE(a, b) a##b\n", "PASTE(M, 7)(c)")},
        {"a body that leaves a bracket open", Fragment("#define OPEN (\n", "OPEN c, OPEN c, OPEN c))")},
        {"arguments never closed", Fragment("#define F(x) x\n", "F(c")},
        {"one name with and without parameters", Fragment("#define F(x) x\n#undef F\n#define F c\n", "F(c)")},
    };
    // These entries carry no stage of their own, so all of them are listed as fragment texts.
    for (const auto& c : bombs)
        all.push_back({std::string("macros: ") + c.what, c.text});
    // Adding a construct to kShaderNestingCases is enough to have it listed here at 5,000 levels.
    for (const ShaderNestingCase& c : kShaderNestingCases)
        all.push_back({std::string("5,000 nested ") + c.what, ShaderNestingText(c, 5000)});
    // Unlike the macro texts, these name their stage, because nameless parameters and globals are
    // tried in both. The large array is 16,383 elements with a trailing comma plus a last one
    // without, 16,384 in all, matching its declared size.
    const struct {
        const char* what;
        std::string text;
        bool fragment;
    } others[] = {
        {"a nameless global", std::string("in float;\n") + kColour, true},
        {"a nameless global (vertex)", std::string("in float;\n") + kPassThrough, false},
        {"a nameless entry parameter", "float4 main(float) : COLOR0 { return 1; }", true},
        {"a nameless vertex input", "float4 main(float4) : POSITION { return 0; }", false},
        {"a nameless entry uniform", "float4 main(uniform float) : COLOR0 { return 1; }", true},
        {"a case outside a switch", "float4 main() : COLOR0 { case 1: return 1; }", true},
        {"a case label that is not constant",
         "float4 main(float4 c : COLOR0) : COLOR0 { int i = (int)c.r; switch (i) { case i: return 1; } return 0; }", true},
        {"++ on a value in a return", "float4 main(float4 c : COLOR0) : COLOR0 { return ++(c + 1); }", true},
        {"++ on a value in a condition",
         "float4 main(float4 c : COLOR0) : COLOR0 { if (++(c.r * 2) > 1) return 1; return 0; }", true},
        {"++ on a value as an argument", "float4 main(float4 c : COLOR0) : COLOR0 { return abs(++(c * 2)); }", true},
        {"++ on a value as an index",
         "float4 main(float4 c : COLOR0) : COLOR0 { float a[2] = {1, 2}; return a[++(1 + 0)]; }", true},
        {"a conditional whose branches differ in size",
         "float4 main(float4 c : COLOR0) : COLOR0 { return c.r > 0.5 ? c.rgb : c.rg; }", true},
        {"a conditional choosing a texture",
         "Texture2D a; Texture2D b; SamplerState s;\n"
         "float4 main(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR0 { return (c.r > 0.5 ? a : b).Sample(s, uv); }",
         true},
        {"2,000 if statements", Ifs(2000), true},
        {"a 16K-element array initialiser",
         "static const float k[16384] = {" + Repeated("0.5, ", 16383) +
             "0.5};\nfloat4 main(float4 c : COLOR0) : COLOR0 { return c * k[(int)(c.r * 100)]; }\n",
         true},
    };
    for (const auto& c : others)
        all.push_back({c.what, c.text, c.fragment});
    return all;
}

// Texts that held the translator past 30 s, and past SIGTERM: inlining a fan-out of calls, 5,000 if
// statements, and a chain of 24 structs each holding two of the one before.
inline std::vector<ShaderHostileText> Slow()
{
    // A caller has to ask for these separately, as Crashing() leaves them out. It does hold the
    // same if statements at 2,000, so the count alone moves that text into this list.
    return {{"an 8-level fan-out of calls", FanOut(8)},
            {"5,000 if statements", Ifs(5000)},
            {"a chain of 24 doubling structs", StructChain(24)}};
}

}  // namespace shader_hostile_texts
