// Brackets that close another kind of bracket, or are left open. The HLSL translator crashes the
// process on some of them (an array parameter whose '[' the parameter list's ')' closes:
// `void f(float x[) {}`, or that the text ends in); no such text is valid, so it is refused before
// the translator sees it, by the run-time's shader compile and by packgame alike.
#pragma once

#include <string>

// "" when every ')', ']' and '}' of `text` closes its own kind of bracket (or none is open) and none
// is left open; otherwise the reason, naming the line ("')' closes a '[' (line 3)", "'(' left open
// (line 2)", the first one left open). Comments, preprocessor lines and string literals are passed
// over.
std::string Graphics_ShaderBracketsFault(const char* text);
