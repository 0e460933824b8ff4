// The stand-ins of the script engine's host tables: a machine without a world.
#include "Script/Script_Host.h"

CurrentEventState g_CurrentEvent;

namespace {

int32_t FindNothing(const char*)
{
    return -1;
}

int32_t NoConstants()
{
    return 0;
}

const char* NoText(int32_t)
{
    return nullptr;
}

void Nothing() {}

bool No()
{
    return false;
}

const char* UndefinedName(int32_t)
{
    return "<undefined>";
}

const char* NoEventName(int32_t, int32_t)
{
    return "<undefined>";
}

// Zero visited tells the caller that no target exists; the visitor is not called.
int32_t VisitNothing(int32_t, uint32_t, WorldInstanceVisitor, void*)
{
    return 0;
}

CGameInstance* NoInstance(int32_t)
{
    return nullptr;
}

CVariableList* NoVariables(CGameInstance*)
{
    return nullptr;
}

// The entries are matched by position: ten finders, then the constants, the display names and the
// game text. Many share a signature, so the compiler would not notice two of them swapped.
constexpr ScriptWorldHost kNoWorld = {
    FindNothing,  FindNothing,  FindNothing,     FindNothing, FindNothing, FindNothing,  FindNothing,
    FindNothing,  FindNothing,  FindNothing,     NoConstants, NoText,      NoText,       Nothing,
    NoEventName,  UndefinedName, UndefinedName, NoText,
};

// With the last field false, Instance_VariablesOf asks NoVariables only for a null instance and
// reads the others in place.
constexpr ScriptInstanceHost kNoInstances = {VisitNothing, NoInstance, NoVariables, false};

constexpr ScriptGameEndHost kNoGame = {No, No, No, Nothing, Nothing, Nothing};

}  // namespace

constinit CSocket<ScriptWorldHost> g_ScriptWorld(&kNoWorld);
constinit CSocket<ScriptInstanceHost> g_ScriptInstances(&kNoInstances);
constinit CSocket<ScriptGameEndHost> g_ScriptGameEnd(&kNoGame);
