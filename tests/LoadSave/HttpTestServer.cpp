/*
 * Answers HTTP requests on the loopback address with fixed, predictable replies, some of them held
 * back, cut short or without end. An acceptor thread polls the listener and a wake pipe and gives
 * each connection its own thread, which reads one request, chooses the reply by its target and
 * closes the socket. Held and dripping replies sleep on one condition variable, whose flags and
 * counter are guarded by one mutex. Shutdown first tells the replies to finish, then joins the
 * acceptor, then the connection threads, and closes the descriptors last. Two further helpers
 * provide ports that refuse a connection or leave it unanswered.
 */
#include "LoadSave/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPatternSize = 300000;
constexpr auto kHoldLimit = std::chrono::seconds(10);
constexpr auto kDripLimit = std::chrono::seconds(60);

// One parsed request. The request line is not part of `headers`, and the body may hold more than
// Content-Length if the client sent more.
struct CRequest {
    std::string method;
    std::string target;
    std::string headers;  // the header lines, CR LF separated
    std::string body;
};

// The value of a header (case-insensitive name), or "none".
std::string HeaderValue(const std::string& headers, const char* name)
{
    const size_t nameLength = std::strlen(name);
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos)
            end = headers.size();
        const std::string line = headers.substr(start, end - start);
        // The size test makes line[nameLength] a valid index, and the colon test keeps "X-Test"
        // from matching "X-Test-Two". The first matching line wins.
        if (line.size() > nameLength && strncasecmp(line.c_str(), name, nameLength) == 0 && line[nameLength] == ':') {
            size_t value = nameLength + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            return line.substr(value);
        }
        start = end + 2;
    }
    return "none";
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a vanished client into an
// error return; without it SIGPIPE could end the whole test process. A send timeout also ends in
// false.
bool SendAll(int socket, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Collects bytes until the blank line, splits off the request line and headers, then reads on
// until Content-Length is met. Returns false when the client closes, times out or sends something
// malformed.
bool ReadRequest(int socket, CRequest& request)
{
    std::string data;
    char chunk[4096];
    size_t headerEnd;
    // The blank line may arrive split over two reads, so the whole text is searched again after
    // each one.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        data.append(chunk, static_cast<size_t>(n));
        // Not HTTP (a TLS hello): hang up at once.
        if (data[0] < 'A' || data[0] > 'Z')
            return false;
    }
    const size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    const size_t space1 = line.find(' ');
    const size_t space2 = line.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos)
        return false;
    request.method = line.substr(0, space1);
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    // Keeps the CR LF of the last header line. Without headers lineEnd equals headerEnd and the
    // length comes out as 0.
    request.headers = data.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
    // The reads above may already have brought in part of the body; only the rest is waited for
    // below.
    request.body = data.substr(headerEnd + 4);
    const std::string length = HeaderValue(request.headers, "Content-Length");
    const size_t wanted = length == "none" ? 0 : std::strtoul(length.c_str(), nullptr, 10);
    while (request.body.size() < wanted) {
        const ssize_t n = recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        request.body.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

// Pass withLength as false when the caller's headers already announce a length or chunks, or when
// closing the connection is to mark the end of the body.
std::string Reply(const char* status, const std::string& headers, const std::string& body, bool withLength = true)
{
    std::string reply = std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n" + headers;
    if (withLength)
        reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return reply + "\r\n" + body;
}

// Sends the letters of /bytes/N a block at a time.
void SendLetters(int socket, size_t count)
{
    // 26 * 2048 is 53248, so /bytes/60000 goes out as 53248 letters and then 6752, and the second
    // block rightly starts at 'a' again.
    const std::string block = CHttpTestServer::Letters(26 * 2048);  // whole alphabets: blocks follow on
    while (count > 0) {
        const size_t part = std::min(count, block.size());
        if (!SendAll(socket, block.substr(0, part)))
            return;
        count -= part;
    }
}

// A TCP socket bound to an ephemeral port of 127.0.0.1, listening with `backlog` unless that is
// negative; *address tells where. -1 when a step fails.
int BindLoopback(int backlog, sockaddr_in* address)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left 0, so bind lets the system choose one, and getsockname then writes the
    // chosen port into *address.
    socklen_t size = sizeof *address;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(address), sizeof *address) == 0 &&
        (backlog < 0 || listen(fd, backlog) == 0) &&
        getsockname(fd, reinterpret_cast<sockaddr*>(address), &size) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

}  // namespace

std::string CHttpTestServer::Letters(size_t count)
{
    std::string letters(count, 'a');
    for (size_t i = 0; i < count; ++i)
        letters[i] = static_cast<char>('a' + i % 26);
    return letters;
}

std::string CHttpTestServer::Pattern()
{
    std::string pattern(kPatternSize, '\0');
    // 251 is prime, so the bytes run through all values from 0 to 250 before repeating; i = 36
    // gives 252 % 251 = 1. Zero bytes and bytes above 127 both occur.
    for (size_t i = 0; i < kPatternSize; ++i)
        pattern[i] = static_cast<char>((i * 7) % 251);
    return pattern;
}

// On failure m_listen stays -1, which is what Ok reports, and no thread runs. The acceptor starts
// last because it reads m_listen and m_wake without a lock.
CHttpTestServer::CHttpTestServer()
{
    sockaddr_in address{};
    const int listener = BindLoopback(64, &address);
    if (listener < 0 || pipe(m_wake) != 0) {
        if (listener >= 0)
            close(listener);
        return;
    }
    m_listen = listener;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread(&CHttpTestServer::AcceptLoop, this);
}

// The flags must be set before Release, whose notification wakes dripping replies as well as held
// ones. The acceptor is joined before m_connections is touched, since until then that thread may
// change the list.
CHttpTestServer::~CHttpTestServer()
{
    m_ending = true;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    Release();
    if (m_acceptor.joinable()) {
        const char stop = 1;
        (void)!write(m_wake[1], &stop, 1);
        m_acceptor.join();
    }
    // Every entry still listed is joinable, because JoinEnded erases the ones it has joined.
    for (CConnection& connection : m_connections)
        connection.thread.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            close(fd);
    }
}

std::string CHttpTestServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// m_released is never reset, so a later Hold returns at once.
void CHttpTestServer::Release()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_released = true;
    m_changed.notify_all();
}

// m_held is a running total that is never lowered: after one reply has been held and released,
// waiting for the next takes a count of 2.
bool CHttpTestServer::WaitHeld(int count, std::chrono::seconds timeout)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, timeout, [&] { return m_held >= count; });
}

// Counts itself before sleeping so that WaitHeld can see it. The wait gives up the lock, which
// lets several replies be held together.
void CHttpTestServer::Hold()
{
    std::unique_lock<std::mutex> hold(m_lock);
    ++m_held;
    m_changed.notify_all();
    m_changed.wait_for(hold, kHoldLimit, [&] { return m_released; });
}

// The announced length isn't enforced. For /trickle about 60 sends of 2 bytes come to some 120 of
// 1000, so the client never gets a complete body.
void CHttpTestServer::Drip(int socket, size_t length, const std::string& piece, std::chrono::milliseconds period)
{
    if (!SendAll(socket, Reply("200 OK", "Content-Length: " + std::to_string(length) + "\r\n", "", false)))
        return;
    const auto end = std::chrono::steady_clock::now() + kDripLimit;
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_stopping && std::chrono::steady_clock::now() < end) {
        // A send can block for seconds; keeping the lock meanwhile would stall Release, WaitHeld
        // and the destructor.
        hold.unlock();
        const bool sent = SendAll(socket, piece);
        hold.lock();
        if (!sent)
            return;
        m_changed.wait_for(hold, period, [&] { return m_stopping; });
    }
}

// Runs only on the acceptor thread. `ended` is the last thing a connection thread sets, so these
// joins hardly wait.
void CHttpTestServer::JoinEnded()
{
    for (auto connection = m_connections.begin(); connection != m_connections.end();) {
        if (!connection->ended.load()) {
            ++connection;
            continue;
        }
        connection->thread.join();
        connection = m_connections.erase(connection);
    }
}

void CHttpTestServer::AcceptLoop()
{
    for (;;) {
        pollfd waits[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
            continue;
        // The wake pipe is looked at first, so a stop wins over a connection that is waiting as
        // well.
        if (waits[1].revents != 0)
            return;
        const int connection = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // A client that stops sending cannot keep a connection thread forever.
        timeval limit{10, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // Nor one that stops reading an endless reply.
        setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        JoinEnded();
        // A list keeps its elements in place, so the thread's reference to `entry` stays valid
        // while others are added or erased.
        CConnection& entry = m_connections.emplace_back();
        entry.thread = std::thread([this, connection, &entry] {
            Serve(connection);
            entry.ended.store(true);
        });
    }
}

// Owns the socket and closes it on every path. A request that could not be read gets no reply,
// only the close.
void CHttpTestServer::Serve(int socket)
{
    CRequest request;
    if (ReadRequest(socket, request)) {
        const std::string& target = request.target;
        if (target == "/hello") {
            SendAll(socket, Reply("200 OK", "Content-Type: text/plain\r\nX-Test: first\r\nX-Test: second\r\n",
                                  "Hello, world!"));
        } else if (target == "/echo") {
            const std::string headers = "X-Method: " + request.method +
                                        "\r\nX-Body-Length: " + std::to_string(request.body.size()) +
                                        "\r\nX-Content-Type: " + HeaderValue(request.headers, "Content-Type") +
                                        "\r\nX-Custom: " + HeaderValue(request.headers, "X-Custom") +
                                        "\r\nX-User-Agent: " + HeaderValue(request.headers, "User-Agent") + "\r\n";
            SendAll(socket, Reply("200 OK", headers, request.body));
        } else if (target == "/redirect") {
            SendAll(socket, Reply("302 Found", "Location: /hello\r\n", "moved"));
        } else if (target == "/empty") {
            SendAll(socket, Reply("200 OK", "", ""));
        } else if (target == "/big") {
            SendAll(socket, Reply("200 OK", "", Pattern()));
        } else if (target == "/stream") {
            // Neither a length nor chunks are announced, so only the close below tells the client
            // that the body is complete.
            SendAll(socket, Reply("200 OK", "", Pattern(), false));
        } else if (target == "/slow") {
            // "first" and "-last" make up the 10 announced bytes.
            if (SendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\nfirst")) {
                Hold();
                SendAll(socket, "-last");
            }
        } else if (target == "/gate") {
            Hold();
            SendAll(socket, Reply("200 OK", "", "gate"));
        } else if (target.rfind("/bytes/", 0) == 0) {
            const size_t count = std::strtoul(target.c_str() + 7, nullptr, 10);
            if (SendAll(socket, Reply("200 OK", "Content-Length: " + std::to_string(count) + "\r\n", "", false)))
                SendLetters(socket, count);
        } else if (target == "/cut") {
            SendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1000\r\n\r\n" +
                                Pattern().substr(0, 500));
        } else if (target == "/endless") {
            // The chunk size is written in hex: 10000 is 65536. With its size line and line ends a
            // chunk is 65545 bytes, and m_endlessSent grows by that amount. No final empty chunk
            // is ever sent.
            const std::string chunk = "10000\r\n" + Letters(0x10000) + "\r\n";
            if (SendAll(socket, Reply("200 OK", "Transfer-Encoding: chunked\r\n", "", false))) {
                while (!m_ending && SendAll(socket, chunk))
                    m_endlessSent += static_cast<int64_t>(chunk.size());
            }
        } else if (target == "/file-redirect") {
            SendAll(socket, Reply("302 Found", "Location: file:///etc/hostname\r\n", ""));
        } else if (target == "/long-header") {
            SendAll(socket, Reply("200 OK", "X-Long: " + std::string(200000, 'h') + "\r\n", "ok"));
        } else if (target == "/trickle") {
            Drip(socket, 1000, "ab", std::chrono::seconds(1));
        } else if (target.rfind("/burst/", 0) == 0) {
            char* rest = nullptr;
            const size_t bytes = std::strtoul(target.c_str() + 7, &rest, 10);
            // /burst/500/20 sends 500 letters every 20 ms; without a second number the period is
            // 1000 ms.
            const long period = *rest == '/' ? std::strtol(rest + 1, nullptr, 10) : 1000;
            Drip(socket, 100000000, Letters(bytes), std::chrono::milliseconds(period));
        } else if (target.rfind("/target", 0) == 0) {
            SendAll(socket, Reply("200 OK", "", target));
        } else {
            SendAll(socket, Reply("404 Not Found", "", "no such page"));
        }
    }
    shutdown(socket, SHUT_WR);
    close(socket);
}

// The probe is bound but never listens, and the port is read from the address after closing. 0
// means that no port could be found.
int HttpTest_RefusedPort()
{
    sockaddr_in address{};
    const int probe = BindLoopback(-1, &address);
    if (probe < 0)
        return 0;
    close(probe);
    return ntohs(address.sin_port);
}

// m_port is set last, so Ok holds only once the queue is filled. After a failure the destructor
// closes whatever was opened.
CHttpUnansweredPort::CHttpUnansweredPort()
{
    sockaddr_in address{};
    m_listen = BindLoopback(0, &address);
    if (m_listen < 0)
        return;
    // A backlog of 0 queues one connection; with it queued and never accepted, later SYNs are dropped.
    m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // This succeeds without an accept, because the system completes the handshake for a queued
    // connection.
    if (m_filler < 0 || connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return;
    m_port = ntohs(address.sin_port);
}

CHttpUnansweredPort::~CHttpUnansweredPort()
{
    for (int fd : {m_filler, m_listen}) {
        if (fd >= 0)
            close(fd);
    }
}
