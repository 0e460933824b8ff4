// The operating system's sockets as the networking layer uses them: IPv4 only, every handle
// non-blocking and closed on exec. Results are the count or handle asked for, or a negative error
// number (0 is success where nothing else is answered).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kNetNoHandle = -1;
// Room for a dotted IPv4 text and its zero.
constexpr size_t kNetAddressText = 16;

// A stream (TCP, with no delay) or datagram (UDP) handle, or a negative error.
int NetOs_Open(bool datagram);
// Shuts both directions and closes; the close's result.
int NetOs_Close(int handle);
// Lets a listening handle take a port still in its waiting time.
int NetOs_ReuseAddress(int handle);
// Lets a datagram handle send to the broadcast address.
int NetOs_AllowBroadcast(int handle);
// Binds to every local address on the port, or only to the loopback address.
int NetOs_Bind(int handle, uint16_t port, bool loopbackOnly = false);
int NetOs_Listen(int handle);
// The local port a handle is bound to, or a negative error.
int NetOs_LocalPort(int handle);
// A pending connection's new handle, the peer's dotted address in `address`; a negative error
// (-EAGAIN when none is pending).
int NetOs_Accept(int handle, char (&address)[kNetAddressText]);
// The dotted address of the connected peer.
int NetOs_PeerAddress(int handle, char (&address)[kNetAddressText]);
// Connects a stream handle to an address (network byte order) and port, waiting at most
// `timeoutMs` for the connection to be made, and no longer once a stop is requested
// (Support_Stop.h): 0 or a negative error (-ETIMEDOUT; -EINTR when a stop request ended the wait).
int NetOs_Connect(int handle, uint32_t address, uint16_t port, int timeoutMs);
// Bytes sent (possibly fewer than given; -EAGAIN when none could go), never a broken-pipe signal.
int NetOs_Send(int handle, const void* data, size_t count);
// Bytes received, 0 when the peer closed, -EAGAIN when none is waiting.
int NetOs_Recv(int handle, void* data, size_t count);
// One datagram: its whole length (above `count` when it was cut), the sender's address and port.
int NetOs_RecvFrom(int handle, void* data, size_t count, char (&address)[kNetAddressText], int32_t* port);
// One datagram to an address (network byte order) and port: the bytes sent or a negative error.
int NetOs_SendTo(int handle, uint32_t address, uint16_t port, const void* data, size_t count);
// Bytes waiting to be read (for a datagram handle, the next datagram's size).
int NetOs_Pending(int handle);
// Waits at most `timeoutMs` (0: only looks) for any of the handles to be readable (or closed);
// readable[i] tells which. The count of readable handles or a negative error.
int NetOs_PollReadable(const int* handles, size_t count, uint8_t* readable, int timeoutMs);
// The dotted text of an IPv4 address (network byte order), first byte first.
void NetOs_AddressText(uint32_t address, char (&text)[kNetAddressText]);
// The IPv4 address (network byte order) of a dotted text or host name: 0, or a negative resolver
// error (see NetOs_ErrorText).
int NetOs_Resolve(const char* host, uint32_t* address);
// The console text of an error ("Error (WSAEINTR): interrupted system call\r\n"), nullptr for
// errors without one.
const char* NetOs_ErrorText(int error);
