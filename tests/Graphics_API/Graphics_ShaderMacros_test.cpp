// The macro check of shader texts: macros that expand past the token bound or nest past the nesting
// bound once expanded are refused with the reason and the line of the use, measured from the #define
// lines without expanding them (each case returns at once); ordinary macros pass.
#include "Graphics_API/Graphics_ShaderMacros.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics_API/Graphics_ShaderNesting.h"
#include "Graphics_API/ShaderMacroCases.h"

using shader_macro_cases::Fragment;
using shader_macro_cases::Listing;
using shader_macro_cases::Wrapping;

namespace {

// Puts `between` before each piece but the first, so no separator leads or trails; a count of zero
// or less gives an empty string.
std::string Joined(const std::string& piece, int times, const std::string& between = "")
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += (i > 0 ? between : "") + piece;
    return out;
}

// The two bounds are told apart by their wording. Each case appends the line of the use, and the
// comparison is on the whole string, so a change to the bound's figure or the phrasing in the
// checks has to be made here as well.
const std::string kTooMany = "macros expand to more than 250000 tokens";
// The ending "once macros are expanded" is what separates this from the fault for brackets nested
// in the text as written.
const std::string kTooDeep = "nested deeper than 256 levels once macros are expanded";

}  // namespace

TEST(GraphicsShaderMacros, MacroBombsAreRefusedWithTheReasonAndTheLineOfTheUse)
{
    // Depth is refused separately from size. N0 to N4 multiply the brackets by four a level, 1, 4,
    // 16, 64, 256, which is only about 500 tokens; 256 is the bound itself, so a level around the
    // use has to count too. Eight nested NEG2 give 128 brackets and 128 minus signs, so the prefix
    // operators must count as levels. I3 nests 512 uses that expand to a bare c, and is still too
    // deep. Constructs whose expansion is not measured, such as pasting or a macro passed as an
    // argument, are refused by name.
    const struct {
        const char* what;
        std::string text;
        std::string fault;
    } cases[] = {
        {"the wrapping macros at six levels", Fragment(Wrapping(6), "M6(c)"), kTooDeep + " (line 9)"},
        {"the wrapping macros at seven levels", Fragment(Wrapping(7), "M7(c)"), kTooDeep + " (line 10)"},
        {"the wrapping macros defined last first", Fragment(Wrapping(7, true), "M7(c)"), kTooDeep + " (line 10)"},
        {"wrapping within the token bound but too deep",
         Fragment("#define N0(x) (x)\n#define N1(x) N0(N0(N0(N0(x))))\n#define N2(x) N1(N1(N1(N1(x))))\n"
                  "#define N3(x) N2(N2(N2(N2(x))))\n#define N4(x) N3(N3(N3(N3(x))))\n",
                  "N4(c)"),
         kTooDeep + " (line 7)"},
        {"a chain of object-like macros", Listing(5), kTooMany + " (line 8)"},
        {"an object-like macro used before its definition",
         "static const float k[] = { A5 };\n" + Listing(5).substr(0, Listing(5).find("static")),
         kTooMany + " (line 1)"},
        {"a parameter used eight times, nested in the text",
         "#define D(x) x, x, x, x, x, x, x, x\nstatic const float k[] = {\n    D(D(D(D(D(D(D(1.0))))))) };\n",
         kTooMany + " (line 3)"},
        {"sizes past any count (their products overflowed)",
         "#define D(x) x, x, x, x, x, x, x, x\n#define E(x) "
         "D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(x))))))))))))))))))))\n"
         "#define F(x) E(E(E(E(x))))\nstatic const float k[] = {\n    F(F(F(1.0))) };\n",
         kTooMany + " (line 5)"},
        {"prefix operators in a macro",
         Fragment("#define NEG(x) -(-(-(-(x))))\n#define NEG2(x) NEG(NEG(NEG(NEG(x))))\n",
                  "NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(NEG2(c))))))))"),
         kTooDeep + " (line 4)"},
        {"macros that only pass their argument on",
         Fragment("#define I(x) x\n#define I1(x) I(I(I(I(I(I(I(I(x))))))))\n#define I2(x) "
                  "I1(I1(I1(I1(I1(I1(I1(I1(x))))))))\n"
                  "#define I3(x) I2(I2(I2(I2(I2(I2(I2(I2(x))))))))\n",
                  "I3(c)"),
         kTooDeep + " (line 6)"},
        {"a bomb in an #if",
         "#define M0(x) (x, x, x, x, x, x, x, x)\n#define M1(x) M0(M0(M0(M0(M0(M0(M0(x)))))))\n#if M1(M1(1))\n#endif\n"
         "float4 main() : COLOR0 { return 0; }\n",
         kTooMany + " (line 3)"},
        {"a self-referencing macro", Fragment("#define M(x) M(x) + M(x)\n", "M(M(M(c)))"),
         "macro 'M' uses itself (line 3)"},
        {"macros referencing each other", Fragment("#define A B + B\n#define B A + A\n", "A"),
         "macro 'A' uses itself (line 4)"},
        {"a macro with parameters named without them", Fragment(Wrapping(7) + "#define CALL M7\n", "CALL(c)"),
         "macro 'M7' is named without its arguments (line 11)"},
        {"an argument that passes a macro on", Fragment(Wrapping(7) + "#define APPLY(f, x) f(x)\n", "APPLY(M7, c)"),
         "macro 'M7' is named without its arguments (line 11)"},
        {"token pasting", Fragment(Wrapping(7) + "#define PASTE(a, b) a##b\n", "PASTE(M, 7)(c)"),
         "macro 'PASTE' pastes tokens (##) (line 11)"},
        {"a body that leaves a bracket open", Fragment("#define OPEN (\n", "OPEN c, OPEN c, OPEN c))"),
         "macro 'OPEN' leaves a bracket open (line 3)"},
        {"arguments never closed", Fragment("#define F(x) x\n", "F(c"),
         "the arguments of macro 'F' are not closed (line 3)"},
        {"one name with and without parameters", Fragment("#define F(x) x\n#undef F\n#define F c\n", "F(c)"),
         "macro 'F' is defined both with and without parameters (line 5)"},
    };
    for (const auto& c : cases) {
        // The expectations below are shared by the whole table, so a failure would not tell which
        // row it came from without this label.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Graphics_ShaderMacroFault(c.text.c_str()), c.fault);
        // The combined check must hand on the macro fault unchanged, with the same wording and
        // line, when the text as written has no nesting fault of its own.
        EXPECT_EQ(Graphics_ShaderTextFault(c.text.c_str()), c.fault);
        // As written, none of them nests past the bound: the nesting check alone let them through.
        EXPECT_EQ(Graphics_ShaderNestingFault(c.text.c_str()), "");
    }
}

// Guards against refusing too much. Nine wrapping levels pass while unused, though seven are
// refused once used, so a definition costs nothing by itself. BLUR is defined in both branches of
// an #if with the same parameters, which is not the clash of a name defined with and without them.
// FIRST takes more arguments than it names, and a body continued over several lines still closes
// its brackets.
TEST(GraphicsShaderMacros, OrdinaryMacrosPass)
{
    // Each line uses three macros and expands to about 40 tokens, so 400 lines come to roughly
    // 16,000, far below the bound even if the uses are added up over the whole text.
    const std::string many = Joined("    c.rgb = MUL(c.rgb, TINT) + LUMA(c.rgb) * 0.1;\n", 400);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"constants and helpers",
         "#define PI 3.14159\n#define TWO_PI (2.0 * PI)\n#define SQUARE(x) ((x) * (x))\n#define LERP(a, b, t) ((a) + "
         "((b) - (a)) * (t))\n"
         "float4 main(float4 c : COLOR0) : COLOR0 { return LERP(c, SQUARE(c), sin(TWO_PI * c.r)); }\n"},
        {"many uses in one function",
         "#define MUL(a, b) ((a) * (b))\n#define TINT float3(0.9, 0.8, 0.7)\n"
         "#define LUMA(c) dot(c, float3(0.299, 0.587, 0.114))\nfloat4 main(float4 c : COLOR0) : COLOR0 {\n" +
             many + "    return c;\n}\n"},
        {"macros over several levels",
         "#define SAT(x) saturate(x)\n#define GAMMA(x) pow(SAT(x), 2.2)\n#define DEGAMMA(x) pow(SAT(x), 1.0 / 2.2)\n"
         "#define ROUNDTRIP(x) DEGAMMA(GAMMA(x))\n"
         "float4 main(float4 c : COLOR0) : COLOR0 { return ROUNDTRIP(ROUNDTRIP(c)); }\n"},
        {"conditions and variadic macros",
         "#define QUALITY 2\n#define FIRST(a, ...) a\n#if defined(QUALITY) && QUALITY > 1 || defined QUALITY\n"
         "#define BLUR(s, uv) (tex2D(s, uv) + tex2D(s, uv + 0.01)) * 0.5\n#else\n#define BLUR(s, uv) tex2D(s, "
         "uv)\n#endif\n"
         "sampler2D s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 { return FIRST(BLUR(s, uv), 1, 2); }\n"},
        {"macros in comments and strings", "// #define F(x) x\n/* F */ float4 main() : COLOR0 { return 0; }\n"},
        {"a macro with a continued body", "#define SHADE(c) \\\n    (c * 0.5 + \\\n     0.25)\nfloat4 main(float4 c : "
                                          "COLOR0) : COLOR0 { return SHADE(c); }\n"},
        {"a macro unused", Wrapping(9) + "float4 main() : COLOR0 { return 0; }\n"},
        {"the wrapping macros at two levels", Fragment(Wrapping(2), "M2(c)")},
        {"a chain of object-like macros, shorter", Listing(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Graphics_ShaderMacroFault(c.text.c_str()), "");
        EXPECT_EQ(Graphics_ShaderTextFault(c.text.c_str()), "");
    }
    // A null text has no fault, the same answer as for a text that passes.
    EXPECT_EQ(Graphics_ShaderMacroFault(nullptr), "");
}

// The text's own nesting is told first, as the nesting check tells it.
TEST(GraphicsShaderMacros, TheNestingAsWrittenComesFirst)
{
    // The 300 brackets are in the text itself and the wrapping macros are defined but not used.
    // They would also be too deep after expansion, so both checks have grounds to refuse this
    // text.
    const std::string deep = Fragment(Wrapping(7), std::string(300, '(') + "c" + std::string(300, ')'));
    EXPECT_EQ(Graphics_ShaderTextFault(deep.c_str()), "nested deeper than 256 levels (line 10)");
}
