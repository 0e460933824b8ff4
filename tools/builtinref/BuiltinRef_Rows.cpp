/*
 * Turns the text of a documentation file into rows, line by line, and derives argument counts and
 * a signature from a finished row. BuiltinRef_ParseRows keeps at most one row open: a line
 * starting with "= " or "~ " closes it and opens the next, and the lines between add description
 * or example text. Function heads go through ParseHead, which hands each argument to ParseArg;
 * both return a fault text that is empty on success. A row reaches the caller's vectors only if it
 * closes without a fault.
 */
#include "builtinref/BuiltinRef_Rows.h"

#include <cctype>
#include <sstream>

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsName(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    for (const char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// One argument: "name: kind", "[name: kind]" or "name...: kind". Empty on success, else the fault.
std::string ParseArg(std::string text, BuiltinDocArg* arg)
{
    text = Trim(text);
    // The brackets come off before the name is examined, so "[v...: real]" ends up both optional
    // and repeated, with name v and kind real.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        arg->optional = true;
        text = Trim(text.substr(1, text.size() - 2));
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return "argument '" + text + "' has no ': kind'";
    std::string name = Trim(text.substr(0, colon));
    arg->kind = Trim(text.substr(colon + 1));
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0) {
        arg->repeated = true;
        name = Trim(name.substr(0, name.size() - 3));
    }
    if (!IsName(name))
        return "argument name '" + name + "' is not a name";
    if (arg->kind.empty())
        return "argument '" + name + "' has no kind";
    arg->name = name;
    return "";
}

// "= name(args) -> result". Empty on success, else the fault.
std::string ParseHead(const std::string& head, BuiltinDocRow* row)
{
    // The last ')' and the last "->" count, and the arrow must follow the parenthesis, so a result
    // containing ')' is refused.
    const size_t open = head.find('(');
    const size_t close = head.rfind(')');
    const size_t arrow = head.rfind("->");
    if (open == std::string::npos || close == std::string::npos || arrow == std::string::npos || close < open ||
        arrow < close)
        return "a row starts with '= name(arguments) -> result'";
    row->name = Trim(head.substr(0, open));
    if (!IsName(row->name))
        return "'" + row->name + "' is not a builtin name";
    row->result = Trim(head.substr(arrow + 2));
    if (row->result.empty())
        return row->name + ": no result kind after '->'";
    const std::string list = Trim(head.substr(open + 1, close - open - 1));
    if (list.empty())
        return "";
    std::string part;
    std::istringstream parts(list);
    while (std::getline(parts, part, ',')) {
        BuiltinDocArg arg;
        const std::string fault = ParseArg(part, &arg);
        if (!fault.empty())
            return row->name + ": " + fault;
        // Looking at the previous argument is enough, as each was checked when added: "[x: real],
        // y: real" is refused at y. BuiltinRef_MaxArgs relies on this when it looks for a repeated
        // argument only at the end.
        if (!row->args.empty() && (row->args.back().repeated || (row->args.back().optional && !arg.optional)))
            return row->name + ": only optional arguments may follow an optional one, and none a repeated one";
        row->args.push_back(arg);
    }
    return "";
}

}  // namespace

void BuiltinRef_ParseRows(const std::string& text, const std::string& file, std::vector<BuiltinDocRow>* rows,
                          std::vector<std::string>* errors, std::vector<BuiltinVarRow>* variables)
{
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    BuiltinDocRow row;
    BuiltinVarRow variable;
    bool open = false;  // a row is being read
    bool good = false;  // and its head was well formed
    bool isVariable = false;  // the row is a variable's
    auto fault = [&](int32_t at, const std::string& message) {
        errors->push_back(file + ":" + std::to_string(at) + ": " + message);
    };
    // Closes the open row, if any. One already marked bad is dropped without a further message,
    // its fault having been reported where it was found.
    auto finish = [&]() {
        if (open && good && isVariable) {
            if (variable.text.empty())
                fault(variable.line, variable.name + " has no description");
            else
                variables->push_back(variable);
        } else if (open && good) {
            if (row.text.empty())
                errors->push_back(file + ":" + std::to_string(row.line) + ": " + row.name + " has no description");
            else if (row.examples.empty())
                errors->push_back(file + ":" + std::to_string(row.line) + ": " + row.name + " has no example");
            else
                rows->push_back(row);
        }
        open = good = isVariable = false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Examples are cut from the untrimmed line, so the carriage return of a CRLF file would
        // end up in them.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        // The line is already counted, so skipped lines do not shift the numbers in later
        // messages.
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        if (line.compare(0, 2, "= ") == 0) {
            finish();
            row = BuiltinDocRow{};
            row.file = file;
            row.line = number;
            open = true;
            const std::string fault = ParseHead(line.substr(2), &row);
            // A row with a bad head stays open, so the lines under it are absorbed instead of
            // being reported as text outside a row.
            good = fault.empty();
            if (!good)
                errors->push_back(file + ":" + std::to_string(number) + ": " + fault);
        } else if (line.compare(0, 2, "~ ") == 0) {
            finish();
            variable = BuiltinVarRow{Trim(line.substr(2)), "", file, number};
            open = isVariable = true;
            // Without a variables vector the row is never good, which keeps finish from writing
            // through the null pointer.
            good = variables != nullptr && IsName(variable.name);
            if (variables == nullptr)
                fault(number, "a variable row is not read here");
            else if (!good)
                fault(number, "'" + variable.name + "' is not a variable name");
        } else if (!open) {
            fault(number, "text outside a row (a row starts with '= ', a variable's with '~ ')");
        } else if (isVariable && (line.compare(0, 2, "| ") == 0 || trimmed == "|")) {
            fault(number, variable.name + ": a variable row takes no example");
            good = false;
        } else if (isVariable) {
            // This case must come before the row cases below: row still holds the previous
            // function's examples, and the line would be taken for a description after them.
            variable.text += (variable.text.empty() ? "" : " ") + trimmed;
        } else if (line.compare(0, 2, "| ") == 0 || trimmed == "|") {
            // A bare bar gives an empty example line; indentation after "| " is kept.
            row.examples.push_back(line.size() > 2 ? line.substr(2) : "");
        } else if (!row.examples.empty()) {
            errors->push_back(file + ":" + std::to_string(number) + ": " + row.name +
                              ": description after the example");
            good = false;
        } else {
            row.text += (row.text.empty() ? "" : " ") + trimmed;
        }
    }
    // The last row has no following head to close it.
    finish();
}

int32_t BuiltinRef_MinArgs(const BuiltinDocRow& row)
{
    // A repeated argument that is not optional counts once: f(values...) needs at least 1, and
    // f(x, [y]) also gives 1.
    int32_t count = 0;
    for (const BuiltinDocArg& arg : row.args) {
        if (!arg.optional)
            ++count;
    }
    return count;
}

int32_t BuiltinRef_MaxArgs(const BuiltinDocRow& row)
{
    if (!row.args.empty() && row.args.back().repeated)
        return -1;
    return static_cast<int32_t>(row.args.size());
}

std::string BuiltinRef_Signature(const BuiltinDocRow& row)
{
    std::string s = row.name + "(";
    for (size_t i = 0; i < row.args.size(); ++i) {
        const BuiltinDocArg& arg = row.args[i];
        if (i > 0)
            s += ", ";
        // The dots go outside the brackets, so an optional repeated v reads "[v]...".
        s += arg.optional ? "[" + arg.name + "]" : arg.name;
        if (arg.repeated)
            s += "...";
    }
    return s + ")";
}
