// The #define lines of a shader text, gathered for the macro measure (Graphics_ShaderMacros.h), and
// the #if lines, whose expressions the preprocessor expands too.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct ShaderMacroDefinition {
    bool function = false;            // written with a parameter list
    std::vector<std::string> params;  // "..." is __VA_ARGS__
    const char* body = nullptr;       // to the end of the line, continuations and all
    const char* bodyEnd = nullptr;
};

// All definitions of one name.
struct ShaderMacro {
    std::string name;
    std::vector<ShaderMacroDefinition> definitions;
};

// A piece of a directive line that is expanded: an #if's or #elif's condition.
struct ShaderMacroCondition {
    const char* start = nullptr;
    const char* end = nullptr;
    int32_t line = 0;
};

struct ShaderMacroTable {
    std::vector<ShaderMacro> macros;
    std::unordered_map<std::string, size_t> index;  // name -> macros
    std::vector<ShaderMacroCondition> conditions;
};

// The directives of [text, end): comments and strings are passed over, a line goes on past a
// backslash before its end.
ShaderMacroTable Graphics_ShaderMacroTable(const char* text, const char* end);

// Past blanks and comments (lines too) from `at`, not beyond `end`.
const char* Graphics_ShaderSkipBlank(const char* at, const char* end);
