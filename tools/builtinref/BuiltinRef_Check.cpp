/*
 * Pairs a family's registered builtins with the documentation rows written for them and collects,
 * as text, whatever does not fit. BuiltinRef_Match looks up each row by name, compares argument
 * counts, has the script compiler try the example, then records the row in the family; a last pass
 * over the builtins finds those left without one. The family keeps pointers into the caller's
 * rows, so that vector must outlive them and not be resized.
 */
#include "builtinref/BuiltinRef_Check.h"

#include <map>

#include "Code/Code_Compiler.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"

namespace {

std::string Where(const BuiltinDocRow& row)
{
    return row.file + ":" + std::to_string(row.line) + ": ";
}

std::string CountText(int32_t count)
{
    return count < 0 ? "any number of arguments" : std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// The registered count against the row's: a fixed count is met exactly. A builtin registered for
// any number of arguments checks them itself, so its row may list the counts it accepts.
bool CountsAgree(int32_t registered, const BuiltinDocRow& row)
{
    // Both bounds must equal a fixed count, so a row with an optional argument never meets one:
    // f(x, [y]) spans 1 to 2 and disagrees with a registered 2.
    return registered < 0 || (BuiltinRef_MinArgs(row) == registered && BuiltinRef_MaxArgs(row) == registered);
}

}  // namespace

bool BuiltinRef_ExampleCompiles(const std::string& code, std::string* error)
{
    CCode unit(code.c_str(), false);
    unit.SetName("example");
    if (Code_CompileTree(&unit))
        return true;
    // The compiler's message spans lines (the code, then the position): one line here.
    std::string text = Error_GetLastText();
    std::string flat;
    // Runs of spaces, tabs and line breaks shrink to one space, and leading ones vanish, since a
    // space is added only after a non-space: "a\n\tb" becomes "a b".
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!flat.empty() && flat.back() != ' ')
                flat += ' ';
        } else if (c != ' ' || (!flat.empty() && flat.back() != ' ')) {
            flat += c;
        }
    }
    while (!flat.empty() && flat.back() == ' ')
        flat.pop_back();
    *error = flat;
    return false;
}

void BuiltinRef_Match(BuiltinRefFamily* family, const std::vector<BuiltinDocRow>& rows, bool complete,
                      std::vector<std::string>* faults, std::vector<std::string>* missing)
{
    std::map<std::string, size_t> index;
    // emplace keeps the first index of a repeated name, so a second registration of it gets no row
    // and is listed in missing.
    for (size_t i = 0; i < family->builtins.size(); ++i)
        index.emplace(family->builtins[i].name, i);
    family->rows.assign(family->builtins.size(), nullptr);
    for (const BuiltinDocRow& row : rows) {
        const auto found = index.find(row.name);
        if (found == index.end()) {
            faults->push_back(Where(row) + row.name + " is no builtin of the " + family->name + " family");
            continue;
        }
        const BuiltinRefEntry& entry = family->builtins[found->second];
        if (family->rows[found->second] != nullptr) {
            const BuiltinDocRow& first = *family->rows[found->second];
            faults->push_back(Where(row) + row.name + " has a row already (" + first.file + ":" +
                              std::to_string(first.line) + ")");
            continue;
        }
        if (!CountsAgree(entry.argCount, row))
            faults->push_back(Where(row) + row.name + " takes " + CountText(entry.argCount) + ", but its row lists " +
                              BuiltinRef_Signature(row));
        std::string code;
        for (const std::string& line : row.examples)
            code += line + "\n";
        std::string error;
        if (!BuiltinRef_ExampleCompiles(code, &error))
            faults->push_back(Where(row) + row.name + ": the example does not compile: " + error);
        // A row with a wrong count or a failing example is still paired, so its builtin is not
        // reported as missing too.
        family->rows[found->second] = &row;
    }
    for (size_t i = 0; i < family->builtins.size(); ++i) {
        if (family->rows[i] != nullptr)
            continue;
        missing->push_back(family->builtins[i].name);
        if (complete)
            faults->push_back(family->name + ": " + family->builtins[i].name + " has no documentation row");
    }
}
