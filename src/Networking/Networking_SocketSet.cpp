/*
 * Keeps borrowed socket pointers in a fixed array of slots and asks the system which of them can
 * be read. The count always equals the number of filled slots. Both waiting calls end in
 * PollReadable, which gathers the open handles, polls them once and maps the flags back to
 * sockets.
 */
#include "Networking/Networking_SocketSet.h"

#include "Networking/ZKSocket.h"

bool CSocketSet::Add(ZKSocket* socket)
{
    if (socket == nullptr || Contains(socket))
        return false;
    for (ZKSocket*& slot : m_slots) {
        if (slot == nullptr) {
            slot = socket;
            ++m_count;
            return true;
        }
    }
    return false;
}

void CSocketSet::Remove(ZKSocket* socket)
{
    for (ZKSocket*& slot : m_slots) {
        // A free slot is null too, so without the second test a null argument would match it and
        // lower the count.
        if (slot == socket && socket != nullptr) {
            slot = nullptr;
            --m_count;
            return;
        }
    }
}

bool CSocketSet::Contains(const ZKSocket* socket) const
{
    for (const ZKSocket* slot : m_slots) {
        if (slot == socket && socket != nullptr)
            return true;
    }
    return false;
}

void CSocketSet::Clear()
{
    m_slots.fill(nullptr);
    m_count = 0;
}

bool CSocketSet::WaitReadable(int timeoutMs) const
{
    return PollReadable(timeoutMs, nullptr) > 0;
}

void CSocketSet::Readable(std::vector<ZKSocket*>* out) const
{
    out->clear();
    PollReadable(0, out);
}

int CSocketSet::PollReadable(int timeoutMs, std::vector<ZKSocket*>* out) const
{
    std::vector<ZKSocket*> sockets;
    std::vector<int> handles;
    for (ZKSocket* slot : m_slots) {
        // Closed sockets keep their slot but are not polled; both vectors grow together, so one
        // index names a socket and its handle.
        if (slot != nullptr && slot->Handle() >= 0) {
            sockets.push_back(slot);
            handles.push_back(slot->Handle());
        }
    }
    if (handles.empty())
        return 0;
    std::vector<uint8_t> readable(handles.size());
    const int ready = NetOs_PollReadable(handles.data(), handles.size(), readable.data(), timeoutMs);
    for (size_t i = 0; out != nullptr && ready > 0 && i < sockets.size(); ++i) {
        if (readable[i] != 0)
            out->push_back(sockets[i]);
    }
    return ready;
}
