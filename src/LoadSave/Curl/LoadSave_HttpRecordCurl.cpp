// The libcurl request records and their receive buffer.
#include "LoadSave/Curl/LoadSave_HttpCurl.h"

#include "Platform/MemoryManager.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    EndTransfer();
    MEM_FREE(m_body);
    MEM_FREE(m_server);
}

void HTTP_REQ_CONTEXT_CURL::Begin(const HttpBounds& bounds)
{
    if (m_multi == nullptr)
        m_multi = curl_multi_init();
    MakeBuffer(static_cast<int64_t>(HTTP_RECEIVE_BUFFER_SIZE));
    m_bounds = bounds;
}

void HTTP_REQ_CONTEXT_CURL::EndTransfer()
{
    if (m_multi != nullptr)
        curl_multi_cleanup(m_multi);
    m_multi = nullptr;
}

void HTTP_REQ_CONTEXT_CURL::Wake()
{
    if (m_multi != nullptr)
        curl_multi_wakeup(m_multi);
}

void HTTP_REQ_CONTEXT_CURL::GrowBuffer(size_t size)
{
    size = std::min(size, HTTP_MAX_RESPONSE_BYTES);
    if (size <= m_bufferSize)
        return;
    m_buffer = static_cast<uint8_t*>(MEM_GROW(m_buffer, size));
    m_bufferSize = size;
}

bool HTTP_REQ_CONTEXT_CURL::AppendReceived(const void* data, size_t length)
{
    const auto received = static_cast<size_t>(m_received.load(std::memory_order_relaxed));
    // Appends never pass the bound, which leaves room for the terminating zero.
    if (length > m_bodyLimit - received)
        return false;
    if (length == 0)
        return true;
    const size_t needed = received + length;
    if (needed > m_bufferSize)
        GrowBuffer(std::max(needed, std::min(m_bufferSize + m_bufferSize / 2, m_bodyLimit + 1)));
    std::memcpy(m_buffer + received, data, length);
    m_received.store(static_cast<int64_t>(needed), std::memory_order_release);
    return true;
}

bool HTTP_REQ_CONTEXT_CURL::AppendTerminator()
{
    const auto received = static_cast<size_t>(m_received.load(std::memory_order_relaxed));
    if (received >= HTTP_MAX_RESPONSE_BYTES)
        return false;
    if (received + 1 > m_bufferSize)
        GrowBuffer(received + 1);
    m_buffer[received] = 0;
    m_received.store(static_cast<int64_t>(received + 1), std::memory_order_release);
    return true;
}

void HTTP_REQ_CONTEXT_CURL::PreallocateFor(int64_t contentLength)
{
    if (contentLength < 0)
        return;
    const auto wanted = static_cast<uint64_t>(contentLength) + 1;
    GrowBuffer(static_cast<size_t>(std::min<uint64_t>({wanted, HTTP_PREALLOCATE_LIMIT, m_bodyLimit + 1})));
}

void HTTP_REQ_CONTEXT_CURL::DropReceived()
{
    m_received.store(0, std::memory_order_release);
    MEM_FREE(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = 0;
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
    std::snprintf(request->m_errorText, sizeof request->m_errorText, "%s: %s\n", name != nullptr ? name : "",
                  message != nullptr ? message : "");
}
