/*
 * Builds and takes apart the byte layouts that script sockets exchange, using shifts so that the
 * host's byte order never matters. Net_Frame puts a header before a payload; Net_SplitStream
 * undoes that for a stream, whose bytes arrive in arbitrary pieces, and Net_SplitDatagram for a
 * datagram, which arrives whole. No state is kept here: unfinished bytes stay in the caller's
 * vector, which must come back with the later bytes appended.
 */
#include "Networking/Networking_Framing.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The first eight bytes of a header (magic and header size) as they stand on the wire.
using HeaderStart = std::array<uint8_t, 8>;

// Low byte first: magic 0xDEADC0DE with size 12 gives DE C0 AD DE 0C 00 00 00.
constexpr HeaderStart StartOf(uint32_t magic, uint32_t size)
{
    HeaderStart start{};
    for (size_t i = 0; i < 4; ++i) {
        start[i] = static_cast<uint8_t>(magic >> (8 * i));
        start[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return start;
}

constexpr HeaderStart kPacketStart = StartOf(kNetPacketMagic, kNetPacketHeaderSize);
constexpr HeaderStart kDebugStart = StartOf(kNetDebugMagic, kNetDebugHeaderSize);

// The bytes begin the header, or are all the wire has of one so far.
bool Begins(const HeaderStart& start, const uint8_t* bytes, size_t count)
{
    return std::memcmp(bytes, start.data(), std::min(count, start.size())) == 0;
}

}  // namespace

uint32_t Net_ReadWord(const uint8_t* bytes)
{
    // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void Net_WriteWord(uint8_t* bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

void Net_WriteHello(uint8_t* bytes)
{
    Net_WriteWord(bytes, kNetHelloWord1);
    Net_WriteWord(bytes + 4, kNetHelloWord2);
    Net_WriteWord(bytes + 8, kNetHelloSize);
    Net_WriteWord(bytes + 12, 0);
}

void Net_WriteAnswer(uint8_t* bytes)
{
    Net_WriteWord(bytes, kNetAnswerWord1);
    Net_WriteWord(bytes + 4, kNetAnswerWord2);
    Net_WriteWord(bytes + 8, kNetAnswerSize);
}

std::vector<uint8_t> Net_Frame(const uint8_t* payload, size_t count)
{
    std::vector<uint8_t> frame(kNetPacketHeaderSize + count);
    Net_WriteWord(frame.data(), kNetPacketMagic);
    Net_WriteWord(frame.data() + 4, kNetPacketHeaderSize);
    Net_WriteWord(frame.data() + 8, static_cast<uint32_t>(count));
    if (count > 0)
        std::memcpy(frame.data() + kNetPacketHeaderSize, payload, count);
    return frame;
}

size_t Net_FrameSize(const uint8_t* bytes, size_t count)
{
    // The length is tested first because Begins also accepts part of a header, and the size word
    // needs all 12 bytes.
    if (count < kNetPacketHeaderSize || !Begins(kPacketStart, bytes, count))
        return 0;
    return kNetPacketHeaderSize + size_t{Net_ReadWord(bytes + 8)};
}

bool Net_SplitStream(std::vector<uint8_t>* stream, std::vector<NetMessage>* out, const NetDebugReader* debug,
                     size_t most)
{
    const uint8_t* bytes = stream->data();
    const size_t total = stream->size();
    size_t at = 0;
    size_t cut = 0;
    bool ok = true;
    while (at < total && cut < most) {
        const uint8_t* here = bytes + at;
        const size_t left = total - at;
        // Both magics start with DE C0 on the wire, so one or two bytes match either header; both
        // branches then wait for more.
        if (debug != nullptr && Begins(kDebugStart, here, left)) {
            if (left < kDebugStart.size())
                break;
            const size_t read = debug->read(debug->context, here, left);
            if (read == kNetDebugDrop) {
                ok = false;
                at = total;
                break;
            }
            // The clamp keeps `at` inside the stream if the reader reports more than is here. A
            // result of 0 must leave the loop, which would otherwise never advance.
            const size_t used = std::min(read, left);
            if (used == 0)
                break;
            at += used;
            continue;
        }
        if (Begins(kPacketStart, here, left)) {
            if (left < kNetPacketHeaderSize)
                break;
            const uint32_t size = Net_ReadWord(here + 8);
            // Checked before the payload is waited for, so an oversized packet fails on its header
            // alone. Messages cut earlier stay in `out`.
            if (size > kNetMaxPayload) {
                ok = false;
                at = total;
                break;
            }
            if (left - kNetPacketHeaderSize < size)
                break;
            if (size > 0) {
                out->emplace_back();
                out->back().bytes.assign(here + kNetPacketHeaderSize, here + kNetPacketHeaderSize + size);
                ++cut;
            }
            at += kNetPacketHeaderSize + size;
            continue;
        }
        // Raw bytes carry no length, so everything up to the end becomes one message, even a frame
        // that follows them.
        out->emplace_back();
        out->back().bytes.assign(here, here + left);
        at = total;
    }
    stream->erase(stream->begin(), stream->begin() + static_cast<std::ptrdiff_t>(at));
    return ok;
}

void Net_SplitDatagram(const uint8_t* bytes, size_t count, std::vector<uint8_t>* message)
{
    // The size must match exactly: a header announcing 5 with 6 bytes behind it is passed on
    // whole, header included.
    if (count >= kNetPacketHeaderSize && Begins(kPacketStart, bytes, count) &&
        Net_ReadWord(bytes + 8) == count - kNetPacketHeaderSize) {
        message->assign(bytes + kNetPacketHeaderSize, bytes + count);
        return;
    }
    message->assign(bytes, bytes + count);
}
