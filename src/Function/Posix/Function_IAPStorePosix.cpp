// The store backend: a Unix-domain stream socket named by the environment variable
// CX_STORE_SOCKET, one JSON object a line each way. Activation connects; a reader thread hands each
// line to the store callbacks. Writes never block. Unset, or when the socket cannot be connected,
// the store is absent: activation answers status -1 and the other requests go nowhere. An over-long
// line, the store's end of the connection or a failed write close the connection with status -1.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "Function/Function_IAPStore.h"

namespace {

class CStoreConnection {
public:
    explicit CStoreConnection(int fd) : m_fd(fd) { m_reader = std::thread(&CStoreConnection::ReadLines, this); }
    // Closes without reporting: the program lets the store go.
    ~CStoreConnection()
    {
        m_closing.store(true);
        End();
        if (m_reader.joinable())
            m_reader.join();
        ::close(m_fd);
    }
    CStoreConnection(const CStoreConnection&) = delete;
    CStoreConnection& operator=(const CStoreConnection&) = delete;

    bool Ended() const { return m_ended.load(); }

    // Writes one line without waiting; a write that cannot go whole ends the connection.
    void Send(std::string line)
    {
        if (Ended())
            return;
        line += '\n';
        size_t sent = 0;
        while (sent < line.size()) {
            const ssize_t n = ::send(m_fd, line.data() + sent, line.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                End();
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

private:
    // Ends the connection once; the first to end it reports status -1 unless the program closes it.
    void End()
    {
        if (m_ended.exchange(true))
            return;
        ::shutdown(m_fd, SHUT_RDWR);
        if (!m_closing.load())
            IAP_QueueStatusEvent(-1);
    }

    // The reader thread: every whole line goes to the store callbacks, until the connection ends
    // or a line grows past the limit.
    void ReadLines()
    {
        std::string pending;
        char block[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, block, sizeof block, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            pending.append(block, static_cast<size_t>(n));
            size_t start = 0;
            bool overLong = false;
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
                if (end - start > kIapStoreLineLimit) {
                    overLong = true;
                    break;
                }
                std::string line = pending.substr(start, end - start);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                IAP_StoreHandleLine(line);
                start = end + 1;
            }
            pending.erase(0, start);
            if (overLong || pending.size() > kIapStoreLineLimit)
                break;
        }
        End();
    }

    int m_fd;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_closing{false};
    std::thread m_reader;
};

// Main thread only.
std::unique_ptr<CStoreConnection> s_connection;

// A socket connected to the store named by CX_STORE_SOCKET; -1 when there is none.
int ConnectToStore()
{
    const char* path = std::getenv("CX_STORE_SOCKET");
    sockaddr_un address{};
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int connected = -1;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The open connection, connecting again after one ended; nullptr without a store.
CStoreConnection* OpenStore()
{
    if (s_connection != nullptr && !s_connection->Ended())
        return s_connection.get();
    s_connection.reset();
    const int fd = ConnectToStore();
    if (fd >= 0)
        s_connection = std::make_unique<CStoreConnection>(fd);
    return s_connection.get();
}

void SendToStore(int32_t type, const char* product = nullptr, const char* payload = nullptr, int32_t index = -1)
{
    if (s_connection != nullptr)
        s_connection->Send(IAP_StoreRequestLine(type, product, payload, index));
}

}  // namespace

void IAP_PlatformActivate()
{
    if (OpenStore() == nullptr) {
        IAP_QueueStatusEvent(-1);
        return;
    }
    SendToStore(IAP_REQUEST_ACTIVATE);
}

void IAP_PlatformAcquire(const char* product, const char* payload, int32_t purchaseIndex)
{
    SendToStore(IAP_REQUEST_ACQUIRE, product, payload, purchaseIndex);
}

void IAP_PlatformConsume(const char* product)
{
    SendToStore(IAP_REQUEST_CONSUME, product);
}

void IAP_PlatformProductDetails(const char* product)
{
    SendToStore(IAP_REQUEST_PRODUCT_DETAILS, product);
}

void IAP_PlatformRestore()
{
    SendToStore(IAP_REQUEST_RESTORE);
}

void IAP_PlatformClose()
{
    s_connection.reset();
}
