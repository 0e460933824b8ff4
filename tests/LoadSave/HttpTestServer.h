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
//   /target...  200 echoing the request target as received
//   /bytes/N    200, N letters ('a'..'z' over and over, no zero byte) with Content-Length
//   /cut        200 announcing 1000 bytes, then 500 pattern bytes and the connection closed
//   /endless    200 chunked, 64 KiB chunks until the client goes away or the server ends
//   /file-redirect  302 to a file:// address
//   /long-header    200 "ok" after one header line of 200000 bytes
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

    // The pattern bytes of /big and /stream.
    static std::string Pattern();
    // The first `count` bytes of /bytes/N.
    static std::string Letters(size_t count);

private:
    void AcceptLoop();
    void Serve(int socket);
    // Blocks until released (at most 10 s, so a failing test cannot hang).
    void Hold();

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    std::atomic<bool> m_ending{false};  // endless replies stop
    int m_held = 0;
    std::vector<std::thread> m_connections;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int HttpTest_RefusedPort();
