// The Steam builtins with more than a name: cloud file writes and reads, workshop publishing,
// screenshots and the leaderboard builtins.
#include <cstring>
#include <string>

#include "Function/Function_Steam.h"
#include "Steam/Steam.h"

namespace {

// Handles the Steam builtins that pass several arguments or return file contents. Each handler
// goes through Function_SteamBegin first and touches its arguments only if that succeeds;
// otherwise the preset -1 or empty text stands. Names and texts reach the layer as pointers
// obtained by this helper, which checks neither index nor kind itself.
const char* TextArg(const ScriptValue* args, int32_t i)
{
    return Function_TextOf(&args[i]);
}

// The builtins taking a name and two rounded numbers (a leaderboard's, a screenshot's).
template <auto Operation>
void WithNameAndTwo(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    // Both numbers are rounded separately, so 1.6 and 3.2 reach the operation as 2 and 3.
    if (Function_SteamBegin(result, argc, args, 3, {kSteamString, kSteamReal, kSteamReal}))
        Function_SetReal(result, Operation(TextArg(args, 0), Function_RoundInt32(args[1].real),
                                           Function_RoundInt32(args[2].real)));
}

}  // namespace

// The data's bytes, at most `size` of them (size rounded; kept within the text).
FUNCTION_BUILTIN(F_SteamFileWrite)
{
    if (!Function_SteamBegin(result, argc, args, 3, {kSteamString, kSteamString, kSteamReal}))
        return;
    // The text ends at its first zero byte, so strlen gives all that can be written from it.
    const char* data = TextArg(args, 1);
    // The layer receives both the measured length and the requested size: "abc" with size 10
    // passes 3 and 10.
    Function_SetReal(result,
                     Steam_FileWrite(TextArg(args, 0), data, std::strlen(data), Function_RoundInt32(args[2].real)));
}

FUNCTION_BUILTIN(F_SteamFileWriteFile)
{
    if (Function_SteamBegin(result, argc, args, 2, {kSteamString, kSteamString}))
        Function_SetReal(result, Steam_FileWriteFile(TextArg(args, 0), TextArg(args, 1)));
}

FUNCTION_BUILTIN(F_SteamFileRead)
{
    if (!Function_SteamBegin(result, argc, args, 1, {kSteamString}, true))
        return;
    std::string bytes;
    // The read must come first because it fills the buffer that is then tested. A failed read and
    // an empty file both leave the preset empty text.
    if (Steam_FileRead(TextArg(args, 0), &bytes) && !bytes.empty())
        Function_SetText(result, bytes);
}

FUNCTION_BUILTIN(F_SteamPublishWorkshopFile)
{
    // All four arguments must be strings; a number in one of them gives -1 without a publish
    // request.
    if (Function_SteamBegin(result, argc, args, 4, {kSteamString, kSteamString, kSteamString, kSteamString}))
        Function_SetReal(result,
                         Steam_PublishWorkshopFile(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2), TextArg(args, 3)));
}

FUNCTION_BUILTIN(F_SteamSendScreenshot)
{
    WithNameAndTwo<Steam_SendScreenshot>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamCreateLeaderboard)
{
    WithNameAndTwo<Steam_CreateLeaderboard>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamUploadScore)
{
    // Takes one number instead of two, so it cannot use WithNameAndTwo, but rounds it the same
    // way.
    if (Function_SteamBegin(result, argc, args, 2, {kSteamString, kSteamReal}))
        Function_SetReal(result, Steam_UploadScore(TextArg(args, 0), Function_RoundInt32(args[1].real)));
}

FUNCTION_BUILTIN(F_SteamDownloadScoresAroundUser)
{
    WithNameAndTwo<Steam_DownloadScoresAroundUser>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamDownloadScores)
{
    WithNameAndTwo<Steam_DownloadScores>(result, argc, args);
}
