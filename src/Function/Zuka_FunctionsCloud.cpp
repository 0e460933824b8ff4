// The cloud-save requests and the map of a finished one. There is no cloud service here: the
// platform calls do nothing, so no completion event ever follows; the ids come from the counter
// HTTP requests draw theirs from, read without advancing it.
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSave_Http.h"
#include "Run/Run_State.h"
#include "Support/Support_DSMap.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"

namespace {

constexpr int32_t kCloudEvent = 67;

// A finished request from a platform's service: the response is the description and the data,
// each zero-terminated; its map is the asynchronous event's async_load.
void CloudCompleted(int32_t id, int32_t status, const char* description, const char* data)
{
    std::string response = description != nullptr ? description : "";
    response.push_back('\0');
    response += data != nullptr ? data : "";
    int32_t map = -1;
    const int32_t subtype = Zuka_CloudResultToAsyncMap({id, status, response.data(), response.size()}, &map);
    g_Run.asyncLoad = map;
    Run_AsyncEvent(subtype);
    g_Run.asyncLoad = -1;
    if (map >= 0)
        DS_MapDestroy(map);
}

// The shared checks of the two save builtins: two arguments, the first a string.
bool SaveArgumentsValid(int32_t argc, const ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return false;
    if (args[0].Kind() != VALUE_STRING) {
        Error_ShowAction("Illegal argument type", false);
        return false;
    }
    return true;
}

}  // namespace

FUNCTION_BUILTIN(F_CloudFileSave)
{
    if (!SaveArgumentsValid(argc, args))
        return;
    const char* name = Function_TextOf(&args[0]);
    size_t size = 0;
    void* block = LoadSave_ReadSaveOrBundleFile(name, &size);
    if (block == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", Support_ShownText(name).c_str());
        return;
    }
    Function_SetReal(result, LoadSave_HttpNextId());
    Platform_CloudSave(block, size, &args[1], CloudCompleted);
    MEM_FREE(block);
}

FUNCTION_BUILTIN(F_CloudStringSave)
{
    if (!SaveArgumentsValid(argc, args))
        return;
    const char* text = Function_TextOf(&args[0]);
    Function_SetReal(result, LoadSave_HttpNextId());
    Platform_CloudSave(text, std::strlen(text), &args[1], CloudCompleted);
}

FUNCTION_BUILTIN(F_CloudSynchronise)
{
    Function_SetReal(result, LoadSave_HttpNextId());
    Platform_CloudSynchronise(CloudCompleted);
}

int32_t Zuka_CloudResultToAsyncMap(const ZukaCloudResult& request, int32_t* mapId)
{
    // Two zero bytes after the response, so both of its texts end inside the copy.
    std::vector<char> copy(request.length + 2, '\0');
    if (request.response != nullptr && request.length > 0)
        std::memcpy(copy.data(), request.response, request.length);
    const char* first = copy.data();
    const char* second = first + std::strlen(first) + 1;
    const char* errorText = request.status < 0 ? first : nullptr;
    const char* resultText = request.status > 0 ? first : request.status == 0 ? second : nullptr;
    const char* description = request.status == 0 ? first : nullptr;
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request.id), nullptr},
        {"errorString", 0, errorText},
        {"resultString", 0, resultText},
        {"status", static_cast<double>(request.status), nullptr},
        {"description", 0, description},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kCloudEvent;
}
