// The completion routines of the HTTP builtins: each builds the map of the HTTP event from the
// finished request.
#include "Function/Function_FileHttp.h"

#include <cstdint>
#include <string>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSave_Http.h"
#include "Support/Support_DSMap.h"

namespace {

// Whether the response came whole: a failed transfer counts no bytes, a whole one counts its
// terminating zero too.
bool CameWhole(const HTTP_REQ_CONTEXT* request)
{
    return request->m_received.load() > 0 && request->m_buffer != nullptr;
}

// The bytes of the response body (the request counts a terminating zero too).
int64_t BodyLength(const HTTP_REQ_CONTEXT* request)
{
    const int64_t received = request->m_received.load();
    const int64_t length = received > 0 ? received - 1 : 0;
    return request->m_buffer != nullptr && static_cast<uint64_t>(length) <= request->m_bufferSize
               ? length
               : 0;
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
    // The buffer is looked up by its id now: the game may have deleted it meanwhile.
    if (IBuffer* buffer = Buffer_Get(static_cast<int32_t>(reinterpret_cast<intptr_t>(userData)))) {
        if (length > 0 && length <= kBufferMaxSize) {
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
        {"status", length > 0 ? 0.0 : -1.0, nullptr},
        {"contentLength", static_cast<double>(length), nullptr},
        {"sizeDownloaded", static_cast<double>(length), nullptr},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kFileHttpEvent;
}

int32_t File_HttpFileResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const std::string* path = static_cast<const std::string*>(userData);
    // Only a whole answer of success replaces the file, whole; a failed transfer or an HTTP error
    // leaves the earlier file as it was.
    const bool success = request->m_httpStatus >= 200 && request->m_httpStatus < 300;
    const bool written = path != nullptr && CameWhole(request) && success &&
                         LoadSave_WriteSaveFile(path->c_str(), request->m_buffer,
                                                static_cast<size_t>(BodyLength(request)));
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
