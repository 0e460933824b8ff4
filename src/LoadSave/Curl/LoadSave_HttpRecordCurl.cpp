// The libcurl request records and their receive buffer.
#include "LoadSave/Curl/LoadSave_HttpCurl.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Keeps one request's transfer state: the body to send, the response so far and the error texts.
// Begin makes the multi handle and, depending on m_targetPath, either a receive buffer or a file
// writer, so that path has to be set first. TakeBody then takes the pieces of the response,
// FinishBody completes it, and DropReceived discards it after a failure. The received count links
// these steps: it says where the next bytes go, and the append paths raise it with release order
// only once the bytes are in place.
HTTP_REQ_CONTEXT_CURL::HTTP_REQ_CONTEXT_CURL(const char* url, const void* body, size_t bodyLength,
                                             HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData)
    : HTTP_REQ_CONTEXT(url, 0, completion, cleanup, userData), m_server(LoadSave_HttpServerOf(url))
{
    if (body != nullptr && bodyLength > 0) {
        m_body = static_cast<uint8_t*>(MEM_ALLOC(bodyLength));
        std::memcpy(m_body, body, bodyLength);
        m_bodyLength = bodyLength;
    }
}

HTTP_REQ_CONTEXT_CURL::~HTTP_REQ_CONTEXT_CURL()
{
    MEM_FREE(m_targetPath);
    EndTransfer();
    MEM_FREE(m_body);
    MEM_FREE(m_server);
}

void HTTP_REQ_CONTEXT_CURL::Begin(const HttpBounds& bounds)
{
    // A handle already there is kept, so a repeated call does not leak it.
    if (m_multi == nullptr)
        m_multi = curl_multi_init();
    if (m_targetPath != nullptr)
        m_file = std::make_unique<CWholeFileWriter>(m_targetPath);
    else
        MakeBuffer(static_cast<int64_t>(HTTP_RECEIVE_BUFFER_SIZE));
    m_bounds = bounds;
}

void HTTP_REQ_CONTEXT_CURL::EndTransfer()
{
    if (m_multi != nullptr)
        curl_multi_cleanup(m_multi);
    // Cleared so that a second call, such as the destructor's, does not clean up the same handle
    // twice.
    m_multi = nullptr;
}

void HTTP_REQ_CONTEXT_CURL::Wake()
{
    if (m_multi != nullptr)
        curl_multi_wakeup(m_multi);
}

bool HTTP_REQ_CONTEXT_CURL::GrowBuffer(size_t size)
{
    size = std::min(size, HTTP_MAX_RESPONSE_BYTES);
    if (size <= m_bufferSize)
        return true;
    // The result is held apart until it is known to be good, so a failed growth leaves m_buffer
    // and m_bufferSize as they were, still matching each other.
    auto* grown = static_cast<uint8_t*>(MEM_TRY_GROW(m_buffer, size));
    if (grown == nullptr)
        return false;
    m_buffer = grown;
    m_bufferSize = size;
    return true;
}

HttpAppend HTTP_REQ_CONTEXT_CURL::TakeBody(const void* data, size_t length, int responseCode)
{
    if (m_targetPath == nullptr)
        return AppendReceived(data, length);
    const auto received = static_cast<size_t>(m_received.load(std::memory_order_relaxed));
    // Subtracting avoids the overflow that received + length could have. With a limit of 1000 and
    // 900 received, 100 more bytes pass and 101 are refused whole. The test comes before the
    // status check, so the body of an error response is bounded too.
    if (length > m_bodyLimit - received)
        return HttpAppend::PastBound;
    // Only a success response may become the file; another's body is counted for the progress.
    if (responseCode >= 200 && responseCode < 300) {
        const HttpAppend written = WriteToFile(data, length);
        if (written != HttpAppend::Done)
            return written;
    }
    // Reached only after a successful write, so bytes that failed to reach the file are not
    // counted.
    m_received.store(static_cast<int64_t>(received + length), std::memory_order_release);
    return HttpAppend::Done;
}

HttpAppend HTTP_REQ_CONTEXT_CURL::WriteToFile(const void* data, size_t length)
{
    // With no writer the write fails as EBADF, which gives BodyFailureText a reason to show.
    m_fileError = m_file != nullptr ? m_file->Write(data, length) : EBADF;
    return m_fileError == 0 ? HttpAppend::Done : HttpAppend::FileError;
}

HttpAppend HTTP_REQ_CONTEXT_CURL::FinishBody(int responseCode)
{
    if (m_targetPath == nullptr)
        return AppendTerminator() ? HttpAppend::Done : HttpAppend::NoMemory;
    // A response such as 404 still ends as Done, but its writer is not committed, so it does not
    // replace the file.
    if (responseCode < 200 || responseCode >= 300)
        return HttpAppend::Done;
    m_fileError = m_file != nullptr ? m_file->Commit() : EBADF;
    m_file.reset();
    m_fileWritten = m_fileError == 0;
    return m_fileWritten ? HttpAppend::Done : HttpAppend::FileError;
}

HttpAppend HTTP_REQ_CONTEXT_CURL::AppendReceived(const void* data, size_t length)
{
    const auto received = static_cast<size_t>(m_received.load(std::memory_order_relaxed));
    // Appends never pass the bound, which leaves room for the terminating zero.
    if (length > m_bodyLimit - received)
        return HttpAppend::PastBound;
    if (length == 0)
        return HttpAppend::Done;
    const size_t needed = received + length;
    // With a buffer of 1000 bytes, 900 received and 200 more, 1100 are needed and growth by half
    // gives 1500, so 1500 is asked for. With 700 more, the needed 1600 wins. A body limit of 1200
    // would cut the 1500 to 1201.
    if (needed > m_bufferSize &&
        !GrowBuffer(std::max(needed, std::min(m_bufferSize + m_bufferSize / 2, m_bodyLimit + 1))))
        return HttpAppend::NoMemory;
    std::memcpy(m_buffer + received, data, length);
    m_received.store(static_cast<int64_t>(needed), std::memory_order_release);
    return HttpAppend::Done;
}

bool HTTP_REQ_CONTEXT_CURL::AppendTerminator()
{
    const auto received = static_cast<size_t>(m_received.load(std::memory_order_relaxed));
    // The count is tested here because GrowBuffer cuts an oversized request down and still answers
    // true, which would leave no byte for the zero.
    if (received >= HTTP_MAX_RESPONSE_BYTES || !GrowBuffer(received + 1))
        return false;
    m_buffer[received] = 0;
    // Since the zero is counted, an empty body ends with a count of 1. Bytes appended later would
    // land behind the zero.
    m_received.store(static_cast<int64_t>(received + 1), std::memory_order_release);
    return true;
}

void HTTP_REQ_CONTEXT_CURL::PreallocateFor(int64_t contentLength)
{
    if (contentLength < 0 || m_targetPath != nullptr)
        return;
    // Adding one as unsigned keeps the largest int64_t from overflowing. A length of 5000 asks for
    // 5001 bytes, if the body limit allows it.
    const auto wanted = static_cast<uint64_t>(contentLength) + 1;
    // Only a head start: a buffer the system cannot give now fails when the bytes come.
    GrowBuffer(static_cast<size_t>(std::min<uint64_t>({wanted, HTTP_PREALLOCATE_LIMIT, m_bodyLimit + 1})));
}

const char* HTTP_REQ_CONTEXT_CURL::BodyFailureText(HttpAppend failure)
{
    switch (failure) {
    case HttpAppend::Done:
        return "";
    case HttpAppend::PastBound:
        std::snprintf(m_bodyFailure, sizeof m_bodyFailure, "the response is larger than %zu bytes", m_bodyLimit);
        break;
    case HttpAppend::NoMemory:
        std::snprintf(m_bodyFailure, sizeof m_bodyFailure, "no memory to hold more than %lld bytes of the response",
                      static_cast<long long>(m_received.load(std::memory_order_relaxed)));
        break;
    case HttpAppend::FileError:
        std::snprintf(m_bodyFailure, sizeof m_bodyFailure, "cannot write '%s': %s",
                      Support_ShownText(m_targetPath).c_str(), std::strerror(m_fileError));
        break;
    }
    // The next failure overwrites this text, so a caller that needs it longer has to copy it.
    return m_bodyFailure;
}

void HTTP_REQ_CONTEXT_CURL::DropReceived()
{
    // Count, pointer and size are reset together: a stale size would let the next append write
    // through a null buffer.
    m_received.store(0, std::memory_order_release);
    MEM_FREE(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_file.reset();
    m_fileWritten = false;
}

HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* url, const char* method, const char* headers, const void* body,
                                             size_t bodyLength, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                                             void* userData)
    : HTTP_REQ_CONTEXT_CURL(url, body, bodyLength, completion, cleanup, userData), m_method(MEM_STRDUP(method)),
      m_headers(MEM_STRDUP(headers))
{
}

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL()
{
    MEM_FREE(m_method);
    MEM_FREE(m_headers);
}

void LoadSave_SetInternetError(const char* name, const char* message, HTTP_REQ_CONTEXT_CURL* request)
{
    if (request == nullptr)
        return;
    // Even with both texts null this writes a colon and a newline, so HasError answers true after
    // any call with a request.
    std::snprintf(request->m_errorText, sizeof request->m_errorText, "%s: %s\n", name != nullptr ? name : "",
                  message != nullptr ? message : "");
}
