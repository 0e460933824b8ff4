// Asynchronous HTTP requests. Every request is a record on one global request list; HTTP requests
// run on worker threads of their own (at most 8 at once and HttpBounds::serverWorkers to one server,
// the rest parked until they may start, holding no descriptor nor receive buffer until then), and
// once a frame the main thread reaps the finished workers (LoadSave_HttpProcess) so that the
// asynchronous pass can turn finished records into events and destroy them. Other asynchronous
// records (dialogs, leaderboard downloads) derive from HTTP_REQ_CONTEXT and share the list and the
// id counter.
//
// The list, the worker table and every record's non-atomic fields belong to the main thread; a
// worker writes its own record's buffer, HTTP status and raw header lines, which the main thread
// reads only once the reaping has seen the worker end (status 7).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Value/Code_Value.h"

struct HTTP_REQ_CONTEXT;

// Called by the asynchronous pass for a finished request: fills *mapId with the event's map (or -1)
// and answers the asynchronous event number.
using HttpCompletionFunc = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// Called after the completion, before the record is destroyed; frees the caller's user data.
using HttpCleanupFunc = void (*)(HTTP_REQ_CONTEXT* request);

// Values of HTTP_REQ_CONTEXT::m_status.
constexpr int32_t HTTP_STATUS_RUNNING = 1;       // created, or worker started
constexpr int32_t HTTP_STATUS_RECEIVING = 3;     // response headers in, body arriving
constexpr int32_t HTTP_STATUS_SENDING = 5;       // request opened and being sent
constexpr int32_t HTTP_STATUS_SENDING_POST = 6;  // the same, for a general request with "POST"
constexpr int32_t HTTP_STATUS_FINISHED = 7;      // worker ended, whatever the outcome
constexpr int32_t HTTP_STATUS_PARKED_POST = 8;   // waiting for a free worker
constexpr int32_t HTTP_STATUS_PARKED_GET = 9;    // the same, for a GET or a general request

// Most workers running at once.
constexpr int32_t HTTP_MAX_WORKERS = 8;
// Most body bytes a response may bring unless its request allows more: as many as a script string
// may hold. A response past its request's bound fails with nothing received.
constexpr size_t HTTP_TEXT_BODY_LIMIT = VALUE_TEXT_LIMIT;
// The most any request may allow: the receive buffer's bound less its terminating zero.
constexpr size_t HTTP_MAX_BODY_LIMIT = 0x7FFFFFFE;

// The bounds of every request, so that no server, however slow, holds a worker for good, nor every
// worker at once.
struct HttpBounds {
    int32_t connectSeconds;       // longest connection, name lookup and TLS handshake included
    int32_t stallBytesPerSecond;  // a transfer moving fewer bytes a second than this...
    int32_t stallSeconds;         // ...over the last this many seconds (silence too) is given up
    int32_t totalSeconds;         // longest request, redirects included
    int32_t serverWorkers;        // most workers running to one server (host and port) at once
};
// A trickling, bursting or silent server frees its worker after at most connectSeconds +
// stallSeconds, so a request waiting behind eight of them starts well within a minute. The stall
// rule judges what moved over the whole window, whatever its shape. Only a transfer that keeps above
// the stall rate runs on, up to the total, which leaves room for big downloads on slow links; and
// since one server holds at most serverWorkers of the eight, requests to other servers still start
// while it crawls.
constexpr HttpBounds HTTP_BOUNDS = {15, 1024, 20, 1800, 6};
// Test hook: the bounds of the requests that start from now on, and each server's share of the
// workers from now on (HTTP_BOUNDS until then).
void LoadSave_HttpSetBounds(const HttpBounds& bounds);

// Initial receive buffer of an HTTP request.
constexpr size_t HTTP_RECEIVE_BUFFER_SIZE = 0x20000;

struct HTTP_REQ_CONTEXT {
    // Pushes the new record at the head of the request list with the next request id. The receive
    // buffer is made (MakeBuffer) with `bufferSize`; `url` is copied (may be null).
    HTTP_REQ_CONTEXT(const char* url, int64_t bufferSize, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                     void* userData);
    // Takes the record off the list and frees the buffer, the URL, the raw header lines and the
    // response-header map. A request whose worker may still run is destroyed only through
    // LoadSave_HttpUnlink, which stops the worker first.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    // Appends a response header line (without its line end) to the raw header text, each line
    // ended by CR LF. False, nothing stored, when the text would pass HTTP_MAX_HEADER_BYTES.
    bool AddRawHeaderLine(const char* line, size_t length);
    // Forgets the header lines received so far (a new response follows, e.g. after a redirect).
    void ClearRawHeaders();
    // Hands the receive buffer (a memory-manager block, or null) to the caller, who frees it; the
    // record keeps none. Main thread, once the request has finished.
    uint8_t* TakeBuffer();
    // The raw header lines, CR LF separated and zero-terminated; "" when none.
    const char* RawHeaders() const { return m_rawHeaders != nullptr ? m_rawHeaders : ""; }
    size_t RawHeadersLength() const { return m_rawHeadersLength; }

    HTTP_REQ_CONTEXT* m_next = nullptr;
    uint8_t m_active = 1;  // 0: passed over by the asynchronous pass and the parked restart
    std::atomic<int32_t> m_status{HTTP_STATUS_RUNNING};
    HttpCompletionFunc m_completion;
    HttpCleanupFunc m_cleanup;
    void* m_userData;
    char* m_url = nullptr;
    int32_t m_id;
    int32_t m_httpStatus = 200;                // the response's status code once read (0 when unreadable)
    int32_t m_responseHeaders = -1;            // ds_map id of the response headers, built at reaping
    uint8_t* m_buffer = nullptr;               // memory-manager block
    size_t m_bufferSize = 0;                   // bytes in m_buffer
    // Bytes received, the terminating zero included, which is added only to a whole response: a
    // finished request with none failed.
    std::atomic<int64_t> m_received{0};
    std::atomic<int64_t> m_contentLength{-1};  // the response's Content-Length, -1 when unknown
    // A download into a file (LoadSave_HttpGetFile): the whole response came with a success status
    // and replaced the file.
    bool m_fileWritten = false;

protected:
    // Makes a receive buffer of `bufferSize` bytes filled with 0xFF (none for 0 or less).
    void MakeBuffer(int64_t bufferSize);

private:
    char* m_rawHeaders = nullptr;  // memory-manager block, zero-terminated
    size_t m_rawHeadersLength = 0;
};

// Most bytes of raw header lines kept for one response.
constexpr size_t HTTP_MAX_HEADER_BYTES = 0x100000;

// The first record of the request list (the newest); follow m_next.
HTTP_REQ_CONTEXT* LoadSave_HttpListHead();
// The id the next request will receive, without taking it. Ids run from 0 to INT32_MAX, then from 0
// again, passing over those of requests on the list.
int32_t LoadSave_HttpNextId();
// Where the search for the next id starts (a value below 0 starts at 0); for tests.
void LoadSave_HttpSetNextId(int32_t id);
// The request with that id on the list, or null.
HTTP_REQ_CONTEXT* LoadSave_HttpFind(int32_t id);
// Workers running now (0..HTTP_MAX_WORKERS).
int32_t LoadSave_HttpRunningCount();
// Workers running now to that server ("host:port", as the records of HTTP requests hold it).
int32_t LoadSave_HttpRunningCountTo(const char* server);

// Start a GET, a POST ("Content-Type: application/x-www-form-urlencoded") or a request with any
// method, header lines (CR LF or LF separated) and body. True when the record was made: it then
// runs, waits for a free worker (status 8 for a POST, 9 otherwise) or, when its thread cannot be
// created, is already finished with an error, so its completion always comes. False, with nothing
// made, when the HTTP client cannot be set up. A text body is sent up to its terminating zero; the
// forms with a length send exactly that many bytes (zeros included). A response body longer than
// `bodyLimit` bytes (at most HTTP_MAX_BODY_LIMIT) fails the request.
bool LoadSave_HttpGet(const char* url, HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData,
                      size_t bodyLimit = HTTP_TEXT_BODY_LIMIT);
// A GET whose body goes to the file at `path` (resolved, "/" separated) as it arrives, through a
// temporary file beside it (LoadSaveFileWriter.h) that replaces the file, on the worker, only when
// the whole response came with a status of 200 to 299 (m_fileWritten then); otherwise the file stays
// as it was. The body is never held in memory: the request keeps no receive buffer. A file that
// cannot be written fails the request with an error text naming it and the system's reason.
bool LoadSave_HttpGetFile(const char* url, const char* path, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                          void* userData, size_t bodyLimit);
bool LoadSave_HttpPost(const char* url, const char* body, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                       void* userData);
bool LoadSave_HttpPost(const char* url, const void* body, size_t bodyLength, HttpCompletionFunc completion,
                       HttpCleanupFunc cleanup, void* userData);
bool LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const char* body,
                          HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData);
bool LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body, size_t bodyLength,
                          HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData,
                          size_t bodyLimit = HTTP_TEXT_BODY_LIMIT);

// Once a frame, main thread, just before the asynchronous pass walks the list: every ended worker
// is reaped (its error text printed as "HttpError:%s\n", its response-header map built, its record
// set to status 7) and parked requests start, oldest first, while fewer than 8 workers run; one to a
// server that already has its share of workers is passed over for a later one to another server.
void LoadSave_HttpProcess();

// Removes the record from the list and destroys it; a worker still running it is stopped and
// waited for first.
void LoadSave_HttpUnlink(HTTP_REQ_CONTEXT* request);

// Writes "%s: %s\n" (the failed step's name, the error's text) to the debug console.
void LoadSave_ReportInternetError(const char* name, const char* message);

// Cancels every running transfer, waits for all workers, then runs the cleanup routine of every
// record on the list (no completion) and destroys it, leaving the list empty and the counter as it
// is. Records of other layers on the list are destroyed too: shut those layers down first.
void LoadSave_HttpShutdown();
