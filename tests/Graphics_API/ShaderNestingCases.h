// Fragment texts that nest one construct the HLSL translator recurses on, `levels` times over, on
// the text's second line: measured by the nesting check and fed to the real translator.
#pragma once

#include <cstdint>
#include <string>

struct ShaderNestingCase {
    const char* what;
    const char* lead;  // once, before the levels
    const char* open;  // once a level, before the core
    const char* core;
    const char* close;  // once a level, after the core
};

inline constexpr ShaderNestingCase kShaderNestingCases[] = {
    {"parentheses", "x = ", "(", "x", ")"},
    {"indices", "x = ", "a[", "0", "]"},
    {"calls", "x = ", "abs(", "x", ")"},
    {"blocks", "", "{", "x = 1;", "}"},
    {"logical nots", "x = ", "!", "x", ""},
    {"negations", "x = ", "- ", "x", ""},
    {"casts", "x = ", "(float)", "x", ""},
    {"conditionals", "x = ", "x > 0 ? 1 : ", "0", ""},
    {"assignments", "", "x = ", "1", ""},
    {"sums", "x = ", "x + ", "1", ""},
    {"members", "x = ", "", "c", ".rgba"},
    {"ifs", "", "if (x > 0) ", "x = 1", ""},
    {"else-ifs", "", "if (x > 0) x = 1; else ", "x = 2", ""},
    {"dos", "", "do ", "x = 1;", " while (x > 5);"},
};

inline std::string ShaderNestingText(const ShaderNestingCase& c, int32_t levels)
{
    std::string text = "float4 main(float4 c : COLOR0) : COLOR0\n{ float x = c.r; int a[2] = {0, 1}; ";
    text += c.lead;
    for (int32_t i = 0; i < levels; ++i)
        text += c.open;
    text += c.core;
    for (int32_t i = 0; i < levels; ++i)
        text += c.close;
    text += ";\n    return c;\n}\n";
    return text;
}
