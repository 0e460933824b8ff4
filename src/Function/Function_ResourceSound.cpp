// Sound builtins of the "Resource..": the legacy sound list through the audio subsystem's socket.
// With the new audio engine the legacy operations do nothing and sound_exists asks the new engine.
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Option/Option_Main.h"
#include "Platform/MemoryManager.h"
#include "Sound/Sound_Interface.h"

namespace {

// Serves the sound builtins by passing script arguments on to the legacy sound list. NewAudio is
// read from the game options at each call and acts as the gate: the operations that change the
// list stop there, while the existence test switches engines. The name, kind and preload queries
// go to the legacy list without asking it.
bool NewAudio()
{
    return g_GameOptions.newAudio != 0;
}

}  // namespace

FUNCTION_BUILTIN(F_SoundExists)
{
    const int32_t index = Resource_Int(args, 0);
    Function_SetReal(result, (NewAudio() ? Audio_Exists(index) : Sound_Exists(index)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SoundName)
{
    // The name comes as a buffer this builtin has to release, so MEM_FREE must stay after
    // Resource_SetName has used it.
    char* name = Sound_GetName(Resource_Int(args, 0));
    Resource_SetName(result, name);
    MEM_FREE(name);
}
FUNCTION_BUILTIN(F_SoundGetKind)
{
    Function_SetReal(result, Sound_GetKind(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_SoundGetPreload)
{
    Function_SetReal(result, Sound_GetPreload(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_SoundDiscard)
{
    const int32_t index = Resource_Int(args, 0);
    if (!NewAudio() && Sound_Exists(index))
        Sound_Discard(index);
}
FUNCTION_BUILTIN(F_SoundRestore)
{
    const int32_t index = Resource_Int(args, 0);
    if (!NewAudio() && Sound_Exists(index))
        Sound_Restore(index);
}
FUNCTION_BUILTIN(F_SoundAdd)
{
    // With the new engine the result is left as the caller set it.
    if (!NewAudio())
        Function_SetReal(result, Sound_Add(Resource_Text(args, 0), Resource_Int(args, 1), Resource_Flag(args, 2)));
}
FUNCTION_BUILTIN(F_SoundReplace)
{
    if (NewAudio())
        return;
    // An index without a sound is reported only past the gate, so the new engine's games see no
    // error here.
    const int32_t index = Resource_Int(args, 0);
    if (!Sound_Exists(index)) {
        Error_ShowAction("Trying to replace non-existing sound.", false);
        return;
    }
    const bool done = Sound_Replace(index, Resource_Text(args, 1), Resource_Int(args, 2), Resource_Flag(args, 3));
    Function_SetReal(result, done ? 1 : 0);
}
FUNCTION_BUILTIN(F_SoundDelete)
{
    if (NewAudio())
        return;
    const int32_t index = Resource_Int(args, 0);
    if (!Sound_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing sound.", false);
        return;
    }
    // The answer is 1 or 0 as the list reports it; the refusals above write no result.
    Function_SetReal(result, Sound_Delete(index) ? 1 : 0);
}
