/*
 * Warns about ++ and -- in a piece of game code, where they read as two signs and change nothing.
 * The source is cut into tokens, neighbouring tokens are compared, and each match is reported with
 * its advice and the quoted code line.
 */
#include "packgame/Pack_Increments.h"

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Phase1.h"
#include "packgame/Pack_CodeQuote.h"
#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

std::string Advice(int32_t code)
{
    if (code == TOKEN_PLUS)
        return "++ is no operator of the language (++n reads as +(+n) and leaves n as it was): write n += 1 as a "
               "statement of its own, or a + +b for a sum with a signed number";
    return "-- is no operator of the language (--n reads as -(-n) and leaves n as it was): write n -= 1 as a "
           "statement of its own, or a - -b for a difference with a negative number";
}

}  // namespace

void Pack_WarnIncrements(CPackContext& ctx, const std::string& key, const std::string& file, const std::string& source)
{
    const CCode unit(source.c_str(), false);
    CodeTokenList tokens;
    const bool cut = Code_Lex(&unit, &tokens);
    // Cleared on both outcomes, before the early return, so a failed cut leaves no error flag
    // behind; such a source simply gets no warnings.
    Error_ClearFlag();
    if (!cut)
        return;
    const CPackContext::SCodePiece piece{"", source, key, file};
    // Tokens come in the order of their positions: one cursor walks the text once for all places.
    CPackCodeCursor cursor(piece.source);
    for (size_t i = 1; i < tokens.size(); ++i) {
        const CodeToken& first = tokens[i - 1];
        const CodeToken& second = tokens[i];
        const bool paired = first.code == second.code && (first.code == TOKEN_PLUS || first.code == TOKEN_MINUS);
        // Only touching signs count: in a + +b the positions differ by two, so it passes, while
        // +++ matches twice, at its first and second sign.
        if (!paired || second.position != first.position + 1)
            continue;
        ctx.WarnInCode(piece, cursor, first.position, Advice(first.code) + Pack_QuotedCodeLine(source, first.position));
    }
}

}  // namespace packgame
