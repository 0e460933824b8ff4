// One source program run on every execution path (the machine with its statements fused, the
// machine through its handlers, the tree interpreter), each in a fresh world, and what parts
// them: the self and global variables the run leaves (arrays element by element), what
// path_print printed, and the error. Each path words its errors its own way, so errors are
// compared by kind. Used by the differential tests and by the differential fuzz target.
#pragma once

#include <string>
#include <vector>

#include "Code/CodePathSupport.h"
#include "Function/Function_DataInterface.h"

struct CodeTierOutcome {
    std::string error;  // the kind of the error, "" when none
    std::string errorText;
    std::string variables;
    std::string output;
};

// The kind of an error text, whichever path worded it.
inline std::string CodeTierErrorKind(const std::string& text)
{
    if (text.empty())
        return "";
    const auto has = [&](const char* part) { return text.find(part) != std::string::npos; };
    if (has("scripts: ") || has("fails its check"))
        return text;  // a fault of the harness or of the generator: never the same on another path
    if (has("zero") || has("by 0"))
        return "division by zero";
    // An index below 0 or past 31999: the tree interpreter's words, then the machine's check
    // word's.
    if (has("Negative array index") || has("Array index must be +'ve"))
        return "negative array index";
    if (has("Array index >= 32000") || has("Array index must be < 32000"))
        return "array index past 31999";
    // The tree interpreter names a failed element read "Unknown variable", adding the index's
    // words only for an index other than 0 (an element 0 past its row's end).
    if (has("ndex") || has("bounds") || has("out of range") || has("Unknown variable"))
        return "array index";
    if (has("nested too deeply") || has("overflow"))
        return "too deep";
    if (has("too long"))
        return "text too long";
    return "error";
}

// A value as text; an array row by row.
inline std::string CodeTierValueText(const ScriptValue& value)
{
    if (value.Kind() != VALUE_ARRAY || value.array == nullptr)
        return CodeValueText(value);
    std::string text = "[";
    for (int32_t row = 0; row < value.array->rowCount; ++row) {
        const ScriptArrayRow& items = value.array->rows[row];
        text += row == 0 ? "" : " | ";
        for (int32_t k = 0; k < items.length; ++k)
            text += (k == 0 ? "" : ", ") + CodeValueText(items.values[k]);
    }
    return text + "]";
}

// Runs the program as self after installing the scripts. The maths and text builtins are there
// to call (registered again when another test emptied the table).
inline CodeTierOutcome CodeTier_Run(CodePath path, const std::string& source,
                                    const std::vector<CodePathScript>& scripts)
{
    int32_t found = -1;
    if (!Code_Function_Find("string_repeat", &found))
        InitMathFunctions();
    CodeTierOutcome outcome;
    CodePathRunner runner(path);
    std::string failure;
    if (!runner.InstallScripts(scripts, &failure)) {
        outcome.error = outcome.errorText = "scripts: " + failure;
        return outcome;
    }
    const std::string ran = runner.Run(source);
    outcome.errorText = ran.empty() ? "" : ran.substr(7);
    outcome.error = CodeTierErrorKind(outcome.errorText);
    for (int32_t k = 0; k < Code_Variable_Count(); ++k) {
        const int32_t id = USER_VARIABLE_FIRST_ID + k;
        const std::string name = Code_Variable_GetUserName(id);
        ScriptValue value = ScriptValue::Real(0);
        if (runner.Self().variables.Exists(id) && runner.Self().variables.GetVar(id, -1, &value))
            outcome.variables += name + "=" + CodeTierValueText(value) + " ";
        ScriptValue::Free(&value);
        value = ScriptValue::Real(0);
        if (Variable_Globals()->Exists(id) && Variable_GetGlobal(id, -1, &value))
            outcome.variables += "global." + name + "=" + CodeTierValueText(value) + " ";
        ScriptValue::Free(&value);
    }
    outcome.output = CodePathOutput();
    return outcome;
}

// "" when every path leaves the same; otherwise what each path left, a few lines a path.
inline std::string CodeTier_Differences(const std::string& source, const std::vector<CodePathScript>& scripts)
{
    const CodePath paths[] = {CodePath::Bytecode, CodePath::Handlers, CodePath::Tree};
    constexpr int kPaths = sizeof(paths) / sizeof(paths[0]);
    CodeTierOutcome outcomes[kPaths];
    for (int k = 0; k < kPaths; ++k)
        outcomes[k] = CodeTier_Run(paths[k], source, scripts);
    bool same = true;
    for (int k = 1; k < kPaths; ++k) {
        same = same && outcomes[k].error == outcomes[0].error && outcomes[k].variables == outcomes[0].variables &&
               outcomes[k].output == outcomes[0].output;
    }
    if (same)
        return "";
    std::string report;
    for (int k = 0; k < kPaths; ++k) {
        report += std::string(CodePathName(paths[k])) + ": error \"" + outcomes[k].errorText + "\"\n  variables " +
                  outcomes[k].variables + "\n  output " + outcomes[k].output + "\n";
    }
    return report;
}
