// A stand-in store for the in-app purchase tests: listens on a Unix-domain socket of its own (the
// path CX_STORE_SOCKET is to name), takes one connection at a time, records every request line
// and answers each with the lines the test scripted for the request's "type". One thread serves.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CIapStoreStandIn {
public:
    // An answer that closes the connection instead of writing.
    static constexpr const char* kClose = "<close>";

    CIapStoreStandIn();
    // Stops serving, closes the connection and removes the socket.
    ~CIapStoreStandIn();
    CIapStoreStandIn(const CIapStoreStandIn&) = delete;
    CIapStoreStandIn& operator=(const CIapStoreStandIn&) = delete;

    bool Ok() const { return m_listen >= 0; }
    const std::string& Path() const { return m_path; }

    // The next request of `type` is answered with these lines, in order (each ends with a line
    // end); kClose among them closes the connection there. Requests without a scripted answer get
    // none.
    void Answer(int type, std::vector<std::string> lines);

    // The request lines received so far, in order.
    std::vector<std::string> Requests();
    // Waits up to `timeout` until `count` requests have come; false when they have not.
    bool WaitForRequests(size_t count, std::chrono::seconds timeout = std::chrono::seconds(20));
    // Connections accepted so far.
    int Connections() const { return m_connections.load(); }

private:
    void Serve();
    // Serves one connection until it ends or the stand-in stops.
    void ServeConnection(int socket);
    // Writes the answers of one request; false when the connection is to close.
    bool AnswerRequest(int socket, const std::string& request);
    void WriteLine(int socket, const std::string& line);

    std::string m_dir;
    std::string m_path;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_requests;
    std::map<int, std::deque<std::vector<std::string>>> m_answers;
    std::thread m_server;
};
