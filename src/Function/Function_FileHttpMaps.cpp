// The completion routines of the HTTP builtins: each builds the map of the HTTP event from the
// finished request.
#include "Function/Function_FileHttp.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "LoadSave/LoadSave_Http.h"
#include "Support/Support_DSMap.h"

namespace {

// The bytes of the response body (the request counts a terminating zero too).
int64_t BodyLength(const HTTP_REQ_CONTEXT* request)
{
    const int64_t received = request->m_received.load();
    const int64_t length = received > 0 ? received - 1 : 0;
    return request->m_buffer != nullptr && static_cast<uint64_t>(length) <= request->m_bufferSize
               ? length
               : 0;
}

// A buffer that grows makes room for the bytes at its position before they are copied, without
// ending the game when the memory is not there: the request then fails with a console line.
bool MadeRoom(IBuffer* buffer, int32_t bufferId, int64_t length)
{
    const int64_t end = static_cast<int64_t>(std::max(buffer->position, 0)) + length;
    if (buffer->kind != BUFFER_GROW || end <= buffer->size || end > kBufferMaxSize ||
        buffer->TryResize(static_cast<int32_t>(end)))
        return true;
    DebugConsole.Output("HttpError:buffer %d cannot grow to %lld bytes for the response: out of memory\n", bufferId,
                        static_cast<long long>(end));
    return false;
}

const char* UrlOf(const HTTP_REQ_CONTEXT* request)
{
    return request->m_url != nullptr ? request->m_url : "";
}

}  // namespace

int32_t File_HttpTextResult(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    const int64_t length = BodyLength(request);
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"url", 0, UrlOf(request)},
        {"result", 0, ""},
        {"http_status", static_cast<double>(request->m_httpStatus), nullptr},
        {"response_headers", static_cast<double>(request->m_responseHeaders), nullptr},
        {"status", length > 0 ? 0.0 : -1.0, nullptr},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    // The body, which the request layer ends with a zero, becomes the result itself, uncopied.
    if (length > 0)
        DS_MapTakeText(*mapId, "result", reinterpret_cast<char*>(request->TakeBuffer()));
    return kFileHttpEvent;
}

int32_t File_HttpBufferResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const int64_t length = BodyLength(request);
    double position = -1;
    bool room = true;
    // The buffer is looked up by its id now: the game may have deleted it meanwhile.
    const auto bufferId = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
    if (IBuffer* buffer = Buffer_Get(bufferId)) {
        room = length <= 0 || MadeRoom(buffer, bufferId, length);
        if (length > 0 && length <= kBufferMaxSize && room) {
            const int32_t end = IBuffer_CopyMemory(buffer, request->m_buffer, static_cast<int32_t>(length), 0,
                                                   static_cast<int32_t>(length), buffer->position,
                                                   buffer->kind == BUFFER_GROW, buffer->kind == BUFFER_WRAP, false);
            if (end >= 0)
                buffer->position = end;
        }
        position = buffer->position;
    }
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"url", 0, UrlOf(request)},
        {"result", position, nullptr},
        {"http_status", static_cast<double>(request->m_httpStatus), nullptr},
        {"response_headers", static_cast<double>(request->m_responseHeaders), nullptr},
        {"status", length > 0 && room ? 0.0 : -1.0, nullptr},
        {"contentLength", static_cast<double>(length), nullptr},
        {"sizeDownloaded", static_cast<double>(length), nullptr},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kFileHttpEvent;
}

int32_t File_HttpFileResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const std::string* path = static_cast<const std::string*>(userData);
    // The request layer wrote the file as the body came and replaced the earlier one only with a
    // whole answer of success.
    const bool written = path != nullptr && request->m_fileWritten;
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"url", 0, UrlOf(request)},
        {"result", 0, path != nullptr ? path->c_str() : ""},
        {"http_status", static_cast<double>(request->m_httpStatus), nullptr},
        {"response_headers", static_cast<double>(request->m_responseHeaders), nullptr},
        {"status", written ? 0.0 : -1.0, nullptr},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kFileHttpEvent;
}

void File_HttpFileCleanup(HTTP_REQ_CONTEXT* request)
{
    delete static_cast<std::string*>(request->m_userData);
    request->m_userData = nullptr;
}
