// The debugger's end of the link: a connection through the runner's handshake, requests as the
// runner reads them, whole replies, and a reader of reply fields that fails instead of reading
// past a reply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Debug/Debug_Request.h"

class ZKSocket;

using WireBytes = std::vector<uint8_t>;

class CWireWriter {
public:
    CWireWriter& U32(uint32_t value);
    CWireWriter& U64(uint64_t value);
    CWireWriter& F64(double value);
    // u32 length counting the terminating zero, the text and its zero.
    CWireWriter& String(const std::string& text);
    CWireWriter& Raw(const WireBytes& bytes);
    const WireBytes& Bytes() const { return m_bytes; }

private:
    WireBytes m_bytes;
};

// Owns a reply's bytes and reads them as the runner reads a request.
class CWireReader {
public:
    explicit CWireReader(WireBytes bytes) : m_bytes(std::move(bytes)), m_read(m_bytes.data(), m_bytes.size()) {}
    CWireReader(CWireReader&& other) noexcept = default;
    CWireReader& operator=(CWireReader&& other) noexcept = default;
    CWireReader(const CWireReader&) = delete;
    CWireReader& operator=(const CWireReader&) = delete;

    uint32_t U32() { return m_read.U32(); }
    int32_t S32() { return m_read.S32(); }
    uint64_t U64() { return m_read.U64(); }
    float F32() { return m_read.F32(); }
    double F64() { return m_read.F64(); }
    std::string String() { return m_read.String(); }
    void Skip(size_t count) { m_read.Skip(count); }
    bool Failed() const { return m_read.Failed(); }

private:
    WireBytes m_bytes;  // its block moves with it, so the reader's view stays valid
    CDebugRequest m_read;
};

class CDebugConnection {
public:
    CDebugConnection();
    ~CDebugConnection();
    CDebugConnection(const CDebugConnection&) = delete;
    CDebugConnection& operator=(const CDebugConnection&) = delete;

    // Connects and shakes hands, trying again until `timeoutS` seconds have passed; no try (its
    // handshake included) outlasts them.
    bool Attach(const std::string& host, int32_t port, double timeoutS);
    void Detach();
    bool IsAttached() const { return m_socket != nullptr; }
    bool SendPlain(uint32_t command, uint32_t argument1 = 0, uint32_t argument2 = 0);
    bool SendPayload(uint32_t command, const WireBytes& payload);
    // The body of the next reply, which must answer `command`; false at the time-out, or at once
    // when the link closed (Closed says which).
    bool Reply(uint32_t command, double timeoutS, CWireReader* body);
    // Whether the runner closed the link (it ended, or dropped this debugger).
    bool Closed() const { return m_closed; }

private:
    bool Send(const WireBytes& bytes);
    std::unique_ptr<ZKSocket> m_socket;
    bool m_closed = false;
};
