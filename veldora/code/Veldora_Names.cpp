// The name records of veldora's compiled code and their lists.
#include "Veldora_Names.h"

#include "Veldora_Assets.h"

#define VELDORA_NAME_DEFINE(name) NameRef name{#name, 0};
namespace VName {
VELDORA_BUILTIN_VARIABLES(VELDORA_NAME_DEFINE)
NameRef spr{"spr", 0};
}  // namespace VName
namespace VFunc {
VELDORA_BUILTIN_FUNCTIONS(VELDORA_NAME_DEFINE)
}  // namespace VFunc

// The game's own variable names: resolved with the rest, their ids never used (slots hold them).
namespace {
namespace OwnName {
VELDORA_INSTANCE_SLOTS(VELDORA_NAME_DEFINE)
VELDORA_GLOBAL_SLOTS(VELDORA_NAME_DEFINE)
}  // namespace OwnName
}  // namespace
#undef VELDORA_NAME_DEFINE

#define VELDORA_NAME_BUILTIN(name) &VName::name,
#define VELDORA_NAME_OWN(name) &OwnName::name,
#define VELDORA_NAME_FUNCTION(name) &VFunc::name,
NameRef* const kVeldoraVariableNames[] = {VELDORA_BUILTIN_VARIABLES(VELDORA_NAME_BUILTIN) & VName::spr,
                                          VELDORA_INSTANCE_SLOTS(VELDORA_NAME_OWN)
                                              VELDORA_GLOBAL_SLOTS(VELDORA_NAME_OWN) nullptr};
NameRef* const kVeldoraFunctionNames[] = {VELDORA_BUILTIN_FUNCTIONS(VELDORA_NAME_FUNCTION) nullptr};
#undef VELDORA_NAME_BUILTIN
#undef VELDORA_NAME_OWN
#undef VELDORA_NAME_FUNCTION

static_assert(sizeof(kVeldoraVariableNames) / sizeof(kVeldoraVariableNames[0]) == VELDORA_VARIABLE_NAME_COUNT + 1);
static_assert(sizeof(kVeldoraFunctionNames) / sizeof(kVeldoraFunctionNames[0]) == VELDORA_FUNCTION_NAME_COUNT + 1);
