// The worker routines: one libcurl easy handle per request, driven through the record's multi handle
// so that a stop request (shutdown) interrupts even an idle connection at once.
#include "LoadSave/Curl/LoadSave_HttpCurl.h"
#include "Support/Support_StallWatch.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Names of the failed step in error texts.
constexpr const char* kStepUrl = "InternetCanonicalizeUrl";
constexpr const char* kStepOpen = "HttpOpenRequest";
constexpr const char* kStepConnect = "InternetConnect";
constexpr const char* kStepSend = "HttpSendRequest";
constexpr const char* kStepRead = "InternetReadFile";
constexpr const char* kStepWrite = "WriteFile";

constexpr const char* kUserAgent = "Corvantix HTTP";
constexpr long kMaxRedirects = 10;
constexpr int kWaitMilliseconds = 1000;

enum class HttpKind { Get, Post, General };

class CCurlEasy {
public:
    CCurlEasy() : m_handle(curl_easy_init()) {}
    ~CCurlEasy()
    {
        if (m_handle != nullptr)
            curl_easy_cleanup(m_handle);
    }
    CCurlEasy(const CCurlEasy&) = delete;
    CCurlEasy& operator=(const CCurlEasy&) = delete;
    CURL* Get() const { return m_handle; }

private:
    CURL* m_handle;
};

class CCurlUrl {
public:
    CCurlUrl() : m_handle(curl_url()) {}
    ~CCurlUrl() { curl_url_cleanup(m_handle); }
    CCurlUrl(const CCurlUrl&) = delete;
    CCurlUrl& operator=(const CCurlUrl&) = delete;
    CURLU* Get() const { return m_handle; }

private:
    CURLU* m_handle;
};

class CCurlHeaders {
public:
    CCurlHeaders() = default;
    ~CCurlHeaders() { curl_slist_free_all(m_list); }
    CCurlHeaders(const CCurlHeaders&) = delete;
    CCurlHeaders& operator=(const CCurlHeaders&) = delete;
    bool Add(const char* line)
    {
        curl_slist* grown = curl_slist_append(m_list, line);
        if (grown == nullptr)
            return false;
        m_list = grown;
        return true;
    }
    curl_slist* Get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// What the curl callbacks learn during one transfer.
struct CTransfer {
    HTTP_REQ_CONTEXT_CURL* request;
    CStallWatch stall = {};       // started once the first connection is made
    bool responseSeen = false;        // a status line arrived
    int responseCode = 0;             // of the latest status line
    bool bodySeen = false;            // a byte of the final response's body arrived
    const char* abortStep = nullptr;  // set when a callback stopped the transfer
    const char* abortMessage = nullptr;
    char messageText[96] = {};  // a message formed by a callback
};

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<CTransfer*>(context);
    HTTP_REQ_CONTEXT_CURL* request = transfer->request;
    const size_t length = size * count;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);

    if (StartsWithNoCase(line, "HTTP/")) {
        // A new response (the first, or the next after a redirect or an interim reply).
        transfer->responseSeen = true;
        request->ClearRawHeaders();
        request->m_contentLength.store(-1, std::memory_order_release);
        const size_t blank = line.find(' ');
        transfer->responseCode =
            blank == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(blank + 1)).c_str());
    } else if (line.empty()) {
        // The end of a response's header block; an interim reply (1xx) is followed by another.
        if (transfer->responseCode >= 200)
            request->m_status.store(HTTP_STATUS_RECEIVING, std::memory_order_release);
        return length;
    } else if (StartsWithNoCase(line, "Content-Length:")) {
        const std::string digits(line.substr(15));
        char* end = nullptr;
        const long long value = std::strtoll(digits.c_str(), &end, 10);
        if (end != digits.c_str() && value >= 0) {
            request->m_contentLength.store(value, std::memory_order_release);
            request->PreallocateFor(value);
        }
    }
    transfer->stall.Add(static_cast<int64_t>(length));
    if (!request->AddRawHeaderLine(line.data(), line.size())) {
        transfer->abortStep = kStepSend;
        transfer->abortMessage = "response headers too large";
        return 0;
    }
    return length;
}

// The step to blame when received bytes could not be kept.
const char* BodyStep(HttpAppend failure)
{
    return failure == HttpAppend::FileError ? kStepWrite : kStepRead;
}

size_t OnData(char* data, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<CTransfer*>(context);
    const size_t length = size * count;
    transfer->bodySeen = true;
    transfer->request->m_status.store(HTTP_STATUS_RECEIVING, std::memory_order_release);
    const HttpAppend taken = transfer->request->TakeBody(data, length, transfer->responseCode);
    if (taken != HttpAppend::Done) {
        transfer->abortStep = BodyStep(taken);
        transfer->abortMessage = transfer->request->BodyFailureText(taken);
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// The connection is made (or reused) and a request is about to go out: the stall rule judges the
// transfer from the first such moment on, so that the connection's own bound covers what came before.
int OnConnected(void* context, char* /*primaryIp*/, char* /*localIp*/, int /*primaryPort*/, int /*localPort*/)
{
    auto* transfer = static_cast<CTransfer*>(context);
    if (!transfer->stall.Started()) {
        const HttpBounds& bounds = transfer->request->m_bounds;
        transfer->stall.Start(int64_t{bounds.stallBytesPerSecond} * bounds.stallSeconds,
                              int64_t{bounds.stallSeconds} * 1000, SteadyMilliseconds());
    }
    return CURL_PREREQFUNC_OK;
}

// Called at least once a second while the transfer runs, whether or not anything moves.
int OnProgress(void* context, curl_off_t /*downloadTotal*/, curl_off_t downloaded, curl_off_t /*uploadTotal*/,
               curl_off_t uploaded)
{
    auto* transfer = static_cast<CTransfer*>(context);
    if (!transfer->stall.Stalled(downloaded + uploaded, SteadyMilliseconds()))
        return 0;
    const HttpBounds& bounds = transfer->request->m_bounds;
    std::snprintf(transfer->messageText, sizeof transfer->messageText,
                  "fewer than %d bytes a second came or went for %d seconds", bounds.stallBytesPerSecond,
                  bounds.stallSeconds);
    transfer->abortMessage = transfer->messageText;
    return 1;
}

// Methods are HTTP tokens; anything else could smuggle text into the request line.
bool IsValidMethod(const char* method)
{
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    for (const char* c = method; *c != 0; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const bool alnum = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (!alnum && kSymbols.find(*c) == std::string_view::npos)
            return false;
    }
    return true;
}

// Parses and escapes the URL (blanks become %20) and accepts only the http and https schemes.
bool PrepareUrl(const char* text, CURLU* url, HTTP_REQ_CONTEXT_CURL* request)
{
    if (url == nullptr) {
        LoadSave_SetInternetError(kStepUrl, curl_easy_strerror(CURLE_OUT_OF_MEMORY), request);
        return false;
    }
    const CURLUcode parsed =
        curl_url_set(url, CURLUPART_URL, text != nullptr ? text : "", CURLU_ALLOW_SPACE | CURLU_URLENCODE);
    if (parsed != CURLUE_OK) {
        LoadSave_SetInternetError(kStepUrl, curl_url_strerror(parsed), request);
        return false;
    }
    char* scheme = nullptr;
    bool supported = false;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
        supported = strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0;
    curl_free(scheme);
    if (!supported)
        LoadSave_SetInternetError(kStepUrl, "only http and https addresses are supported", request);
    return supported;
}

// Adds every non-empty line of a CR LF or LF separated text; tells whether one names Content-Type.
bool AddHeaderLines(const char* text, CCurlHeaders& headers, bool& hasContentType)
{
    std::string_view rest(text != nullptr ? text : "");
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("\r\n");
        const std::string line(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty())
            continue;
        hasContentType = hasContentType || StartsWithNoCase(line, "Content-Type:");
        if (!headers.Add(line.c_str()))
            return false;
    }
    return true;
}

// The method and body options of each kind of request.
bool SetMethod(CURL* easy, HttpKind kind, HTTP_REQ_CONTEXT_CURL* request, CCurlHeaders& headers)
{
    bool ok = headers.Add("Expect:");  // send bodies at once, without waiting for "100 Continue"
    static const char kEmpty[] = "";
    const char* body = request->m_body != nullptr ? reinterpret_cast<const char*>(request->m_body) : kEmpty;
    const auto bodyLength = static_cast<curl_off_t>(request->m_bodyLength);
    switch (kind) {
    case HttpKind::Get:
        ok = ok && headers.Add("Accept:") && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        break;
    case HttpKind::Post:
        ok = ok && headers.Add("Content-Type: application/x-www-form-urlencoded") &&
             curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodyLength) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body) == CURLE_OK;
        break;
    case HttpKind::General: {
        auto* full = static_cast<HTTP_REQ_CONTEXT_FULL*>(request);
        const char* method = full->m_method != nullptr && full->m_method[0] != 0 ? full->m_method : "GET";
        bool hasContentType = false;
        ok = ok && AddHeaderLines(full->m_headers, headers, hasContentType);
        if (request->m_bodyLength > 0) {
            ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodyLength) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body) == CURLE_OK;
            // Only the caller's header lines go out: no Content-Type of curl's own.
            if (!hasContentType)
                ok = ok && headers.Add("Content-Type:");
        }
        ok = ok && curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method) == CURLE_OK;
        if (strcasecmp(method, "HEAD") == 0)
            ok = ok && curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
        break;
    }
    }
    return ok;
}

// The connection and total bounds are libcurl's; the stall rule is ours (OnProgress), since
// libcurl's low-speed check judges a few-second average that every burst of a trickle lifts again.
bool SetBounds(CURL* easy, CTransfer& transfer)
{
    const HttpBounds& bounds = transfer.request->m_bounds;
    return curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(bounds.connectSeconds)) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(bounds.totalSeconds)) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

bool SetOptions(CURL* easy, CURLU* url, CTransfer& transfer, HttpKind kind, CCurlHeaders& headers, char* errorBuffer)
{
    bool ok = curl_easy_setopt(easy, CURLOPT_CURLU, url) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK && SetBounds(easy, transfer) &&
              curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    ok = ok && SetMethod(easy, kind, transfer.request, headers);
    return ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get()) == CURLE_OK;
}

bool IsConnectError(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return true;
    default:
        return false;
    }
}

// Runs the transfer until it ends or a stop is requested. Answers the transfer's result;
// `stopped` tells a stop apart.
CURLcode Perform(Thread* thread, CURLM* multi, CURL* easy, bool& stopped)
{
    stopped = false;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (thread->StopRequested()) {
            stopped = true;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kWaitMilliseconds, nullptr) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

// The step to blame for a failed transfer.
const char* FailedStep(CURLcode code, const CTransfer& transfer)
{
    if (transfer.abortStep != nullptr)
        return transfer.abortStep;
    if (transfer.responseSeen)
        return kStepRead;
    return IsConnectError(code) ? kStepConnect : kStepSend;
}

// What to say of a failed transfer: the callbacks' reason, or libcurl's own; but a response header
// line over libcurl's bound (CURL_MAX_HTTP_HEADER, 100 KiB) it reports as "Out of memory" after
// connecting and before any body, and that is said as what it is.
const char* FailureMessage(CURLcode code, CURL* easy, const CTransfer& transfer, const char* errorBuffer)
{
    if (transfer.abortMessage != nullptr)
        return transfer.abortMessage;
    curl_off_t connected = 0;
    if (code == CURLE_OUT_OF_MEMORY && !transfer.bodySeen && errorBuffer[0] == 0 &&
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK && connected > 0)
        return "a response header line is longer than 102400 bytes";
    return errorBuffer[0] != 0 ? errorBuffer : curl_easy_strerror(code);
}

int Transfer(Thread* thread, HttpKind kind)
{
    auto* request = static_cast<HTTP_REQ_CONTEXT_CURL*>(thread->Data());
    CCurlUrl url;
    if (!PrepareUrl(request->m_url, url.Get(), request))
        return -1;
    if (kind == HttpKind::General) {
        const char* method = static_cast<HTTP_REQ_CONTEXT_FULL*>(request)->m_method;
        if (method != nullptr && !IsValidMethod(method)) {
            LoadSave_SetInternetError(kStepOpen, "invalid method", request);
            return -1;
        }
    }

    CCurlEasy easy;
    CTransfer transfer{request};
    CCurlHeaders headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (request->m_multi == nullptr || easy.Get() == nullptr ||
        !SetOptions(easy.Get(), url.Get(), transfer, kind, headers, errorBuffer)) {
        LoadSave_SetInternetError(kStepOpen, curl_easy_strerror(CURLE_OUT_OF_MEMORY), request);
        return -1;
    }

    if (kind != HttpKind::General) {
        request->m_status.store(HTTP_STATUS_SENDING, std::memory_order_release);
    } else {
        const char* method = static_cast<HTTP_REQ_CONTEXT_FULL*>(request)->m_method;
        if (method == nullptr || method[0] == 0 || std::strcmp(method, "GET") == 0)
            request->m_status.store(HTTP_STATUS_SENDING, std::memory_order_release);
        else if (std::strcmp(method, "POST") == 0)
            request->m_status.store(HTTP_STATUS_SENDING_POST, std::memory_order_release);
    }

    bool stopped = false;
    const CURLcode result = Perform(thread, request->m_multi, easy.Get(), stopped);
    if (transfer.responseSeen) {
        long code = 0;
        curl_easy_getinfo(easy.Get(), CURLINFO_RESPONSE_CODE, &code);
        request->m_httpStatus = static_cast<int32_t>(code);
    }
    if (stopped) {
        LoadSave_SetInternetError(kStepRead, "cancelled", request);
        return -1;
    }
    if (result != CURLE_OK) {
        LoadSave_SetInternetError(FailedStep(result, transfer),
                                  FailureMessage(result, easy.Get(), transfer, errorBuffer), request);
        return -1;
    }
    const HttpAppend finished = request->FinishBody(transfer.responseCode);
    if (finished != HttpAppend::Done) {
        LoadSave_SetInternetError(BodyStep(finished), request->BodyFailureText(finished), request);
        return -1;
    }
    return 0;
}

// A request that fails, wherever it fails, finishes with nothing received.
int RunRequest(Thread* thread, HttpKind kind)
{
    const int code = Transfer(thread, kind);
    if (code != 0)
        static_cast<HTTP_REQ_CONTEXT_CURL*>(thread->Data())->DropReceived();
    return code;
}

}  // namespace

bool LoadSave_HttpClientInit()
{
    static bool s_ready = false;
    if (s_ready)
        return true;
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        LoadSave_ReportInternetError("InternetOpen", curl_easy_strerror(code));
        return false;
    }
    s_ready = true;
    return true;
}

int LoadSave_HttpGetThread(Thread* thread)
{
    return RunRequest(thread, HttpKind::Get);
}

int LoadSave_HttpPostThread(Thread* thread)
{
    return RunRequest(thread, HttpKind::Post);
}

int LoadSave_HttpRequestThread(Thread* thread)
{
    return RunRequest(thread, HttpKind::General);
}
