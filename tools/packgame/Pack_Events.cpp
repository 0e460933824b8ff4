#include "packgame/Pack_Events.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_NameCheck.h"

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

// The keyboard, key press and key release events, whose subtype is a key number.
bool IsKeyEvent(const SEventType& type)
{
    return type.type == 5 || type.type == 9 || type.type == 10;
}

// What to write for a key given by name: keys are numbers, and a letter's is its upper case code.
std::string KeyNameHint(const std::string& typeName, const std::string& name)
{
    std::string text = "keys are numbers, not names";
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        const std::string number = std::to_string(static_cast<int>(letter));
        text += ": " + std::string(1, letter) + " is " + number + ", as '" + typeName + ":" + number + "'";
    }
    return text + " (the key numbers are listed in docs/events.md)";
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
    if (type == nullptr) {
        std::vector<std::string> names;
        for (const SEventType& candidate : s_eventTypes)
            names.emplace_back(candidate.name);
        return ctx.Fail(where, "unknown event type '" + typeName + "'" + Pack_DidYouMean(typeName, names));
    }

    out.type = type->type;
    out.subtype = type->fixedSubtype;
    switch (type->subtype) {
    case ESubtype::None:
        if (hasSubtype)
            return ctx.Fail(where, "event '" + key + "': '" + typeName + "' takes no subtype");
        return true;
    case ESubtype::Object:
        if (!hasSubtype || subtypeText.empty())
            return ctx.Fail(where, "event '" + key + "': name the other object, as 'collision:obj_name'");
        out.subtype = ctx.Find(EPackKind::Object, subtypeText);
        if (out.subtype < 0)
            return ctx.Fail(where, "event '" + key + "': unknown object '" + subtypeText + "'");
        return true;
    case ESubtype::Optional:
    case ESubtype::Required:
        break;
    }
    if (!hasSubtype) {
        if (type->subtype == ESubtype::Required)
            return ctx.Fail(where, "event '" + key + "': missing subtype, as '" + typeName + ":0'");
        return true;
    }
    const int subtype = ParseSmallNumber(subtypeText);
    if (IsKeyEvent(*type) && IsName(subtypeText))
        return ctx.Fail(where, "event '" + key + "': " + KeyNameHint(typeName, subtypeText));
    const bool drawOk = type->type != 8 || IsDrawSubtype(subtype);
    if (subtype < type->minSubtype || subtype > type->maxSubtype || !drawOk) {
        const std::string expected = type->type == 8
                                         ? "0, 64 or 72 to 77"
                                         : std::to_string(type->minSubtype) + " to " + std::to_string(type->maxSubtype);
        return ctx.Fail(where, "event '" + key + "': bad subtype '" + subtypeText + "' (expected " + expected + ")");
    }
    out.subtype = subtype;
    return true;
}

}  // namespace packgame
