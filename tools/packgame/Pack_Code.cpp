/*
 * Reads code values from the game description and writes references to them into chunks, in one of
 * three forms: a code id given in the input, the id that ctx.AddCode returns for a piece to
 * compile, or the source text itself. The readers fill a text or an id, and the writers take both
 * in an SPackCodeText. Each writer tests ctx.codeIds before ctx.bytecode, so given ids win when
 * both are set, and that flag has to be settled before reading starts.
 */
#include "packgame/Pack_Code.h"

#include <json-c/json.h>

#include "packgame/Pack_CodeIds.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Increments.h"
#include "packgame/Pack_Json.h"

namespace packgame {

namespace {

constexpr uint32_t kActionRecordWords = 16;
constexpr uint32_t kActionCodeIdWord = 8;   // byte 32
constexpr uint32_t kActionSourceWord = 15;  // byte 60

// Every piece of code passes here, compiled or packed as text.
void CheckText(CPackContext& ctx, const SPackCodeText& code)
{
    Pack_WarnIncrements(ctx, code.key, ctx.CodeFile(code.key), code.source);
}

}  // namespace

bool Pack_ReadCode(CPackContext& ctx, json_object* value, const std::string& key, std::string& source, int32_t* codeId)
{
    // A caller that passes no `codeId` gets the text forms even when the game uses code ids. When
    // the id is read, `source` stays untouched.
    if (ctx.codeIds && codeId != nullptr)
        return Pack_ReadCodeId(ctx, value, key, *codeId);
    if (json_object_is_type(value, json_type_string))
        return Pack_JsonText(ctx, value, key, source);
    if (json_object_is_type(value, json_type_object)) {
        CPackObject obj(ctx, value, key);
        std::string file;
        if (!obj.CheckKeys({"file"}) || !obj.String("file", file, true) || !ctx.ReadTextFile(obj.Key("file"), file, source))
            return false;
        ctx.NoteCodeFile(key, file);
        return true;
    }
    return ctx.Fail(key, "expected code text or {\"file\": name}");
}

bool Pack_ReadSourceKeys(CPackContext& ctx, CPackObject& obj, std::string& source)
{
    const bool hasSource = obj.Has("source");
    const bool hasFile = obj.Has("file");
    if (hasSource && hasFile)
        return ctx.Fail(obj.Where(), "give either 'source' or 'file', not both");
    if (hasSource)
        return obj.String("source", source, true);
    if (!hasFile)
        return ctx.Fail(obj.Where(), "missing 'source' or 'file'");
    std::string file;
    if (!obj.String("file", file, true) || !ctx.ReadTextFile(obj.Key("file"), file, source))
        return false;
    // Noted under the object's own place, not its "file" key, because CheckText looks the file up
    // by the key of the whole piece.
    ctx.NoteCodeFile(obj.Where(), file);
    return true;
}

void Pack_WriteActionList(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code)
{
    CheckText(ctx, code);
    chunk.U32(1);
    // The record follows the slot directly, so its offset is known only once the slot exists:
    // reserve first, then fill in.
    const uint32_t slot = chunk.Reserve32();
    chunk.SetOffset(slot, chunk.Here());
    for (uint32_t word = 0; word < kActionRecordWords; ++word) {
        if (word == kActionCodeIdWord && ctx.codeIds)
            chunk.I32(code.codeId);
        else if (word == kActionCodeIdWord)
            chunk.I32(ctx.bytecode ? ctx.AddCode(code.name, code.source, code.key) : -1);
        else if (word == kActionSourceWord && !ctx.bytecode && !ctx.codeIds)
            chunk.String(code.source);
        else
            chunk.U32(0);
    }
}

void Pack_WriteCodeRef(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code)
{
    // An empty source means no code and adds no piece to compile. A given id is written as it
    // stands, so the default -1 of SPackCodeText comes out as "no code".
    CheckText(ctx, code);
    if (ctx.codeIds)
        chunk.I32(code.codeId);
    else if (ctx.bytecode)
        chunk.I32(code.source.empty() ? -1 : ctx.AddCode(code.name, code.source, code.key));
    else if (code.source.empty())
        chunk.U32(0);
    else
        chunk.String(code.source);
}

void Pack_WriteScriptCode(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code)
{
    CheckText(ctx, code);
    if (ctx.codeIds)
        chunk.I32(code.codeId);
    else if (ctx.bytecode)
        chunk.I32(ctx.AddCode(code.name, code.source, code.key));
    else
        chunk.String(code.source);  // even an empty one: 0 would leave the script without code
}

}  // namespace packgame
