// Splits one argument text, as the engine passes it to a started program, into the argument
// vector the program receives. Rules (those of a Windows C runtime, simplified):
//   - blanks (space, tab, line breaks) outside double quotes separate arguments;
//   - a double quote starts or ends a quoted part and is dropped: a"b c"d gives one argument, ab cd;
//   - "" gives an empty argument;
//   - \" gives a literal double quote; every other backslash is kept (Windows paths survive);
//   - a quote left open runs to the end of the text.
// A null or blank text gives no arguments.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> Support_SplitArguments(const char* text);
