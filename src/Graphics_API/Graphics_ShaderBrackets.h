// Brackets that close another kind of bracket. The HLSL translator crashes the process on some of
// them (an array parameter whose '[' the parameter list's ')' closes: `void f(float x[) {}`); no
// such text is valid, so it is refused before the translator sees it, by the run-time's shader
// compile and by packgame alike.
#pragma once

#include <string>

// "" when every ')', ']' and '}' of `text` closes its own kind of bracket (or none is open);
// otherwise the reason, naming the line ("')' closes a '[' (line 3)"). Comments, preprocessor lines
// and string literals are passed over.
std::string Graphics_ShaderBracketsFault(const char* text);
