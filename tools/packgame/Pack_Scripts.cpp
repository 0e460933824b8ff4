// "SCPT": every script's name and its code; the functions of the extensions' script files follow
// the scripts of game.json.
#include <json-c/json.h>

#include "Code/Code_UnitNames.h"
#include "packgame/Pack_Code.h"
#include "packgame/Pack_Extensions.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

// Writes one list from two sources, whose entries share a layout: a name followed by code.
bool Pack_WriteScripts(CPackContext& ctx, json_object* scripts)
{
    CPackChunk& chunk = ctx.Chunk("SCPT");
    const size_t count = scripts != nullptr ? json_object_array_length(scripts) : 0;
    // No extensions object counts as no extension scripts.
    const size_t extensionCount = ctx.extensions ? ctx.extensions->scripts.size() : 0;
    // The list is opened once with the total, as both loops fill entries of the same list.
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count + extensionCount));
    for (size_t i = 0; i < count; ++i) {
        CPackObject script(ctx, json_object_array_get_idx(scripts, i), Pack_ElementKey("scripts", i));
        std::string name;
        std::string source;
        int64_t codeId = -1;
        // In this mode a script must give the number of its code and may not carry source text;
        // otherwise the id stays -1 and the text is read. The upper limit keeps the later cast to
        // int32_t exact.
        if (ctx.codeIds) {
            if (!script.CheckKeys({"name", "code_id"}) || !script.String("name", name, true) ||
                !script.Int("code_id", codeId, 0, INT32_MAX, true))
                return false;
        } else if (!script.CheckKeys({"name", "source", "file"}) || !script.String("name", name, true) ||
                   !Pack_ReadSourceKeys(ctx, script, source)) {
            return false;
        }
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        chunk.String(name);
        Pack_WriteScriptCode(ctx, chunk,
                             {source, Code_ScriptUnitName(name), script.Where(), static_cast<int32_t>(codeId)});
    }
    for (size_t i = 0; i < extensionCount; ++i) {
        const SPackExtensionScript& script = ctx.extensions->scripts[i];
        // Continues after the game's own scripts: with three of those, the first extension script
        // takes entry 3.
        chunk.SetListEntry(first, static_cast<uint32_t>(count + i));
        chunk.String(script.name);
        // The source is already loaded, and -1 marks it as having no code id.
        Pack_WriteScriptCode(ctx, chunk, {script.source, Code_ScriptUnitName(script.name), script.key, -1});
    }
    return true;
}

}  // namespace packgame
