/*
 * Decides whether a game gives its code by id, and reads such ids. Three scans walk the parsed
 * JSON and note in one SCodeForms where each form first occurs; Pack_DetectCodeIds then rejects a
 * mixture or sets ctx.codeIds. The readers and writers of code branch on that flag, so detection
 * has to run before them. The scans report nothing themselves and pass over values of an
 * unexpected shape.
 */
#include "packgame/Pack_CodeIds.h"

#include <json-c/json.h>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"
#include "Support/Support_ShownText.h"

namespace packgame {

namespace {

// Where game.json first gives code of each form.
struct SCodeForms {
    // An empty string means that the form has not been met.
    std::string firstId;
    std::string firstSource;

    void Id(const std::string& key)
    {
        // The first place in scan order is kept: scripts, objects, timelines, then rooms, whatever
        // their order in the JSON.
        if (firstId.empty())
            firstId = key;
    }
    void Source(const std::string& key)
    {
        if (firstSource.empty())
            firstSource = key;
    }
};

// The elements of the array under `key` of `obj`; nothing when it is absent or no array (its
// writer reports that).
template <typename Visit> void ForEachElement(json_object* obj, const char* key, const std::string& where, Visit visit)
{
    json_object* list = nullptr;
    if (obj == nullptr || !json_object_is_type(obj, json_type_object) || !json_object_object_get_ex(obj, key, &list) ||
        !json_object_is_type(list, json_type_array))
        return;
    // An empty `where` stands for the top level, so "rooms" stays "rooms" without a leading dot,
    // while a nested list becomes `where` + ".instances".
    const std::string listKey = where.empty() ? std::string(key) : where + "." + key;
    for (size_t i = 0; i < json_object_array_length(list); ++i)
        visit(json_object_array_get_idx(list, i), Pack_ElementKey(listKey, i));
}

bool HasKey(json_object* obj, const char* key)
{
    // With a null result pointer json-c only tests presence, so a key whose value is JSON null
    // counts as present.
    return obj != nullptr && json_object_is_type(obj, json_type_object) && json_object_object_get_ex(obj, key, nullptr);
}

void ScanScripts(json_object* top, SCodeForms& forms)
{
    ForEachElement(top, "scripts", "", [&](json_object* script, const std::string& where) {
        // Both tests run, so a script holding "code_id" and "source" together is noted under both
        // forms and fails as a mixture.
        if (HasKey(script, "code_id"))
            forms.Id(where);
        if (HasKey(script, "source") || HasKey(script, "file"))
            forms.Source(where);
    });
}

void ScanObjects(json_object* top, SCodeForms& forms)
{
    ForEachElement(top, "objects", "", [&](json_object* object, const std::string& where) {
        json_object* events = nullptr;
        if (!HasKey(object, "events") || !json_object_object_get_ex(object, "events", &events) ||
            !json_object_is_type(events, json_type_object))
            return;
        json_object_object_foreach(events, key, value)
        {
            const std::string eventKey = where + ".events." + key;
            // Whatever is not an object with "code_id" counts as source, malformed values
            // included.
            if (Pack_IsCodeIdValue(value))
                forms.Id(eventKey);
            else
                forms.Source(eventKey);
        }
    });
}

void ScanTimelinesAndRooms(json_object* top, SCodeForms& forms)
{
    ForEachElement(top, "timelines", "", [&](json_object* timeline, const std::string& where) {
        // A moment counts as source whatever it holds, so a single one beside a script given by id
        // makes detection fail.
        ForEachElement(timeline, "moments", where,
                       [&](json_object*, const std::string& moment) { forms.Source(moment); });
    });
    // Creation codes may be given either way too.
    auto creationCode = [&forms](json_object* owner, const std::string& where) {
        json_object* code = nullptr;
        // A missing creation code counts as neither form, so rooms and instances without one fit
        // either kind of game.
        if (!HasKey(owner, "creation_code") || !json_object_object_get_ex(owner, "creation_code", &code))
            return;
        if (Pack_IsCodeIdValue(code))
            forms.Id(where + ".creation_code");
        else
            forms.Source(where + ".creation_code");
    };
    ForEachElement(top, "rooms", "", [&](json_object* room, const std::string& where) {
        creationCode(room, where);
        ForEachElement(room, "instances", where, creationCode);
    });
}

}  // namespace

bool Pack_IsCodeIdValue(json_object* value)
{
    return HasKey(value, "code_id");
}

bool Pack_ReadCodeId(CPackContext& ctx, json_object* value, const std::string& key, int32_t& codeId)
{
    CPackObject obj(ctx, value, key);
    int64_t id = -1;
    // The range 0 to INT32_MAX makes the narrowing below lossless. On failure `codeId` keeps its
    // old value.
    if (!obj.Valid() || !obj.CheckKeys({"code_id"}) || !obj.Int("code_id", id, 0, INT32_MAX, true))
        return false;
    codeId = static_cast<int32_t>(id);
    return true;
}

bool Pack_DetectCodeIds(CPackContext& ctx, CPackObject& top)
{
    SCodeForms forms;
    ScanScripts(top.Json(), forms);
    ScanObjects(top.Json(), forms);
    ScanTimelinesAndRooms(top.Json(), forms);
    // Without any id the flag is left alone; this also covers a game that has no code at all.
    if (forms.firstId.empty())
        return true;
    // The error is placed at the first source piece and quotes the first id, so both sides of the
    // conflict can be found.
    if (!forms.firstSource.empty())
        return ctx.Fail(forms.firstSource, "source code in a game whose code is given by code id (as " +
                                               Support_ShownText(forms.firstId) +
                                               "); give every script and event as {\"code_id\": N}, or none");
    ctx.codeIds = true;
    return true;
}

void Pack_WriteEmptyCodeChunks(CPackContext& ctx)
{
    // Asking for the chunks is all that happens, in the same order as Pack_WriteCodeChunks; no
    // payload is added, not even a list count.
    ctx.Chunk("CODE");
    ctx.Chunk("VARI");
    ctx.Chunk("FUNC");
}

}  // namespace packgame
