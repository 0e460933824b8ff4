// The file choosers' filter: "description|pattern" pairs joined by '|'.
#pragma once

#include <string>

// The save chooser's default extension: the first pattern's, from its first '.' to its end
// ("Text|*.txt|All|*.*" gives "txt"). None ("") without a filter, when the first pattern has no
// '.', or when what follows it is a wildcard ("*.*").
std::string Dialog_DefaultExtension(const char* filter);
