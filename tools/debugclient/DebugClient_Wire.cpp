/*
 * Turns requests into framed byte blocks, sends them over one handshaken socket and cuts the
 * incoming stream back into whole replies. CWireWriter appends fields to a buffer, which SendPlain
 * and SendPayload begin with the magic word and pass to Send; Reply then polls the same socket
 * until the answer to that command is complete. Attach has to succeed first: without a socket,
 * Send and Reply return false at once. A failed send or a lost link sets m_closed, and the next
 * successful Attach clears it.
 */
#include "DebugClient_Wire.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Networking/Networking_Framing.h"
#include "Networking/ZKSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds)
{
    return Clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
}

}  // namespace

CWireWriter& CWireWriter::U32(uint32_t value)
{
    m_bytes.resize(m_bytes.size() + 4);
    // The address is taken after the resize, which may have moved the buffer.
    Net_WriteWord(m_bytes.data() + m_bytes.size() - 4, value);
    return *this;
}

CWireWriter& CWireWriter::U64(uint64_t value)
{
    // The low half goes first: 0x0000000100000002 is written as the word 2, then the word 1.
    return U32(static_cast<uint32_t>(value)).U32(static_cast<uint32_t>(value >> 32));
}

CWireWriter& CWireWriter::F64(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return U64(bits);
}

CWireWriter& CWireWriter::String(const std::string& text)
{
    U32(static_cast<uint32_t>(text.size() + 1));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
}

CWireWriter& CWireWriter::Raw(const WireBytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CDebugConnection::CDebugConnection() = default;
CDebugConnection::~CDebugConnection() = default;

bool CDebugConnection::Attach(const std::string& host, int32_t port, double timeoutS)
{
    const Clock::time_point deadline = After(timeoutS);
    for (;;) {
        // Each try, its handshake included, ends by the deadline too.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Clamping to at least 1 ms means a time-out of 0 still gets one real try.
        const int tryMs = static_cast<int>(std::clamp<int64_t>(left, 1, ZKSocket::kHandshakeMs));
        auto socket = std::make_unique<ZKSocket>(0);
        if (socket->ConnectWithHandshake(host.c_str(), port, tryMs) == 0) {
            m_socket = std::move(socket);
            m_closed = false;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(100)));
    }
}

void CDebugConnection::Detach()
{
    if (m_socket != nullptr)
        m_socket->Flush();
    m_socket.reset();
}

bool CDebugConnection::Send(const WireBytes& bytes)
{
    if (m_socket == nullptr)
        return false;
    // A short send or a failed flush counts as a lost link, since the runner may hold only part of
    // the request.
    if (m_socket->Send(bytes.data(), bytes.size()) == static_cast<int32_t>(bytes.size()) && m_socket->Flush())
        return true;
    m_closed = true;
    return false;
}

bool CDebugConnection::SendPlain(uint32_t command, uint32_t argument1, uint32_t argument2)
{
    CWireWriter request;
    request.U32(kNetDebugMagic).U32(kNetDebugHeaderSize).U32(command).U32(argument1).U32(argument2);
    for (int i = 0; i < 6; ++i)
        request.U32(0);
    return Send(request.Bytes());
}

bool CDebugConnection::SendPayload(uint32_t command, const WireBytes& payload)
{
    CWireWriter request;
    // The fourth word counts the four leading words too: a payload of 10 bytes gives 26.
    request.U32(kNetDebugMagic).U32(kNetDebugHeaderSize).U32(command).U32(static_cast<uint32_t>(16 + payload.size()));
    request.Raw(payload);
    return Send(request.Bytes());
}

bool CDebugConnection::Reply(uint32_t command, double timeoutS, CWireReader* body)
{
    if (m_socket == nullptr)
        return false;
    const Clock::time_point deadline = After(timeoutS);
    std::vector<uint8_t>& received = m_socket->Received();
    for (;;) {
        if (received.size() >= 12) {
            const uint32_t size = Net_ReadWord(received.data() + 4);
            // The size includes the 12 bytes of magic, size and command, so a smaller one would
            // make the body's range below run backwards.
            if (Net_ReadWord(received.data()) != kNetDebugMagic || size < 12)
                return false;
            if (received.size() >= size) {
                const uint32_t answered = Net_ReadWord(received.data() + 8);
                // The body is copied out before the erase; bytes beyond `size` belong to the next
                // reply and stay queued.
                WireBytes bytes(received.begin() + 12, received.begin() + size);
                received.erase(received.begin(), received.begin() + size);
                if (answered != command)
                    continue;  // a reply nobody waits for any more
                *body = CWireReader(std::move(bytes));
                return true;
            }
        }
        // Reached only when no whole reply is waiting, so one that arrived before the link closed
        // is still delivered.
        if (!m_socket->Flush() || m_socket->ReadStream(ZKSocket::kMaxQueued) == ZKSocket::ReadResult::kGone) {
            m_closed = true;
            return false;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
