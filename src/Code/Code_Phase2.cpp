/*
 * Turns the token list into entries the parser can use without looking at spellings again.
 * Code_ResolveTokens walks the list once, looks one token ahead to tell a call from a plain name,
 * and lets ResolveIdentifier fill the entry it has just appended. Errors travel through the shared
 * error flag, which also ends the loop.
 */
#include "Code/Code_Phase2.h"

#include <string>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"

CodeResolvedToken::CodeResolvedToken(CodeResolvedToken&& other) noexcept
    : kind(other.kind), id(other.id), value(other.value), position(other.position)
{
    // The value now belongs to the new token; without this reset both destructors would free it.
    other.value = ScriptValue::Real(0);
}

namespace {

void ResolveIdentifier(const CCode* unit, const CodeToken& token, bool isCall, CodeResolvedToken* out)
{
    const char* name = token.text.c_str();
    if (isCall) {
        if (Code_Function_Find(name, &out->id)) {
            out->kind = RESOLVED_FUNCTION;
            return;
        }
        out->kind = RESOLVED_ERROR;
        Error_CompileError(unit->source, unit->kind, token.position,
                           ("Unknown function or script: " + token.text).c_str());
        return;
    }
    // Tried before variables, so a name known as a constant does not become a variable.
    if (Code_Constant_Resolve(name, &out->value)) {
        out->kind = RESOLVED_CONSTANT;
        return;
    }
    out->kind = RESOLVED_VARIABLE;
    out->id = Code_Variable_GetId(name);
}

}  // namespace

bool Code_ResolveTokens(const CCode* unit, const CodeTokenList& tokens, CodeResolvedList* resolved)
{
    Error_ClearFlag();
    resolved->clear();
    resolved->reserve(tokens.size());
    for (size_t i = 0; i < tokens.size() && !Error_FlagIsSet(); ++i) {
        const CodeToken& token = tokens[i];
        // Appended before it is filled, so a failing identifier leaves its error entry at the end
        // of the list.
        CodeResolvedToken& out = resolved->emplace_back();
        out.position = token.position;
        switch (token.code) {
        case TOKEN_IDENTIFIER:
            ResolveIdentifier(unit, token, i + 1 < tokens.size() && tokens[i + 1].code == TOKEN_OPEN, &out);
            break;
        case TOKEN_NUMBER:
            out.kind = RESOLVED_CONSTANT;
            out.value = ScriptValue::Real(Code_NumberValue(token.text));
            break;
        case TOKEN_STRING:
            out.kind = RESOLVED_CONSTANT;
            out.value = ScriptValue::String(token.text.c_str());
            break;
        default:
            out.kind = token.code;
            break;
        }
    }
    return !Error_FlagIsSet();
}
