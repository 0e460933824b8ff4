// The HTTP builtins of the "File.." family: http_get, http_post_string, http_get_file and
// http_request. Each starts a request of the request layer and answers its id (the layer's shared
// counter), or -1 when it makes no request; the completion comes as the HTTP event (62) with a map
// of the outcome as async_load.
#include "Function/Function_File.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Function.h"
#include "Function/Function_Args.h"
#include "Function/Function_FileHttp.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSave_Http.h"
#include "Support/Support_FileDirectory.h"

namespace {

// The URL of a request: a string beginning with "http://" or "https://" (exactly, in lower case);
// nullptr otherwise.
const char* RequestUrl(const ScriptValue* value)
{
    const char* url = Function_TextOf(value);
    if (url == nullptr)
        return nullptr;
    return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0 ? url : nullptr;
}

// The most body bytes of a download into a file or a buffer: as many as a buffer may hold. A text
// result holds no more than a string (the request layer's own bound).
constexpr size_t kLargeBodyLimit = static_cast<size_t>(kBufferMaxSize);

// The id of the request a start routine made, -1 when it made none.
double Started(int32_t id, bool made)
{
    return made ? static_cast<double>(id) : -1.0;
}

// http_get(url)
FUNCTION_BUILTIN(F_HttpGet)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* url = RequestUrl(&args[0]);
    if (url == nullptr)
        return;
    const int32_t id = LoadSave_HttpNextId();
    Function_SetReal(result, Started(id, LoadSave_HttpGet(url, File_HttpTextResult, nullptr, nullptr)));
}

// http_post_string(url, text): the text as a form-encoded body.
FUNCTION_BUILTIN(F_HttpPostString)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* url = RequestUrl(&args[0]);
    const char* body = Function_TextOf(&args[1]);
    if (url == nullptr || body == nullptr)
        return;
    const int32_t id = LoadSave_HttpNextId();
    Function_SetReal(result, Started(id, LoadSave_HttpPost(url, body, File_HttpTextResult, nullptr, nullptr)));
}

// http_get_file(url, file): the response is written to the file in the save folder as it arrives,
// whose folder is made at once.
FUNCTION_BUILTIN(F_HttpGetFile)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* url = RequestUrl(&args[0]);
    const char* name = Function_TextOf(&args[1]);
    if (url == nullptr || name == nullptr)
        return;
    const std::string target = LoadSave_SavePath(name);
    if (target.empty())
        return;  // the resolver has said why
    File_CreateDirectoryFor(target.c_str());
    auto* path = new std::string(target);
    const int32_t id = LoadSave_HttpNextId();
    const bool made =
        LoadSave_HttpGetFile(url, target.c_str(), File_HttpFileResult, File_HttpFileCleanup, path, kLargeBodyLimit);
    if (!made)
        delete path;
    Function_SetReal(result, Started(id, made));
}

// http_request(url, method, header map, body): a string body is sent as its text; a real names a
// buffer: one written to (position above 0) is sent up to its position, zeros included, and one
// at position 0 sends no body and receives the response. Any other body, or a real naming no
// buffer, makes no request.
FUNCTION_BUILTIN(F_HttpRequest)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 4))
        return;
    const char* url = RequestUrl(&args[0]);
    const char* method = Function_TextOf(&args[1]);
    if (url == nullptr || method == nullptr)
        return;
    const std::string headers = Function_IsNumber(&args[2])
                                    ? File_HttpHeaderText(Function_RoundInt32(Value_NumberAsReal(&args[2])))
                                    : std::string();
    const int32_t id = LoadSave_HttpNextId();
    bool made = false;
    if (const char* body = Function_TextOf(&args[3])) {
        made = LoadSave_HttpRequest(url, method, headers.c_str(), body, File_HttpTextResult, nullptr, nullptr);
    } else if (Function_IsNumber(&args[3])) {
        const int32_t bufferId = Function_RoundInt32(Value_NumberAsReal(&args[3]));
        IBuffer* buffer = Buffer_Get(bufferId);
        if (buffer == nullptr)
            return;
        if (buffer->position > 0 && buffer->position <= buffer->size)
            made = LoadSave_HttpRequest(url, method, headers.c_str(), buffer->data,
                                        static_cast<size_t>(buffer->position), File_HttpTextResult, nullptr, nullptr);
        else
            made = LoadSave_HttpRequest(url, method, headers.c_str(), nullptr, 0, File_HttpBufferResult, nullptr,
                                        reinterpret_cast<void*>(static_cast<intptr_t>(bufferId)), kLargeBodyLimit);
    }
    Function_SetReal(result, Started(id, made));
}

}  // namespace

void File_RegisterHttpFunctions()
{
    Code_Function_Add("http_get", F_HttpGet, 1);
    Code_Function_Add("http_post_string", F_HttpPostString, 2);
    Code_Function_Add("http_get_file", F_HttpGetFile, 2);
    Code_Function_Add("http_request", F_HttpRequest, 4);
}
