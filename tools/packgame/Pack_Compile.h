// Compiling a game's script code to bytecode while it is packed, the way the runner compiles the
// same source text when it loads a game: the builtin library the runner registers, the builtin
// and the game's constants, its resource names and its scripts. Then the "CODE", "VARI" and
// "FUNC" chunks (Pack_CodeChunks.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace packgame {

class CPackContext;
struct SPackGameOptions;

// The bytecode of one code piece, in the order of ctx.CodePieces().
using PackBytecode = std::vector<uint32_t>;

// Compiles every registered code piece. A piece that does not compile records
// "game.json: <key>: <the compiler's error text>" and answers false.
bool Pack_CompileCode(CPackContext& ctx, const SPackGameOptions& options, std::vector<PackBytecode>& code);

// "CODE" with one entry {name, length, bytecode} per piece, and "VARI" and "FUNC" with the chain of
// every place that names a variable or a function: each such operand holds the distance to the
// next place naming the same thing, which the runner replaces by the run-time id when it loads.
bool Pack_WriteCodeChunks(CPackContext& ctx, const std::vector<PackBytecode>& code);

// Both, when the game is packed with bytecode.
bool Pack_WriteCode(CPackContext& ctx, const SPackGameOptions& options);

}  // namespace packgame
