// The debug-information file that goes beside a data file of compiled code: its own "FORM"
// container with "DBGI", the line table of every code id (u32 word count, then 2-word records
// {code offset, position in the text}), and "SCPT", the source text of every code id (an entry
// holding the offset of the text), and "SHDF", the files of every shader's vertex and fragment
// text (an entry of two text offsets, 0 for none). Offsets count from the start of that file. With it the runner
// names the line of a run-time error in a packed game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packgame {

class CPackContext;

// The file for the compiled pieces of ctx (ctx.CodePieces() and ctx.codeLines).
std::vector<uint8_t> Pack_BuildDebugInfo(const CPackContext& ctx);

// Where the runner looks for the debug-information file of a data file: its path with the file
// name's extension replaced by ".zkdebug".
std::string Pack_DebugInfoPath(const std::string& dataFile);

}  // namespace packgame
