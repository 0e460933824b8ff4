// The request list, the worker table and the per-frame reaping of HTTP requests.
#include "LoadSave/LoadSave_Http.h"

#include "Base/Base_Console.h"
#include "LoadSave/Curl/LoadSave_HttpCurl.h"
#include "LoadSave/LoadSave_HttpHeaderMap.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_WrappingIds.h"

#include <algorithm>
#include <climits>
#include <cstring>

static_assert(HTTP_MAX_BODY_LIMIT < HTTP_MAX_RESPONSE_BYTES, "the terminating zero always fits");

namespace {

// Newest first. A record links itself in its constructor and unlinks itself in its destructor.
HTTP_REQ_CONTEXT* s_head = nullptr;
int32_t s_nextId = 0;  // where the search for the next request's id starts
// Read whenever a request is about to start, so a parked request gets the bounds in force when it
// leaves the park, not those at its creation.
HttpBounds s_bounds = HTTP_BOUNDS;

struct CWorkerSlot {
    Thread thread;
    HTTP_REQ_CONTEXT_CURL* request = nullptr;  // null: the slot is free
};

// The running workers. At process exit any worker still running is stopped and waited for, so no
// thread outlives the table; its record stays on the list.
struct CWorkerTable {
    CWorkerSlot slots[HTTP_MAX_WORKERS];
    // Equals the number of slots whose request is not null; whatever fills or frees a slot must
    // change both.
    int32_t count = 0;

    ~CWorkerTable() { StopAll(); }

    // Signals every worker before waiting for any, so the waits overlap instead of adding up. The
    // records are neither finished nor reaped here.
    void StopAll()
    {
        for (CWorkerSlot& slot : slots) {
            if (slot.request != nullptr) {
                slot.thread.RequestStop();
                slot.request->Wake();
            }
        }
        for (CWorkerSlot& slot : slots) {
            slot.thread.Join();
            slot.request = nullptr;
        }
        count = 0;
    }
};

CWorkerTable& Workers()
{
    // Made on first use, so a request started during static initialisation already finds a table.
    static CWorkerTable table;
    return table;
}

// Past INT32_MAX the ids start at 0 again, passing over those of requests still on the list: an
// id is never negative, and never that of a request whose event is still to come.
constexpr WrappingIdRange kRequestIds{0, INT32_MAX};

bool IdInUse(int32_t id)
{
    for (const HTTP_REQ_CONTEXT* request = s_head; request != nullptr; request = request->m_next) {
        if (request->m_id == id)
            return true;
    }
    return false;
}

// A request holds memory, so the list never holds every id and one is always free.
int32_t FreeId()
{
    // Moves the search start to the free id but does not step past it, so asking again gives the
    // same id until a record takes it.
    s_nextId = kRequestIds.FirstFree(s_nextId, IdInUse);
    return s_nextId;
}

// With s_nextId at 5 and request 5 still on the list, this returns 6 and leaves s_nextId at 7.
int32_t TakeId()
{
    const int32_t id = FreeId();
    s_nextId = kRequestIds.After(id);
    return id;
}

void RemoveFromList(HTTP_REQ_CONTEXT* request)
{
    // Walks the links rather than the records, so the head needs no special case. A record that is
    // not on the list changes nothing, which lets the destructor call this after the record was
    // already taken off.
    for (HTTP_REQ_CONTEXT** link = &s_head; *link != nullptr; link = &(*link)->m_next) {
        if (*link == request) {
            *link = request->m_next;
            request->m_next = nullptr;
            return;
        }
    }
}

// Workers running to that server; none to a request without one (an address that cannot be parsed
// fails at once on its worker).
int32_t RunningTo(const char* server)
{
    if (server == nullptr)
        return 0;
    int32_t running = 0;
    for (const CWorkerSlot& slot : Workers().slots) {
        const char* other = slot.request != nullptr ? slot.request->m_server : nullptr;
        running += other != nullptr && std::strcmp(other, server) == 0 ? 1 : 0;
    }
    return running;
}

// A worker is free and the request's server has fewer than its share of the workers.
bool MayStart(const HTTP_REQ_CONTEXT_CURL* request)
{
    // The share is at least 1, since with 0 no request to a server could ever leave the park. With
    // a share of 6, a seventh request to one server waits even though two of the eight workers are
    // free.
    return Workers().count < HTTP_MAX_WORKERS && RunningTo(request->m_server) < std::max(1, s_bounds.serverWorkers);
}

void StartOrPark(HTTP_REQ_CONTEXT_CURL* request, size_t bodyLimit, ThreadEntry routine, int32_t parkedStatus)
{
    // Set before the start, because the worker may run at once. The clamp leaves room for the
    // terminating zero.
    request->m_bodyLimit = std::min(bodyLimit, HTTP_MAX_BODY_LIMIT);
    if (!MayStart(request) || !LoadSave_StartHttpThread(request, routine))
        request->m_status.store(parkedStatus, std::memory_order_release);
}

// The oldest active parked request (the list is newest first), or null.
// Only one that may start now counts: one to a server that has its share of the workers waits, and
// a later one to another server goes first.
HTTP_REQ_CONTEXT_CURL* OldestParked()
{
    // Overwritten at each match, so the last one met, which is the oldest, remains.
    HTTP_REQ_CONTEXT_CURL* oldest = nullptr;
    for (HTTP_REQ_CONTEXT* request = s_head; request != nullptr; request = request->m_next) {
        const int32_t status = request->m_status.load(std::memory_order_acquire);
        if (request->m_active == 0 || (status != HTTP_STATUS_PARKED_POST && status != HTTP_STATUS_PARKED_GET))
            continue;
        // Records of other layers share the list and are not HTTP requests; the cast passes over
        // them.
        auto* curlRequest = dynamic_cast<HTTP_REQ_CONTEXT_CURL*>(request);
        if (curlRequest != nullptr && MayStart(curlRequest))
            oldest = curlRequest;
    }
    return oldest;
}

void StartParked()
{
    // Each round takes one request out of the parked states, either running or finished with an
    // error, so the loop ends. The start cannot be refused for a full table, as the condition has
    // just checked the count.
    while (Workers().count < HTTP_MAX_WORKERS) {
        HTTP_REQ_CONTEXT_CURL* request = OldestParked();
        if (request == nullptr)
            return;
        // The routine is not stored with a parked request, so it is worked out again. The type is
        // tested first because a general request parks with the GET status whatever its method.
        ThreadEntry routine = &LoadSave_HttpGetThread;
        if (dynamic_cast<HTTP_REQ_CONTEXT_FULL*>(request) != nullptr)
            routine = &LoadSave_HttpRequestThread;
        else if (request->m_status.load(std::memory_order_acquire) == HTTP_STATUS_PARKED_POST)
            routine = &LoadSave_HttpPostThread;
        LoadSave_StartHttpThread(request, routine);
    }
}

// Stops and waits for the worker of a request that is being destroyed early.
void StopWorkerOf(HTTP_REQ_CONTEXT* request)
{
    CWorkerTable& table = Workers();
    for (CWorkerSlot& slot : table.slots) {
        if (slot.request == nullptr || slot.request != request)
            continue;
        slot.thread.RequestStop();
        slot.request->Wake();
        // The worker writes into the record, so it must have ended before the caller deletes it.
        slot.thread.Join();
        slot.request = nullptr;
        --table.count;
    }
}

// A GET into memory, or into the file at `path` when that is not null.
bool StartGet(const char* url, const char* path, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
              void* userData, size_t bodyLimit)
{
    // No record exists on this path and neither callback will run, so the user data stays with the
    // caller.
    if (!LoadSave_HttpClientInit())
        return false;
    auto* request = new HTTP_REQ_CONTEXT_CURL(url, nullptr, 0, completion, cleanup, userData);
    // Must be set before StartOrPark, which may start the worker immediately.
    request->m_targetPath = MEM_STRDUP(path);
    StartOrPark(request, bodyLimit, &LoadSave_HttpGetThread, HTTP_STATUS_PARKED_GET);
    return true;
}

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int64_t bufferSize, HttpCompletionFunc completion,
                                   HttpCleanupFunc cleanup, void* userData)
    : m_completion(completion), m_cleanup(cleanup), m_userData(userData), m_url(MEM_STRDUP(url)), m_id(TakeId())
{
    // The id was taken in the initializer list, before the record is linked below, so the search
    // for a free id does not meet this half-built record.
    MakeBuffer(bufferSize);
    m_next = s_head;
    s_head = this;
}

// Does nothing when a buffer already exists, so a second call neither leaks nor resizes it. Sizes
// above HTTP_MAX_RESPONSE_BYTES are cut to that bound.
void HTTP_REQ_CONTEXT::MakeBuffer(int64_t bufferSize)
{
    if (bufferSize <= 0 || m_buffer != nullptr)
        return;
    m_bufferSize = static_cast<size_t>(std::min<int64_t>(bufferSize, HTTP_MAX_RESPONSE_BYTES));
    m_buffer = static_cast<uint8_t*>(MEM_ALLOC(m_bufferSize));
    std::memset(m_buffer, 0xFF, m_bufferSize);
}

// Runs no callback: the user data must have been released through m_cleanup before the record is
// deleted.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    RemoveFromList(this);
    Http_FreeHeaderMap(m_responseHeaders);
    MEM_FREE(m_buffer);
    MEM_FREE(m_url);
    MEM_FREE(m_rawHeaders);
}

bool HTTP_REQ_CONTEXT::AddRawHeaderLine(const char* line, size_t length)
{
    // The first test keeps the subtraction in the second from wrapping below zero. With 1048570 of
    // the 1048576 bytes used, a line of up to 4 bytes still fits beside its CR LF. The terminating
    // zero is not counted in the limit.
    if (m_rawHeadersLength + 2 > HTTP_MAX_HEADER_BYTES || length > HTTP_MAX_HEADER_BYTES - m_rawHeadersLength - 2)
        return false;
    // Three more bytes than the line: CR, LF and the terminating zero.
    const size_t needed = m_rawHeadersLength + length + 3;
    const size_t capacity = MemoryManager::GetSize(m_rawHeaders);
    // Doubling keeps many short lines from reallocating each time. With 250 bytes in a block of
    // 256, a line of 10 needs 263 and the block grows to 512.
    if (needed > capacity)
        m_rawHeaders = static_cast<char*>(MEM_REALLOC(m_rawHeaders, std::max({needed, capacity * 2, size_t{256}})));
    std::memcpy(m_rawHeaders + m_rawHeadersLength, line, length);
    m_rawHeadersLength += length;
    // Copies the literal's zero as well, but the length grows by 2 only, so the next line
    // overwrites that zero and the text stays terminated.
    std::memcpy(m_rawHeaders + m_rawHeadersLength, "\r\n", 3);
    m_rawHeadersLength += 2;
    return true;
}

void HTTP_REQ_CONTEXT::ClearRawHeaders()
{
    // Keeps the block for the next response's lines; a length of zero is what makes the header map
    // come out as -1.
    m_rawHeadersLength = 0;
    if (m_rawHeaders != nullptr)
        m_rawHeaders[0] = 0;
}

uint8_t* HTTP_REQ_CONTEXT::TakeBuffer()
{
    uint8_t* buffer = m_buffer;
    // Cleared so that the destructor does not free the block the caller now owns.
    m_buffer = nullptr;
    m_bufferSize = 0;
    return buffer;
}

HTTP_REQ_CONTEXT* LoadSave_HttpListHead()
{
    return s_head;
}

int32_t LoadSave_HttpNextId()
{
    return FreeId();
}

void LoadSave_HttpSetNextId(int32_t id)
{
    s_nextId = id < 0 ? 0 : id;
}

HTTP_REQ_CONTEXT* LoadSave_HttpFind(int32_t id)
{
    for (HTTP_REQ_CONTEXT* request = s_head; request != nullptr; request = request->m_next) {
        if (request->m_id == id)
            return request;
    }
    return nullptr;
}

void LoadSave_HttpSetBounds(const HttpBounds& bounds)
{
    s_bounds = bounds;
}

int32_t LoadSave_HttpRunningCount()
{
    return Workers().count;
}

int32_t LoadSave_HttpRunningCountTo(const char* server)
{
    return RunningTo(server);
}

bool LoadSave_StartHttpThread(HTTP_REQ_CONTEXT_CURL* request, ThreadEntry routine)
{
    // Main thread only, like all use of the table. False means that nothing was touched and the
    // request may be parked; true means that its status is already settled and must not be
    // overwritten.
    CWorkerTable& table = Workers();
    if (table.count >= HTTP_MAX_WORKERS)
        return false;
    // Finds a slot for certain, as a count below the maximum means at least one is free.
    CWorkerSlot* slot = std::find_if(std::begin(table.slots), std::end(table.slots),
                                     [](const CWorkerSlot& entry) { return entry.request == nullptr; });
    // Status and bounds are set before the thread starts. Afterwards the worker moves the status
    // on itself, and a later store here could undo that.
    request->m_status.store(HTTP_STATUS_RUNNING, std::memory_order_release);
    request->Begin(s_bounds);
    if (!slot->thread.Start(routine, request)) {
        // Finished at once, so its completion still comes.
        const char* reason = std::strerror(slot->thread.ErrorCode());
        LoadSave_ReportInternetError("Create Http Thread", reason);
        LoadSave_SetInternetError("Create Http Thread", reason, request);
        // The slot was never filled, so reaping will not see this request and it has to be marked
        // finished here.
        request->m_status.store(HTTP_STATUS_FINISHED, std::memory_order_release);
        return true;
    }
    slot->request = request;
    ++table.count;
    return true;
}

bool LoadSave_HttpGet(const char* url, HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData,
                      size_t bodyLimit)
{
    return StartGet(url, nullptr, completion, cleanup, userData, bodyLimit);
}

bool LoadSave_HttpGetFile(const char* url, const char* path, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                          void* userData, size_t bodyLimit)
{
    // A null path becomes an empty one, because StartGet takes null to mean a download into
    // memory.
    return StartGet(url, path != nullptr ? path : "", completion, cleanup, userData, bodyLimit);
}

bool LoadSave_HttpPost(const char* url, const char* body, HttpCompletionFunc completion, HttpCleanupFunc cleanup,
                       void* userData)
{
    return LoadSave_HttpPost(url, body, body != nullptr ? std::strlen(body) : 0, completion, cleanup, userData);
}

bool LoadSave_HttpPost(const char* url, const void* body, size_t bodyLength, HttpCompletionFunc completion,
                       HttpCleanupFunc cleanup, void* userData)
{
    if (!LoadSave_HttpClientInit())
        return false;
    auto* request = new HTTP_REQ_CONTEXT_CURL(url, body, bodyLength, completion, cleanup, userData);
    // A POST has no limit parameter, so its response is held to the text limit.
    StartOrPark(request, HTTP_TEXT_BODY_LIMIT, &LoadSave_HttpPostThread, HTTP_STATUS_PARKED_POST);
    return true;
}

bool LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const char* body,
                          HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData)
{
    return LoadSave_HttpRequest(url, method, headers, body, body != nullptr ? std::strlen(body) : 0, completion,
                                cleanup, userData);
}

bool LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body, size_t bodyLength,
                          HttpCompletionFunc completion, HttpCleanupFunc cleanup, void* userData, size_t bodyLimit)
{
    if (!LoadSave_HttpClientInit())
        return false;
    auto* request = new HTTP_REQ_CONTEXT_FULL(url, method, headers, body, bodyLength, completion, cleanup, userData);
    // Parks with the GET status even when the method is "POST"; StartParked recognises a general
    // request by its type.
    StartOrPark(request, bodyLimit, &LoadSave_HttpRequestThread, HTTP_STATUS_PARKED_GET);
    return true;
}

void LoadSave_HttpProcess()
{
    CWorkerTable& table = Workers();
    for (CWorkerSlot& slot : table.slots) {
        // A worker that is still running is left for a later frame, so this pass does not wait on
        // a transfer.
        if (slot.request == nullptr || slot.thread.IsRunning())
            continue;
        // Joined before any plain field is read, since the worker wrote those fields without a
        // lock.
        slot.thread.Join();
        HTTP_REQ_CONTEXT_CURL* request = slot.request;
        slot.request = nullptr;
        --table.count;
        request->EndTransfer();
        if (request->HasError())
            DebugConsole.Output("HttpError:%s\n", request->m_errorText);
        request->m_responseHeaders = Http_BuildHeaderMap(*request);
        // Stored last, so that whoever sees status 7 also finds the error text and the header map
        // in place.
        request->m_status.store(HTTP_STATUS_FINISHED, std::memory_order_release);
    }
    // Comes after the reaping, so the slots just freed are filled again in the same frame.
    StartParked();
}

void LoadSave_HttpUnlink(HTTP_REQ_CONTEXT* request)
{
    if (request == nullptr)
        return;
    // The worker has to stop first, as it still uses the record. Neither the completion nor the
    // cleanup routine runs here.
    StopWorkerOf(request);
    RemoveFromList(request);
    delete request;
}

void LoadSave_ReportInternetError(const char* name, const char* message)
{
    DebugConsole.Output("%s: %s\n", name != nullptr ? name : "", message != nullptr ? message : "");
}

void LoadSave_HttpShutdown()
{
    // All workers end before the first record is destroyed, since each one writes into its own.
    Workers().StopAll();
    while (s_head != nullptr) {
        HTTP_REQ_CONTEXT* request = s_head;
        // The record leaves the list before its cleanup runs, so a search by id no longer finds
        // it. The head is read afresh each round, so a record added by a cleanup routine is
        // destroyed as well.
        s_head = request->m_next;
        request->m_next = nullptr;
        if (request->m_cleanup != nullptr)
            request->m_cleanup(request);
        delete request;
    }
}
