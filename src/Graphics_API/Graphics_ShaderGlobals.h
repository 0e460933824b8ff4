// The names a shader text declares at global scope. The HLSL translator crashes the process on a
// global variable declared with a name already taken at global scope by a variable of another type
// or by a type (struct or typedef). HLSL compilers refuse any such redefinition anyway, so a text
// that declares a global variable's name a second time, or gives a variable a type's name, is
// refused before the translator sees it, by the run-time's shader compile and by packgame alike.
#pragma once

#include <string>

// "" when no global variable of `text` shares its name with another global variable or type;
// otherwise the reason, naming the line of the second declaration ("global 'S' declared again
// (line 3)"). Global variables are the declarators at the top level and in cbuffer and tbuffer
// blocks; types are struct tags and typedef names. Comments, preprocessor lines and string
// literals are passed over, and so are function bodies, parameters and struct members.
std::string Graphics_ShaderGlobalsFault(const char* text);
