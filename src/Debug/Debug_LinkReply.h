// What one debugger reply may take. Its buffer grows by doubling, so that a reply written a few
// bytes at a time (an instance's fields, an array's values) costs its length rather than a copy of
// all written so far at every write past the end. A reply stops short of what the link sends in one
// reply: a value too large for it is answered with why (a watch's), and a reply of many items ends
// with the items that fit (Debug_LinkData.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Buffer/Buffer_Standard.h"
#include "Networking/ZKSocket.h"

// The most a reply takes: this far short of what the connection sends in one reply, leaving room
// for bytes of earlier replies still waiting to go.
constexpr size_t kDebugReplyLimit = ZKSocket::kMaxQueued - 64 * 1024;

class CDebugReplyBuffer : public Buffer_Standard {
public:
    // A growth takes at least twice the size it had.
    bool Resize(int32_t newSize) override;
};
