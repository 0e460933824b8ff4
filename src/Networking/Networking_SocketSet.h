// The sockets a server waits on: a fixed number of slots, each holding a socket (not owned) or
// none; a socket takes the first free slot.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class ZKSocket;

class CSocketSet {
public:
    static constexpr size_t kCapacity = 1024;

    // False when the set is full or holds the socket already.
    bool Add(ZKSocket* socket);
    void Remove(ZKSocket* socket);
    bool Contains(const ZKSocket* socket) const;
    ZKSocket* At(size_t slot) const { return slot < kCapacity ? m_slots[slot] : nullptr; }
    size_t Count() const { return m_count; }
    void Clear();
    // The sockets whose handles can be read now (or have closed), in slot order.
    void Readable(std::vector<ZKSocket*>* out) const;
    // Waits at most `timeoutMs` for any socket of the set to be readable (or closed).
    bool WaitReadable(int timeoutMs) const;

private:
    // Waits at most `timeoutMs` on the handles of the set, appending the readable sockets to `out`
    // when given: the count of readable handles, 0 when none (or no handle), or a negative error.
    int PollReadable(int timeoutMs, std::vector<ZKSocket*>* out) const;

    std::array<ZKSocket*, kCapacity> m_slots{};
    size_t m_count = 0;
};
