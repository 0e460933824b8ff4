#include "packgame/Pack_Events.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_EventNames.h"
#include "packgame/Pack_NameCheck.h"
#include "Support/Support_NearestName.h"

namespace packgame {

namespace {

enum class ESubtype {
    None,      // no subtype may follow
    Optional,  // a number may follow; 0 without one
    Required,  // a number must follow
    Object,    // an object name must follow
};

struct SEventType {
    const char* name;
    int type;
    int fixedSubtype;
    ESubtype subtype;
    int minSubtype;
    int maxSubtype;
};

const SEventType s_eventTypes[] = {
    {"create", 0, 0, ESubtype::None, 0, 0},         {"destroy", 1, 0, ESubtype::None, 0, 0},
    {"alarm", 2, 0, ESubtype::Required, 0, 11},     {"step", 3, 0, ESubtype::Optional, 0, 2},
    {"step_begin", 3, 1, ESubtype::None, 0, 0},     {"step_end", 3, 2, ESubtype::None, 0, 0},
    {"collision", 4, 0, ESubtype::Object, 0, 0},    {"keyboard", 5, 0, ESubtype::Required, 0, 255},
    {"mouse", 6, 0, ESubtype::Required, 0, 255},    {"other", 7, 0, ESubtype::Required, 0, 255},
    {"async", 7, 0, ESubtype::Required, 60, 255},   {"draw", 8, 0, ESubtype::Optional, 0, 77},
    {"keypress", 9, 0, ESubtype::Required, 0, 255}, {"keyrelease", 10, 0, ESubtype::Required, 0, 255},
};

// The draw subtypes the engine raises: draw, draw GUI, begin and end of both, pre- and post-draw.
bool IsDrawSubtype(int subtype)
{
    return subtype == 0 || subtype == 64 || (subtype >= 72 && subtype <= 77);
}

// A plain decimal number of at most 3 digits; -1 otherwise.
int ParseSmallNumber(const std::string& text)
{
    if (text.empty() || text.size() > 3)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A text that starts as a name does (a letter or "_"), such as "A" or "vk_left".
bool IsName(const std::string& text)
{
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
}

// Names users write for events that game.json spells otherwise, with the key to write there: an
// unknown event type is looked for among these as among the type names.
struct SEventPhrasing {
    const char* name;
    const char* key;
};
const SEventPhrasing s_eventPhrasings[] = {
    {"step_start", "step_begin"},  {"begin_step", "step_begin"}, {"end_step", "step_end"},
    {"draw_gui", "draw:64"},       {"draw_begin", "draw:72"},    {"draw_end", "draw:73"},
    {"draw_gui_begin", "draw:74"}, {"draw_gui_end", "draw:75"},  {"pre_draw", "draw:76"},
    {"draw_pre", "draw:76"},       {"post_draw", "draw:77"},     {"draw_post", "draw:77"},
};

// "; did you mean <key>?" for an unknown event type, or "".
std::string EventTypeSuggestion(const std::string& typeName)
{
    std::vector<std::string> names;
    for (const SEventType& candidate : s_eventTypes)
        names.emplace_back(candidate.name);
    for (const auto& phrasing : s_eventPhrasings)
        names.emplace_back(phrasing.name);
    // A phrasing written exactly is no typo of itself: its key is the one meant.
    const std::string nearest =
        std::find(names.begin(), names.end(), typeName) != names.end() ? typeName : Support_NearestName(typeName, names);
    for (const auto& phrasing : s_eventPhrasings) {
        if (nearest == phrasing.name)
            return std::string("; did you mean ") + phrasing.key + "?";
    }
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

// For a subtype given by name where a number belongs, what to write: the number of the constant
// the name stands for, or of the one it most likely means, and for a mouse event over the instance
// the one anywhere in the room too. Empty for a type whose subtypes have no names.
std::string NamedSubtypeHint(const SEventType& type, const std::string& typeName, const std::string& name)
{
    const bool key = type.type == 5 || type.type == 9 || type.type == 10;
    const bool mouse = type.type == 6;
    const bool other = type.type == 7 && type.minSubtype == 0;
    if (!(key || mouse || other))
        return "";
    SPackNamedNumber named = key ? Pack_KeyOfName(name) : Pack_EventSubtypeOfName(type.type, name);
    // A punctuation key is a name of the key table too.
    if (!IsName(name) && named.number < 0)
        return "";
    const char* what = key ? "keys" : mouse ? "mouse events" : "other events";
    std::string text = std::string(what) + " are numbers, not names";
    const auto as = [&typeName](const SPackNamedNumber& event) {
        const std::string number = std::to_string(event.number);
        return event.constant + " is " + number + ", as '" + typeName + ":" + number + "'";
    };
    if (named.number < 0) {
        named = key ? Pack_KeyNearestName(name) : Pack_EventSubtypeNearestName(type.type, name);
        if (named.number >= 0)
            text += "; did you mean " + named.constant + "? " + as(named);
    } else {
        text += ": " + as(named);
    }
    const SPackNamedNumber global = mouse ? Pack_GlobalMouseEvent(named) : SPackNamedNumber{};
    static const char* const kOverTheInstance = ", which runs only while the mouse is over the instance's sprite or "
                                                "mask (never for an instance without one); anywhere in the room, ";
    if (global.number >= 0)
        text += kOverTheInstance + as(global);
    return text + " (the " + (key ? "key numbers" : what) + " are listed in docs/events.md)";
}

}  // namespace

bool Pack_ParseEventKey(CPackContext& ctx, const std::string& where, const std::string& key, SPackEventId& out)
{
    const size_t colon = key.find(':');
    const std::string typeName = key.substr(0, colon);
    const bool hasSubtype = colon != std::string::npos;
    const std::string subtypeText = hasSubtype ? key.substr(colon + 1) : std::string();

    const SEventType* type = nullptr;
    for (const SEventType& candidate : s_eventTypes) {
        if (typeName == candidate.name)
            type = &candidate;
    }
    if (type == nullptr)
        return ctx.Fail(where, "unknown event type " + Pack_Quoted(typeName) + EventTypeSuggestion(typeName));

    const std::string event = "event " + Pack_Quoted(key) + ": ";
    out.type = type->type;
    out.subtype = type->fixedSubtype;
    switch (type->subtype) {
    case ESubtype::None:
        if (hasSubtype)
            return ctx.Fail(where, event + "'" + typeName + "' takes no subtype");
        return true;
    case ESubtype::Object:
        if (!hasSubtype || subtypeText.empty())
            return ctx.Fail(where, event + "name the other object, as 'collision:obj_name'");
        out.subtype = ctx.Find(EPackKind::Object, subtypeText);
        if (out.subtype < 0)
            return ctx.Fail(where, event + "unknown object " + Pack_Quoted(subtypeText));
        return true;
    case ESubtype::Optional:
    case ESubtype::Required:
        break;
    }
    if (!hasSubtype) {
        if (type->subtype == ESubtype::Required)
            return ctx.Fail(where, event + "missing subtype, as '" + typeName + ":0'");
        return true;
    }
    const int subtype = ParseSmallNumber(subtypeText);
    const std::string namedHint = NamedSubtypeHint(*type, typeName, subtypeText);
    if (!namedHint.empty())
        return ctx.Fail(where, event + namedHint);
    const bool drawOk = type->type != 8 || IsDrawSubtype(subtype);
    if (subtype < type->minSubtype || subtype > type->maxSubtype || !drawOk) {
        const std::string expected = type->type == 8
                                         ? "0, 64 or 72 to 77"
                                         : std::to_string(type->minSubtype) + " to " + std::to_string(type->maxSubtype);
        return ctx.Fail(where, event + "bad subtype " + Pack_Quoted(subtypeText) + " (expected " + expected + ")");
    }
    out.subtype = subtype;
    return true;
}

}  // namespace packgame
