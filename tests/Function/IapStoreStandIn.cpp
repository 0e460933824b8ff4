/*
 * Runs a small line server on its own thread, on a socket inside a fresh temporary directory.
 * Serve accepts a client, ServeConnection cuts its bytes into lines, and AnswerRequest records
 * each line and writes the answer queued for its type. The test thread and the server share the
 * queues and the recorded lines under m_lock. An answer has to be queued before its request
 * arrives, since a request that finds its queue empty is recorded and gets nothing later.
 */
#include "Function/IapStoreStandIn.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <json-c/json.h>

namespace {

// Bounds each wait, so an idle server thread sees m_stop within about this time and the
// destructor's join can finish.
constexpr int kPollMilliseconds = 20;

// The "type" of a request line; -1 when it has none.
int RequestType(const std::string& line)
{
    json_object* request = json_tokener_parse(line.c_str());
    json_object* type = nullptr;
    // A line that is not JSON parses to null, the lookup then fails and the answer is -1. `type`
    // is borrowed from `request`, so its number is read before the put.
    const int value = json_object_object_get_ex(request, "type", &type) ? json_object_get_int(type) : -1;
    json_object_put(request);
    return value;
}

}  // namespace

CIapStoreStandIn::CIapStoreStandIn()
{
    char pattern[] = "/tmp/iap_store_XXXXXX";
    // mkdtemp writes the final name into the array. Each early return leaves m_listen at -1, which
    // Ok reports, and starts no thread.
    if (mkdtemp(pattern) == nullptr)
        return;
    m_dir = pattern;
    m_path = m_dir + "/store.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    m_listen = fd;
    m_server = std::thread(&CIapStoreStandIn::Serve, this);
}

CIapStoreStandIn::~CIapStoreStandIn()
{
    // Stop, join, then close: the thread polls m_listen until it has ended.
    m_stop.store(true);
    if (m_server.joinable())
        m_server.join();
    if (m_listen >= 0)
        close(m_listen);
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir);
}

void CIapStoreStandIn::Answer(int type, std::vector<std::string> lines)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_answers[type].push_back(std::move(lines));
}

std::vector<std::string> CIapStoreStandIn::Requests()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

bool CIapStoreStandIn::WaitForRequests(size_t count, std::chrono::seconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void CIapStoreStandIn::Serve()
{
    while (!m_stop.load()) {
        pollfd waiting{m_listen, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        const int socket = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        ++m_connections;
        ServeConnection(socket);
        shutdown(socket, SHUT_RDWR);
        close(socket);
    }
}

void CIapStoreStandIn::ServeConnection(int socket)
{
    std::string pending;
    while (!m_stop.load()) {
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        char block[4096];
        const ssize_t n = recv(socket, block, sizeof block, 0);
        if (n <= 0)
            return;
        pending.append(block, static_cast<size_t>(n));
        // One read may hold several lines or part of one: "A\nB\nC" gives requests A and B, and C
        // waits for its line end.
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string request = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!AnswerRequest(socket, request))
                return;
        }
    }
}

bool CIapStoreStandIn::AnswerRequest(int socket, const std::string& request)
{
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(request);
        auto& queue = m_answers[RequestType(request)];
        if (!queue.empty()) {
            lines = std::move(queue.front());
            queue.pop_front();
        }
    }
    // Wakes waiters before the answer is written, so WaitForRequests can return while the client
    // has not yet received it.
    m_changed.notify_all();
    for (const std::string& line : lines) {
        if (line == kClose)
            return false;
        WriteLine(socket, line);
    }
    return true;
}

void CIapStoreStandIn::WriteLine(int socket, const std::string& line)
{
    const std::string whole = line + "\n";
    size_t sent = 0;
    while (sent < whole.size()) {
        // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = send(socket, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}
