#include "Veldora_CodeTable.h"

#include <iterator>

#include "Veldora_Code.h"

#define VELDORA_SCRIPT_ROW(name) {"cvl_Script_" #name, nullptr, cvl_Script_##name},
#define VELDORA_EVENT_ROW(object, kind, number)                                                                        \
    {"cvl_Object_" #object "_" #kind "_" #number, cvl_Object_##object##_##kind##_##number, nullptr},
const CompiledCodeEntry g_VeldoraCodeTable[VELDORA_CODE_COUNT] = {VELDORA_SCRIPTS(VELDORA_SCRIPT_ROW)
                                                                      VELDORA_EVENTS(VELDORA_EVENT_ROW)};
#undef VELDORA_SCRIPT_ROW
#undef VELDORA_EVENT_ROW

static_assert(std::size(g_VeldoraCodeTable) == 205 && VELDORA_SCRIPT_COUNT == 37 && VELDORA_EVENT_COUNT == 168,
              "the data file names code ids 0-204: 37 scripts, then 168 events");
