// The language has no increment or decrement operator: `++n` reads as +(+n) and `--n` as -(-n),
// so `if (++n > 3)` compiles, leaves n as it is and never holds; `n++;` does not compile at all.
// packgame warns of code that writes two + or two - together (outside strings and comments), with
// sources packed as text too, rather than pack code that runs silently wrong without a word
// (`a--b`, a difference with a negative number, is the language's own and packs with the warning).
#pragma once

#include <string>

namespace packgame {

class CPackContext;

// A warning "game.json: <key> (<file>): line L, column C: <what to write instead>" with the line
// for each ++ or -- that `source` (read from the game folder's `file`; "" for a text in game.json)
// writes. A text that does not even cut into tokens is left for the compiler to report.
void Pack_WarnIncrements(CPackContext& ctx, const std::string& key, const std::string& file,
                         const std::string& source);

}  // namespace packgame
