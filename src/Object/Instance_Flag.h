// The on-off flags of an instance that decide whether the passes of a step find it marked for
// deletion or drawable. Every change of one moves the flags' epoch on, so a look over a crowd that
// found nothing (no instance marked, none drawable) holds for as long as neither the epoch nor the
// list it looked at has moved: the next step need not load every instance to find that again.
// Main thread only.
#pragma once

#include <cstdint>

// Moves on with every change of an instance's marked, deactivated or visible flag.
extern uint64_t g_InstanceFlagsEpoch;

// Reads and is written as the byte it holds.
class CInstanceFlag {
public:
    constexpr CInstanceFlag(uint8_t value) : m_value(value) {}
    CInstanceFlag(const CInstanceFlag&) = delete;
    CInstanceFlag& operator=(const CInstanceFlag& other) { return *this = other.m_value; }
    CInstanceFlag& operator=(uint8_t value)
    {
        if (value != m_value) {
            m_value = value;
            ++g_InstanceFlagsEpoch;
        }
        return *this;
    }
    operator uint8_t() const { return m_value; }

private:
    uint8_t m_value;
};

class CGameInstance;

// The marked and deactivated flags, which decide whether an instance is live: written only by the
// instance (CGameInstance::SetMarked, SetDeactivated), which keeps the counts of live instances
// exact as they change. Reads and moves the epoch on as CInstanceFlag does.
class CInstanceLiveFlag {
public:
    constexpr CInstanceLiveFlag(uint8_t value) : m_value(value) {}
    CInstanceLiveFlag(const CInstanceLiveFlag&) = delete;
    CInstanceLiveFlag& operator=(const CInstanceLiveFlag&) = delete;
    operator uint8_t() const { return m_value; }

private:
    friend class CGameInstance;
    void Set(uint8_t value)
    {
        if (value != m_value) {
            m_value = value;
            ++g_InstanceFlagsEpoch;
        }
    }

    uint8_t m_value;
};

// What a look over a list found nothing in: the list's version and the flags' epoch it looked at.
struct CInstanceLookMemo {
    uint64_t listVersion = UINT64_MAX;
    uint64_t flagsEpoch = UINT64_MAX;

    bool Holds(uint64_t version) const { return listVersion == version && flagsEpoch == g_InstanceFlagsEpoch; }
    void Note(uint64_t version)
    {
        listVersion = version;
        flagsEpoch = g_InstanceFlagsEpoch;
    }
};
