// HTTP requests carried out by libcurl: one easy handle per request, driven on the request's own
// worker thread. The worker touches only its record, its curl handles and the memory manager.
#pragma once

#include "LoadSave/LoadSaveFileWriter.h"
#include "LoadSave/LoadSave_Http.h"
#include "Platform/Platform_Thread.h"

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr size_t HTTP_ERROR_TEXT_SIZE = 512;
// Largest receive buffer: the response's bytes and the terminating zero.
constexpr size_t HTTP_MAX_RESPONSE_BYTES = 0x7FFFFFFF;
// A Content-Length grows the buffer ahead of the data only up to this size.
constexpr size_t HTTP_PREALLOCATE_LIMIT = 0x1000000;

// What became of received bytes.
enum class HttpAppend {
    Done,
    PastBound,  // the body would pass the request's bound
    NoMemory,   // the receive buffer could not grow
    FileError,  // the download's file could not be written (FileError() tells why)
};

// A GET or POST request.
struct HTTP_REQ_CONTEXT_CURL : HTTP_REQ_CONTEXT {
    // The body (may be null) is copied into a block of its own and sent with exactly `bodyLength`
    // bytes. A request waiting its turn holds nothing more: see Begin.
    HTTP_REQ_CONTEXT_CURL(const char* url, const void* body, size_t bodyLength, HttpCompletionFunc completion,
                          HttpCleanupFunc cleanup, void* userData);
    ~HTTP_REQ_CONTEXT_CURL() override;

    // Main thread, as the request's worker is about to start: takes the multi handle (a wake-up
    // descriptor pair), the receive buffer of HTTP_RECEIVE_BUFFER_SIZE bytes (a download into a file
    // takes the file's writer instead, which opens nothing yet) and the bounds the transfer keeps.
    // The worker finds m_multi null when it could not be made.
    void Begin(const HttpBounds& bounds);
    // Main thread, once the worker has ended: gives back the multi handle, its descriptors and any
    // connection it kept. The received bytes stay for the completion.
    void EndTransfer();

    // Cuts short the worker's wait for the network so it sees a stop request at once. Any thread.
    void Wake();
    bool HasError() const { return m_errorText[0] != 0; }

    // Receive side, worker thread. Takes bytes of the body of the response whose status is
    // `responseCode`: a download into a file (m_targetPath) writes those of a success response (200
    // to 299) to the file's temporary file and only counts those of another; any other request
    // appends them to the receive buffer. Nothing is kept of bytes that would take the body past
    // m_bodyLimit, or that cannot be written or held.
    HttpAppend TakeBody(const void* data, size_t length, int responseCode);
    // The whole response has come: a download into a file replaces its file by the temporary one
    // when the status is a success (m_fileWritten), any other request appends and counts the
    // terminating zero. NoMemory or FileError when that fails.
    HttpAppend FinishBody(int responseCode);
    // Appends bytes at the received count, growing the buffer by half (or to what the bytes need,
    // never past the body bound and its zero); a large buffer grows where it lies or has its pages
    // remapped, so the body is not copied on every growth. A growth the system cannot give fails
    // (NoMemory) rather than ending the process.
    HttpAppend AppendReceived(const void* data, size_t length);
    // Appends and counts the terminating zero.
    bool AppendTerminator();
    // Grows the buffer for an announced Content-Length (length + 1, at most HTTP_PREALLOCATE_LIMIT
    // and the body bound), when the memory is there; a download into a file takes none.
    void PreallocateFor(int64_t contentLength);
    // A failed transfer keeps nothing of what came: the received count goes back to 0, the buffer
    // is given back and a download's temporary file removed, its file left as it was.
    void DropReceived();
    // What became of bytes that could not be kept (the bound, the memory, or the file named with the
    // system's reason), in a text of the record's own.
    const char* BodyFailureText(HttpAppend failure);

    void* m_multi = nullptr;  // the curl multi handle while the worker runs, so that any thread can wake it
    size_t m_bodyLimit = HTTP_TEXT_BODY_LIMIT;  // most body bytes; set before the worker starts
    char* m_targetPath = nullptr;  // a download into a file: the file's resolved path; set before Begin
    HttpBounds m_bounds = HTTP_BOUNDS;
    char* m_server = nullptr;  // "host:port" of the URL (LoadSave_HttpServerOf), null when it has none
    uint8_t* m_body = nullptr;
    size_t m_bodyLength = 0;
    char m_errorText[HTTP_ERROR_TEXT_SIZE] = {};  // "" when no error

private:
    bool GrowBuffer(size_t size);
    HttpAppend WriteToFile(const void* data, size_t length);

    std::unique_ptr<CWholeFileWriter> m_file;  // a download into a file, while it runs
    int m_fileError = 0;                       // the error number of its failed write
    char m_bodyFailure[HTTP_ERROR_TEXT_SIZE] = {};
};

// A request with any method and the caller's header lines.
struct HTTP_REQ_CONTEXT_FULL : HTTP_REQ_CONTEXT_CURL {
    HTTP_REQ_CONTEXT_FULL(const char* url, const char* method, const char* headers, const void* body, size_t bodyLength,
                          HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData);
    ~HTTP_REQ_CONTEXT_FULL() override;

    char* m_method;   // null or empty means "GET"
    char* m_headers;  // null when none
};

// Sets up the HTTP client on first use (main thread); false when it cannot be set up.
bool LoadSave_HttpClientInit();

// The server of a URL as "host:port" in lower case, the port being the scheme's when the URL names
// none: a memory-manager block the caller frees, or null when the URL cannot be parsed.
char* LoadSave_HttpServerOf(const char* url);

// Worker routines; the thread's data is the request. Exit code 0 for success, -1 for a failure
// (with the request's error text set).
int LoadSave_HttpGetThread(Thread* thread);
int LoadSave_HttpPostThread(Thread* thread);
int LoadSave_HttpRequestThread(Thread* thread);

// Starts the request's worker. False when HTTP_MAX_WORKERS workers run. True otherwise, also when
// the thread cannot be created: the request is then reported and finished at once (status 7) with
// the error text "Create Http Thread: ...".
bool LoadSave_StartHttpThread(HTTP_REQ_CONTEXT_CURL* request, ThreadEntry routine);

// Writes "%s: %s\n" (the failed step, the error's text) into the request's error text, cut to 511
// characters.
void LoadSave_SetInternetError(const char* name, const char* message, HTTP_REQ_CONTEXT_CURL* request);
