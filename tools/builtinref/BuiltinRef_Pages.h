// The pages of docs/builtins/: one a family, with each builtin's call, arguments, result,
// description and example, and an index of every name.
#pragma once

#include <string>
#include <vector>

#include "builtinref/BuiltinRef_Check.h"

std::string BuiltinRef_FamilyPage(const BuiltinRefFamily& family);
// Every function (to its family page), constant and variable (to the summary), by name.
std::string BuiltinRef_IndexPage(const std::vector<BuiltinRefFamily>& families,
                                 const std::vector<std::string>& constants, const std::vector<std::string>& variables);
// The file name of a family's page ("Math.md").
std::string BuiltinRef_PageName(const BuiltinRefFamily& family);
