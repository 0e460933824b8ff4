// Lexical path helpers of the file layer. Paths here are absolute, separated by "/" only, with no
// "." or ".." parts and no trailing separator (the root is "/").
#pragma once

#include <string>
#include <string_view>

// `name` made absolute against `base` (an absolute folder) and normalised: "\" and "/" both
// separate, empty and "." parts vanish, ".." drops the part before it (never above the root).
// A name starting with a separator is absolute already. No link is followed.
std::string LoadSavePath_Normalise(std::string_view base, std::string_view name);

// `path` is `folder` itself or lies below it (whole parts compared, so "/a/bc" is not below "/a/b").
// Nothing lies below an empty folder.
bool LoadSavePath_IsWithin(std::string_view path, std::string_view folder);

// `area` (a folder ending with "/") followed by what `path` holds below `folder`;
// `path` must lie within `folder`.
std::string LoadSavePath_Rebase(std::string_view path, std::string_view folder, std::string_view area);

// The process's current folder, normalised; "" when it cannot be read.
std::string LoadSavePath_CurrentFolder();
// The game folder, normalised ("" when it cannot be made absolute).
std::string LoadSavePath_GameFolder();
// The save folder, normalised; "" when there is none.
std::string LoadSavePath_SaveFolder();
