// Macros in a shader text. The translator's preprocessor expands them before the text is read, so a
// few hundred bytes of macros that use each other (each wrapping its argument in the one before)
// expand to millions of tokens, taking seconds and gigabytes or more, and to thousands of nested
// brackets that the nesting bound never sees in the text itself. Both are measured here from the
// #define lines, without expanding anything, and a text past either bound is refused before the
// translator sees it, by the run-time's shader compile and by packgame alike.
#pragma once

#include <cstdint>
#include <string>

// The most tokens the preprocessor may make of a text's macros: each expansion, and each argument
// once more for every macro call it passes through (expanded on its own first, and kept while the
// calls around it are). Real shaders come to a few thousand; glslang keeps a few hundred bytes a
// token, so the bound keeps its memory below a hundred megabytes.
constexpr int64_t kShaderMaxExpansion = 250000;

// "" when the text's macros expand within kShaderMaxExpansion tokens and kShaderMaxNesting levels;
// otherwise the reason, naming the line of the use. Measured at the worst: every #define counts
// (whatever #if chose, and from the start of the text), a macro defined twice counts as the larger,
// each use of a parameter as the largest argument. Macros the measure cannot follow are refused: a
// macro that uses itself (also through others), a body or argument that leaves a bracket open, a
// macro with parameters named without its arguments, token pasting (##).
std::string Graphics_ShaderMacroFault(const char* text);

// Every check a shader text passes before the translator reads it: its nesting as written, its
// macros, its brackets, then its global names (the run-time's compile and packgame call this one).
std::string Graphics_ShaderTextFault(const char* text);
