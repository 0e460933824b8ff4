// A debugger of the tests on a real loopback socket against the link of this process: requests as
// the wire carries them and replies read whole, the link's tick pumped while the peer waits.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/Base_DebugOutput.h"
#include "Debug/Debug_Link.h"
#include "Debug/Debug_Profiler.h"
#include "Networking/NetworkTestSupport.h"
#include "Runner/Runner_OptionsIni.h"
#include "VM/VM_Debug.h"

inline Bytes PlainRequest(uint32_t command, uint32_t argument1 = 0, uint32_t argument2 = 0)
{
    return Join({Words({0xBE11C0DE, 44, command, argument1, argument2}), Bytes(24, 0)});
}
// The 16-byte head with the total size, then the payload.
inline Bytes PayloadRequest(uint32_t command, const Bytes& payload)
{
    return Join({Words({0xBE11C0DE, 44, command, static_cast<uint32_t>(16 + payload.size())}), payload});
}
inline Bytes U64(uint64_t value)
{
    return Words({static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)});
}
inline Bytes WireString(const std::string& text)
{
    return Join({Words({static_cast<uint32_t>(text.size() + 1)}), Text(text), Bytes(1, 0)});
}

// Reads the fields of a reply body in order; a read past its end fails the test.
class CReplyReader {
public:
    explicit CReplyReader(Bytes bytes) : m_bytes(std::move(bytes)) {}
    uint32_t U32()
    {
        uint32_t value = 0;
        Take(&value, 4);
        return value;
    }
    uint64_t U64()
    {
        uint64_t value = 0;
        Take(&value, 8);
        return value;
    }
    double F64()
    {
        double value = 0;
        Take(&value, 8);
        return value;
    }
    std::string String()
    {
        const uint32_t length = U32();
        std::string text(length, '\0');
        Take(text.data(), length);
        if (!text.empty()) {
            EXPECT_EQ(text.back(), '\0');
            text.pop_back();
        }
        return text;
    }
    Bytes Raw(size_t count)
    {
        Bytes out(count);
        Take(out.data(), count);
        return out;
    }
    size_t Left() const { return m_bytes.size() - m_at; }

private:
    void Take(void* out, size_t count)
    {
        ASSERT_LE(m_at + count, m_bytes.size()) << "read past the reply";
        std::memcpy(out, m_bytes.data() + m_at, count);
        m_at += count;
    }
    Bytes m_bytes;
    size_t m_at = 0;
};

class DebugPeer : public TestPeer {
public:
    DebugPeer() { SetPump(DebugLink_Tick); }
    // One reply: its head checked (magic, size, command), its body returned; a body that takes
    // long to come (megabytes) is given `waitMs`.
    CReplyReader Reply(uint32_t command, int waitMs = 2000)
    {
        const Bytes head = Receive(12);
        EXPECT_EQ(head.size(), 12u);
        if (head.size() != 12)
            return CReplyReader(Bytes());
        CReplyReader words(head);
        EXPECT_EQ(words.U32(), 0xBE11C0DEu);
        const uint32_t size = words.U32();
        EXPECT_EQ(words.U32(), command);
        EXPECT_GE(size, 12u);
        const Bytes body = Receive(size - 12, waitMs);
        EXPECT_EQ(body.size(), size - 12);
        return CReplyReader(body);
    }
    // Nothing more arrives within a short wait.
    bool Quiet() { return Receive(1, 100).empty(); }
};

// The link of this process listening on a port of the system's choice, the game neither waiting
// nor paused; everything it changed is put back afterwards.
template <typename Base>
class DebugLinkFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_savedIni = g_OptionsIni;
        g_OptionsIni.debugServerPort = 0;
        g_OptionsIni.debuggerAddress.clear();
        m_profilerWasReady = Debug_Profiler().IsInitialised();
        g_Run.waitingForDebugger = 0;
        g_Run.paused = 0;
        DebugLink_Create();
        ASSERT_TRUE(DebugLink_Open());
        m_port = DebugLink_Port();
        ASSERT_GT(m_port, 0);
    }
    void TearDown() override
    {
        DebugLink_Destroy();
        VM_ClearBreakpoints();
        VM_SetStepMode(VM_STEP_OFF);
        Debug_TakeOutput();
        if (!m_profilerWasReady)
            Debug_Profiler().Free();
        g_Run.paused = 0;
        g_OptionsIni = m_savedIni;
        Base::TearDown();
    }
    // A new debugger through its handshake, the console text collected so far dropped.
    void Attach(DebugPeer* peer)
    {
        ASSERT_TRUE(peer->Handshake(m_port));
        Debug_TakeOutput();
    }
    // Ticks until the link has seen its debugger go.
    static void AwaitDisconnect()
    {
        for (int i = 0; i < 500 && DebugLink_IsConnected(); ++i) {
            DebugLink_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(DebugLink_IsConnected());
    }

    int m_port = 0;
    OptionsIniSettings m_savedIni;
    bool m_profilerWasReady = false;
};
