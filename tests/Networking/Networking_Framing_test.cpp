// The cutting of received bytes into messages: framed packets joined or cut anywhere, payloads
// that look like headers, raw bytes, empty payloads, lying headers and datagrams.
#include <gtest/gtest.h>

#include "Networking/Networking_Framing.h"
#include "Networking/NetworkTestSupport.h"

namespace {

std::vector<Bytes> Split(Bytes* stream, bool* ok = nullptr)
{
    std::vector<NetMessage> messages;
    const bool whole = Net_SplitStream(stream, &messages, nullptr);
    if (ok != nullptr)
        *ok = whole;
    std::vector<Bytes> payloads;
    for (const NetMessage& message : messages)
        payloads.push_back(message.bytes);
    return payloads;
}

TEST(NetworkingFraming, PacketsJoinedOrCutAtEveryByteComeOutWholeAndInOrder)
{
    const Bytes first = Text("first packet");
    const Bytes second = Framed(Text("a payload that starts like a header"));  // framed again inside
    const Bytes wire = Join({Framed(first), Framed(second), Framed(Text("third"))});
    Bytes stream = wire;
    EXPECT_EQ(Split(&stream), (std::vector<Bytes>{first, second, Text("third")}));
    EXPECT_TRUE(stream.empty());

    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        Bytes held(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<Bytes> seen = Split(&held);
        held.insert(held.end(), wire.begin() + static_cast<std::ptrdiff_t>(cut), wire.end());
        for (Bytes& more : Split(&held))
            seen.push_back(more);
        EXPECT_EQ(seen, (std::vector<Bytes>{first, second, Text("third")})) << "cut at " << cut;
        EXPECT_TRUE(held.empty()) << "cut at " << cut;
    }
}

TEST(NetworkingFraming, RawBytesEmptyPayloadsAndLyingHeaders)
{
    // Raw bytes after a framed packet are one further message, header-like bytes and all.
    Bytes stream = Join({Framed(Text("ab")), Text("raw"), Framed(Text("cd"))});
    EXPECT_EQ(Split(&stream), (std::vector<Bytes>{Text("ab"), Join({Text("raw"), Framed(Text("cd"))})}));

    // An empty payload gives no message; what follows it does.
    stream = Join({Framed({}), Framed(Text("after"))});
    EXPECT_EQ(Split(&stream), (std::vector<Bytes>{Text("after")}));

    // A header announcing more than 16 MiB ends the connection; what came before still counts.
    bool ok = true;
    stream = Join({Framed(Text("good")), Words({0xDEADC0DE, 12, 0x80000000u}), Text("xx")});
    EXPECT_EQ(Split(&stream, &ok), (std::vector<Bytes>{Text("good")}));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stream.empty());

    // A debugger header on a script connection is raw data.
    const Bytes debugger = Join({Words({0xBE11C0DE, 44}), Bytes(36, 1)});
    stream = debugger;
    EXPECT_EQ(Split(&stream), (std::vector<Bytes>{debugger}));

    // A header's first bytes wait for the rest.
    stream = {0xDE, 0xC0, 0xAD};
    EXPECT_TRUE(Split(&stream).empty());
    EXPECT_EQ(stream.size(), 3u);
}

// A debugger reader that takes whole 44-byte messages, noting each, and refuses one whose last
// byte is 0xFF.
size_t ReadWholeDebugMessage(void* context, const uint8_t* bytes, size_t count)
{
    constexpr size_t kSize = 44;
    if (count < kSize)
        return 0;
    if (bytes[kSize - 1] == 0xFF)
        return kNetDebugDrop;
    static_cast<std::vector<Bytes>*>(context)->emplace_back(bytes, bytes + kSize);
    return kSize;
}

TEST(NetworkingFraming, DebuggerMessagesGoToTheReaderWholeWhereverTheStreamIsCut)
{
    const Bytes first = Join({Words({0xBE11C0DE, 44}), Bytes(36, 1)});
    const Bytes second = Join({Words({0xBE11C0DE, 44}), Bytes(36, 2)});
    const Bytes wire = Join({first, Framed(Text("packet")), second});
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        std::vector<Bytes> debugSeen;
        const NetDebugReader reader{ReadWholeDebugMessage, &debugSeen};
        std::vector<NetMessage> messages;
        Bytes held(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(Net_SplitStream(&held, &messages, &reader)) << "cut at " << cut;
        held.insert(held.end(), wire.begin() + static_cast<std::ptrdiff_t>(cut), wire.end());
        EXPECT_TRUE(Net_SplitStream(&held, &messages, &reader)) << "cut at " << cut;
        EXPECT_EQ(debugSeen, (std::vector<Bytes>{first, second})) << "cut at " << cut;
        ASSERT_EQ(messages.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(messages[0].bytes, Text("packet")) << "cut at " << cut;
        EXPECT_TRUE(held.empty()) << "cut at " << cut;
    }

    // A message the reader refuses ends the connection and drops what is left.
    std::vector<Bytes> debugSeen;
    const NetDebugReader reader{ReadWholeDebugMessage, &debugSeen};
    std::vector<NetMessage> messages;
    Bytes stream = Join({Words({0xBE11C0DE, 44}), Bytes(36, 0xFF), Framed(Text("after"))});
    EXPECT_FALSE(Net_SplitStream(&stream, &messages, &reader));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(stream.empty());
}

TEST(NetworkingFraming, DatagramsAreOneMessageEach)
{
    struct Case {
        const char* what;
        Bytes datagram;
        Bytes message;
    };
    const Bytes header = Words({0xDEADC0DE, 12, 100});
    const Case cases[] = {
        {"framed", Framed(Text("hello")), Text("hello")},
        {"raw", Text("plain"), Text("plain")},
        {"frame claiming more than it holds", Join({header, Text("short")}), Join({header, Text("short")})},
        {"frame claiming less than it holds", Join({Words({0xDEADC0DE, 12, 1}), Text("ab")}),
         Join({Words({0xDEADC0DE, 12, 1}), Text("ab")})},
        {"empty frame", Framed({}), {}},
    };
    for (const Case& c : cases) {
        Bytes message;
        Net_SplitDatagram(c.datagram.data(), c.datagram.size(), &message);
        EXPECT_EQ(message, c.message) << c.what;
    }
}

}  // namespace
