/*
 * Lays out the compiled functions by code id, scripts before events, and spells the same row names
 * from what a data file says an id is bound to. The rows and the function declarations expand from
 * the same two lists, and compile-time checks hold the counts and the event kinds to them.
 */
#include "Veldora_CodeTable.h"

#include "Veldora_Binding.h"

#include "Veldora_Code.h"

#define VELDORA_SCRIPT_ROW(name) {"cvl_Script_" #name, nullptr, cvl_Script_##name},
// An event row fills the second field and leaves the third null; a script row does the reverse.
#define VELDORA_EVENT_ROW(object, kind, number)                                                                        \
    {"cvl_Object_" #object "_" #kind "_" #number, cvl_Object_##object##_##kind##_##number, nullptr},
const CompiledCodeEntry g_VeldoraCodeTable[VELDORA_CODE_COUNT] = {VELDORA_SCRIPTS(VELDORA_SCRIPT_ROW)
                                                                      VELDORA_EVENTS(VELDORA_EVENT_ROW)};
#undef VELDORA_SCRIPT_ROW
#undef VELDORA_EVENT_ROW

static_assert(std::size(g_VeldoraCodeTable) == 205 && VELDORA_SCRIPT_COUNT == 37 && VELDORA_EVENT_COUNT == 168,
              "the data file names code ids 0-204: 37 scripts, then 168 events");

namespace {

// The kind of each event type as the rows name it.
constexpr std::string_view kEventKinds[] = {"Create", "Destroy", "Alarm", "Step",     "Collision",  "Keyboard",
                                            "Mouse",  "Other",   "Draw",  "KeyPress", "KeyRelease", "Trigger"};
// Each event adds one term, such as kEventKinds[VELDORA_EVENT_Step] == "Step" after an &&, so the
// leading `true` below gives the first && its left side.
#define VELDORA_KIND_NAMED(object, kind, number) &&kEventKinds[VELDORA_EVENT_##kind] == #kind
static_assert(true VELDORA_EVENTS(VELDORA_KIND_NAMED), "every event's kind is its type's");
#undef VELDORA_KIND_NAMED

}  // namespace

void Veldora_NameCodeUse(const CompiledCodeUse& use, char* name, size_t size)
{
    const char* owner = use.owner != nullptr ? use.owner : "";
    // A kind that no case below handles leaves the empty string; with size 0 nothing is written.
    if (size > 0)
        name[0] = '\0';
    switch (use.kind) {
    case COMPILED_USE_SCRIPT:
        std::snprintf(name, size, "cvl_Script_%s", owner);
        break;
    case COMPILED_USE_EVENT:
        // Type 2 with number 0 ends in Alarm_0; a type outside 0-11 is written as its number, such
        // as Type12.
        if (use.type >= 0 && use.type < static_cast<int32_t>(std::size(kEventKinds)))
            std::snprintf(name, size, "cvl_Object_%s_%.*s_%d", owner, static_cast<int>(kEventKinds[use.type].size()),
                          kEventKinds[use.type].data(), use.number);
        else
            std::snprintf(name, size, "cvl_Object_%s_Type%d_%d", owner, use.type, use.number);
        break;
    case COMPILED_USE_ROOM:
        std::snprintf(name, size, "cvl_Room_%s_Create", owner);
        break;
    case COMPILED_USE_INSTANCE:
        std::snprintf(name, size, "cvl_Room_%s_Instance_%d_Create", owner, use.number);
        break;
    case COMPILED_USE_MOMENT:
        std::snprintf(name, size, "cvl_Timeline_%s_%d", owner, use.number);
        break;
    }
}
