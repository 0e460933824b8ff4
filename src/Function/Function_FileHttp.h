// The HTTP builtins' parts: the header text of http_request and the completion routines that turn
// a finished request into the map of its HTTP event (62).
#pragma once

#include <cstdint>
#include <string>

struct HTTP_REQ_CONTEXT;

// The asynchronous event of a finished HTTP request.
constexpr int32_t kFileHttpEvent = 62;

// "key: value\r\n" for every entry of the map of that id, in its iteration order. Keys and values
// that are strings are written as they are, reals as string() writes them; an entry of another
// kind is left out with a console line. "" when the id names no map.
std::string File_HttpHeaderText(int32_t mapId);

// Text map: "id", "url", "result" (the received bytes as a string), "http_status",
// "response_headers" and "status" (0 when a byte arrived, else -1).
int32_t File_HttpTextResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// Buffer map: the received bytes are written into the buffer whose id is the user data at its
// position, which moves past them; the text map's keys with "result" the new position (-1 when the
// buffer is gone), plus "contentLength" and "sizeDownloaded", the bytes received.
int32_t File_HttpBufferResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// File map: the received bytes are written to the path the user data holds (a std::string);
// "result" that path and "status" 0 when the file was written, else -1.
int32_t File_HttpFileResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// Frees the path of a file request.
void File_HttpFileCleanup(HTTP_REQ_CONTEXT* request);
