// The check for names that game code reads but that nothing in the game defines: a typo such as
// `room_goto(rm_ovr)` for the room rm_over compiles to a variable that is never set and reads 0.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CodeNode;

namespace packgame {

class CPackContext;

// Names read but never set that are given the nearest name the game defines.
constexpr size_t kPackNearestNamesSought = 100;

// Warns (ctx.Warn) about every name that a piece reads as a variable when no piece of the game
// assigns it (plainly, compound, through self., other., global., an object or a with-block),
// declares it with var or globalvar, or sets it by name with a variable_*_set builtin, and it is no
// builtin variable (whose names come from the registration's list; the table is left alone).
// Resources, scripts and constants never compile to variable reads; a builtin function's name
// without a call does, and its warning says so. Each warning names the piece's place in
// game.json, the line and column of the read and, when one is close, the nearest defined name:
// the first kPackNearestNamesSought names warned of (in the order of the warnings; a builtin
// function's name is not counted) get one, the others none, so that the search costs at most that
// many times the game's names. `trees` are the compiled trees in the order of ctx.CodePieces(); the
// compiler's names must still be in place.
void Pack_CheckNames(CPackContext& ctx, const std::vector<const CodeNode*>& trees);

// "; did you mean <nearest>?" to end a message about an unknown `name`, or "" when no candidate is
// close (Support_NearestName).
std::string Pack_DidYouMean(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace packgame
