// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for the request-layer tests. One thread
// accepts; every connection is served by a thread of its own and closed after one reply.
//
// Routes:
//   /hello      200 "Hello, world!" with two "X-Test" headers
//   /echo       200 echoing the request body; X-Method, X-Body-Length, X-Content-Type, X-Custom and
//               X-User-Agent tell what arrived
//   /redirect   302 to /hello
//   /missing    404 "no such page"
//   /empty      200 with an empty body
//   /big        200, 300000 pattern bytes with Content-Length
//   /stream     200, 300000 pattern bytes without Content-Length (ended by closing)
//   /slow       200 announcing 10 bytes: "first" at once, "-last" once released
//   /gate       200 "gate", sent once released
//   /trickle    200 announcing 1000 bytes, then 2 bytes a second until the client goes or the
//               server stops (at most 60 s)
//   /burst/B/P  200 announcing 100000000 bytes, then B letters at once and every P milliseconds
//               until the client goes or the server stops (at most 60 s)
//   /target...  200 echoing the request target as received
//   /bytes/N    200, N letters ('a'..'z' over and over, no zero byte) with Content-Length
//   /cut        200 announcing 1000 bytes, then 500 pattern bytes and the connection closed
//   /endless    200 chunked, 64 KiB chunks until the client goes away or the server ends
//   /file-redirect  302 to a file:// address
//   /long-header    200 "ok" after one header line of 200000 bytes
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>

class CHttpTestServer {
public:
    CHttpTestServer();
    // Releases held replies, stops accepting and waits for every connection thread.
    ~CHttpTestServer();
    CHttpTestServer(const CHttpTestServer&) = delete;
    CHttpTestServer& operator=(const CHttpTestServer&) = delete;

    bool Ok() const { return m_listen >= 0; }
    std::string Url(const std::string& path) const;
    // Lets every held reply (/slow, /gate) go on, now and later.
    void Release();
    // Waits (up to `timeout`) until `count` replies are held; false when they are not by then.
    bool WaitHeld(int count, std::chrono::seconds timeout);

    // Bytes of /endless bodies handed to the system so far, all connections together.
    int64_t EndlessBytesSent() const { return m_endlessSent.load(); }

    // The pattern bytes of /big and /stream.
    static std::string Pattern();
    // The first `count` bytes of /bytes/N.
    static std::string Letters(size_t count);

private:
    void AcceptLoop();
    void Serve(int socket);
    // Blocks until released (at most 10 s, so a failing test cannot hang).
    void Hold();
    // After the headers announcing `length` bytes, sends `piece` at once and every `period` until a
    // send fails, the server stops or 60 s have passed.
    void Drip(int socket, size_t length, const std::string& piece, std::chrono::milliseconds period);
    // Joins the connection threads that have ended, so that many requests keep few threads.
    void JoinEnded();

    struct CConnection {
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    std::atomic<bool> m_ending{false};  // endless replies stop
    std::atomic<int64_t> m_endlessSent{0};
    bool m_stopping = false;
    int m_held = 0;
    std::list<CConnection> m_connections;  // the acceptor's own
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int HttpTest_RefusedPort();

// A port on 127.0.0.1 whose listener never accepts and whose queue is full, so that a connection
// attempt goes unanswered (the system drops its SYN) until the client gives up.
class CHttpUnansweredPort {
public:
    CHttpUnansweredPort();
    ~CHttpUnansweredPort();
    CHttpUnansweredPort(const CHttpUnansweredPort&) = delete;
    CHttpUnansweredPort& operator=(const CHttpUnansweredPort&) = delete;

    bool Ok() const { return m_port != 0; }
    int Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_filler = -1;  // the connection that fills the queue
    int m_port = 0;
};
