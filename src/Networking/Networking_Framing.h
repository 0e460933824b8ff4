// The wire format of script sockets: the framed packet header, the greeting, refusal and
// handshake words, and the cutting of received bytes into messages. Words are 32-bit
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Networking/Networking_Os.h"

constexpr uint32_t kNetPacketMagic = 0xDEADC0DE;
constexpr uint32_t kNetPacketHeaderSize = 12;
constexpr uint32_t kNetDebugMagic = 0xBE11C0DE;
constexpr uint32_t kNetDebugHeaderSize = 44;
// The client's hello (word 1, word 2, 16, 0) and the server's answer (word 1, word 2, 12).
constexpr uint32_t kNetHelloWord1 = 0x43584831;
constexpr uint32_t kNetHelloWord2 = 0x21214F4C;
constexpr uint32_t kNetHelloSize = 16;
constexpr uint32_t kNetAnswerWord1 = 0x43584132;
constexpr uint32_t kNetAnswerWord2 = 0x21214B4F;
constexpr uint32_t kNetAnswerSize = 12;
// A packet announcing more than this closes its connection.
constexpr uint32_t kNetMaxPayload = 16u << 20;
// The greeting is sent with its zero (18 bytes), the refusal without (6 bytes).
constexpr char kNetGreeting[] = "Corvantix-Connect";
constexpr size_t kNetGreetingSize = sizeof kNetGreeting;
constexpr char kNetRefusal[] = "CX:BYE";
constexpr size_t kNetRefusalSize = sizeof kNetRefusal - 1;

struct NetPacketHeader {
    uint32_t magic;
    uint32_t headerSize;
    uint32_t payloadSize;
};

// One message for a data event, with the sender's address and port (0 for a stream).
struct NetMessage {
    std::vector<uint8_t> bytes;
    char address[kNetAddressText] = {};
    int32_t port = 0;
};

// Reads a debugger message at the front of `bytes`: the bytes it used, 0 while it is incomplete,
// kNetDebugDrop when the message is unacceptable and the connection must be closed.
constexpr size_t kNetDebugDrop = SIZE_MAX;
struct NetDebugReader {
    size_t (*read)(void* context, const uint8_t* bytes, size_t count);
    void* context;
};

uint32_t Net_ReadWord(const uint8_t* bytes);
void Net_WriteWord(uint8_t* bytes, uint32_t word);
// The client's hello (kNetHelloSize bytes) and the server's answer (kNetAnswerSize bytes).
void Net_WriteHello(uint8_t* bytes);
void Net_WriteAnswer(uint8_t* bytes);
// The header and payload of a framed packet, in one block.
std::vector<uint8_t> Net_Frame(const uint8_t* payload, size_t count);

// The size of the frame (header and payload) whose whole header begins the bytes; 0 when they
// begin none.
size_t Net_FrameSize(const uint8_t* bytes, size_t count);
// Cuts the complete messages off the front of a connection's received bytes, in order: a framed
// packet gives its payload (an empty one gives none), bytes that start no header are one message.
// A framed packet that has not fully arrived (or the first bytes of a header) stays at the front.
// A debugger header goes to `debug` when given (raw data otherwise); the first bytes of one wait
// for the rest. At most `most` messages are cut; the bytes of the others stay at the front for a later
// call. False when a header announces more than kNetMaxPayload or the debugger reader refuses a
// message: the connection must be closed.
bool Net_SplitStream(std::vector<uint8_t>* stream, std::vector<NetMessage>* out, const NetDebugReader* debug,
                     size_t most = SIZE_MAX);
// The message of one datagram: the payload of a framed datagram whose size word matches its
// length, any other datagram whole.
void Net_SplitDatagram(const uint8_t* bytes, size_t count, std::vector<uint8_t>* message);
