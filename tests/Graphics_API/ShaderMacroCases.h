// Shader texts whose macros expand past the bounds (in tokens or in nesting): measured by the macro
// check and handed to the translator, which must never see them.
#pragma once

#include <string>

namespace shader_macro_cases {

// `levels` macros M1, M2, ..., each wrapping the one before four times over its argument; M0 wraps
// its argument in `wrap` parentheses. With eight, at six levels glslang's preprocessor took seconds
// and gigabytes, at seven it ran out of memory.
inline std::string Wrapping(int levels, bool lastFirst = false, int wrap = 8)
{
    std::string defines[16];
    defines[0] = "#define M0(x) " + std::string(static_cast<size_t>(wrap), '(') + "x" +
                 std::string(static_cast<size_t>(wrap), ')') + "\n";
    for (int i = 1; i <= levels; ++i) {
        const std::string inner = "M" + std::to_string(i - 1);
        defines[i] =
            "#define M" + std::to_string(i) + "(x) " + inner + "(" + inner + "(" + inner + "(" + inner + "(x))))\n";
    }
    std::string text;
    for (int i = 0; i <= levels; ++i)
        text += defines[lastFirst ? levels - i : i];
    return text;
}

// A fragment whose body uses `use` on the line after `defines`.
inline std::string Fragment(const std::string& defines, const std::string& use)
{
    return defines + "float4 main(float4 c : COLOR0) : COLOR0 {\n    return " + use + ";\n}\n";
}

// `levels` object-like macros, each the one before ten times over, separated by commas (no nesting),
// and a list that uses the last on the line after them.
inline std::string Listing(int levels)
{
    std::string text = "#define A0 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0\n";
    for (int i = 1; i <= levels; ++i) {
        const std::string inner = "A" + std::to_string(i - 1);
        text += "#define A" + std::to_string(i) + " " + inner;
        for (int j = 1; j < 10; ++j)
            text += ", " + inner;
        text += "\n";
    }
    return text + "static const float k[] = {\n    A" + std::to_string(levels) +
           " };\nfloat4 main() : COLOR0 { return k[0]; }\n";
}

}  // namespace shader_macro_cases
