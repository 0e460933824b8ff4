// The documentation rows of the builtin functions (src/Function/Docs/<Family>.txt): what each
// builtin takes, answers and does, with an example. See src/Function/Docs/README.md for the form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuiltinDocArg {
    std::string name;
    std::string kind;
    bool optional = false;  // written in brackets: may be left out
    bool repeated = false;  // followed by "...": any number more
};

struct BuiltinDocRow {
    std::string name;
    std::vector<BuiltinDocArg> args;
    std::string result;
    std::string text;                   // the description, its lines joined by spaces
    std::vector<std::string> examples;  // one line of game code each
    std::string file;
    int32_t line = 0;  // of the "= " line
};

// The row of a builtin variable: "~ name", then what it holds and in which unit, in a few lines
// (no example).
struct BuiltinVarRow {
    std::string name;
    std::string text;
    std::string file;
    int32_t line = 0;
};

// Appends the rows of one file's text to rows, and its variable rows to variables; a malformed row
// is not added, and a message naming file:line is appended to errors instead.
void BuiltinRef_ParseRows(const std::string& text, const std::string& file, std::vector<BuiltinDocRow>* rows,
                          std::vector<std::string>* errors, std::vector<BuiltinVarRow>* variables = nullptr);

// The fewest and the most arguments a row allows (-1: no upper bound).
int32_t BuiltinRef_MinArgs(const BuiltinDocRow& row);
int32_t BuiltinRef_MaxArgs(const BuiltinDocRow& row);

// "name(x, y, [z], values...)": the call as the pages show it.
std::string BuiltinRef_Signature(const BuiltinDocRow& row);
