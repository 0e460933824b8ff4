// The name a misspelt one most likely meant: the suggestion of a "did you mean ...?".
#pragma once

#include <string>
#include <vector>

// The edits that turn `a` into `b`: a character inserted, removed or changed, or two neighbours
// swapped ("widht" is one edit from "width", as a typist's slip is).
size_t Support_EditDistance(const std::string& a, const std::string& b);

// The name of `candidates` nearest to `name` by edit distance when it is close enough to be a
// likely typo (at most a third of the name's length, at least 1); "" otherwise (and for `name`
// itself). Ties go to the first in `candidates`.
std::string Support_NearestName(const std::string& name, const std::vector<std::string>& candidates);
