// The name a misspelt one most likely meant: the suggestion of a "did you mean ...?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The edits that turn `a` into `b`: a character inserted, removed or changed, or two neighbours
// swapped ("widht" is one edit from "width", as a typist's slip is). Past `bound` the answer is
// bound + 1, and the work is that of the band of `bound` edits around the table's diagonal, ended
// as soon as no path can stay within `bound`.
size_t Support_EditDistance(const std::string& a, const std::string& b, size_t bound = SIZE_MAX);

// Longest name, in bytes, that gets a nearest name: a longer one is no typist's slip worth a
// suggestion, and so no comparison costs more than about this length times the distance allowed.
constexpr size_t kNearestNameMostBytes = 64;

// The name of `candidates` nearest to `name` by edit distance when it is close enough to be a
// likely typo (at most a third of the name's length, at least 1); "" otherwise (and for `name`
// itself, and for a name longer than kNearestNameMostBytes). Ties go to the first in `candidates`.
std::string Support_NearestName(const std::string& name, const std::vector<std::string>& candidates);
