// How deeply a shader text nests. The HLSL translator reads a nested expression or statement by
// calling itself again, a dozen stack frames a level: a text of a few kilobytes nested thousands of
// levels deep overflows the stack. Texts past the bound are refused before the translator sees
// them, by the run-time's shader compile and by packgame alike.
#pragma once

#include <cstdint>
#include <string>

// The deepest nesting a shader text may hold (real shaders stay within a few dozen levels).
constexpr int32_t kShaderMaxNesting = 256;

// The nesting of `text`: each open bracket ((, [, {) is a level, and so is each construct the
// grammar reads by recursing into what follows it (a prefix operator, an assignment, a '?', a cast or
// the ')' of an if, for or while before its statement, an else, a do), up to the ',' or ';' that
// ends it or the bracket that closes around it. Comments, preprocessor lines and string literals
// are passed over; the text is read as written (its macros' expansion is measured by
// Graphics_ShaderMacros.h).
int32_t Graphics_ShaderNesting(const char* text);

// "" when `text` nests at most kShaderMaxNesting levels; otherwise the reason, naming the line where
// the bound is passed ("nested deeper than 256 levels (line 3)").
std::string Graphics_ShaderNestingFault(const char* text);

// Brackets that close another kind of bracket, or are left open: the translator crashes the process
// on some of them (an array parameter whose '[' the parameter list's ')' closes: `void f(float x[)
// {}`, or that the text ends in), and no such text is valid, so it is refused too. "" when every
// ')', ']' and '}' closes its own kind (or none is open) and none is left open; otherwise the
// reason ("')' closes a '[' (line 3)", "'(' left open (line 2)", the first one left open).
std::string Graphics_ShaderBracketsFault(const char* text);
