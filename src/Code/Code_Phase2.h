// Second compile phase: binds every identifier, number and string token to what the parser
// works with, once, at compile time: a constant with its value (numbers, strings, builtin and
// game constants, resource names), a function id (a name followed by "("), or a variable id.
#pragma once

#include <cstdint>
#include <vector>

#include "Code/Code_Phase1.h"
#include "Value/Code_Value.h"

enum CodeResolvedKind : int32_t {
    RESOLVED_ERROR = -1,
    RESOLVED_CONSTANT = 5,
    RESOLVED_FUNCTION = 6,
    RESOLVED_VARIABLE = 7,
    // Every other token keeps its token code as its kind.
};

struct CodeResolvedToken {
    int32_t kind = TOKEN_END;
    int32_t id = 0;                            // the function id (RESOLVED_FUNCTION) or variable id (RESOLVED_VARIABLE)
    ScriptValue value = ScriptValue::Real(0);  // RESOLVED_CONSTANT: the value, owned
    int32_t position = 0;

    CodeResolvedToken() = default;
    ~CodeResolvedToken() { ScriptValue::Free(&value); }
    CodeResolvedToken(const CodeResolvedToken&) = delete;
    CodeResolvedToken& operator=(const CodeResolvedToken&) = delete;
    CodeResolvedToken(CodeResolvedToken&& other) noexcept;
    CodeResolvedToken& operator=(CodeResolvedToken&&) = delete;
};

using CodeResolvedList = std::vector<CodeResolvedToken>;

// Clears the error flag and makes one resolved token per token, in order:
// - an identifier followed by "(" is a call: the function id of Code_Function_Find, or the
//   compile error "Unknown function or script: <name>" at the identifier;
// - any other identifier is a constant when Code_Constant_Resolve knows it (a resource gives its
//   index), else a variable with the id of Code_Variable_GetId (a new name gets a new id);
// - a number or a string is a constant of its value;
// - every other token keeps its code and position.
// Stops at the first compile error with false.
bool Code_ResolveTokens(const CCode* unit, const CodeTokenList& tokens, CodeResolvedList* resolved);
