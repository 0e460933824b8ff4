// A growable array of slots that never move: slots live in segments of doubling size (64, 64,
// 128, 256, ...), so a slot's address stays valid while the array grows. One thread at a time may
// grow the array (its owner's lock); any thread may look a slot up at the same time, without a
// lock, since a segment is published whole and never taken back before the array is destroyed.
// Slots are value-initialised when their segment is made.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

template <typename Slot> class CStableSlots {
public:
    // Indices 0 .. kMaxSlots - 1: every non-negative int32_t.
    static constexpr size_t kMaxSlots = size_t{1} << 31;

    CStableSlots() = default;
    ~CStableSlots()
    {
        for (std::atomic<Slot*>& segment : m_segments)
            delete[] segment.load(std::memory_order_relaxed);
    }
    CStableSlots(const CStableSlots&) = delete;
    CStableSlots& operator=(const CStableSlots&) = delete;

    // The slot of an index whose segment exists, else nullptr (safe from any thread).
    Slot* Find(size_t index) const
    {
        if (index >= kMaxSlots)
            return nullptr;
        const size_t segment = SegmentOf(index);
        Slot* slots = m_segments[segment].load(std::memory_order_acquire);
        return slots != nullptr ? &slots[index - SegmentStart(segment)] : nullptr;
    }

    // The slot of an index, making its segment when needed (the growing thread only).
    Slot& Make(size_t index)
    {
        const size_t segment = SegmentOf(index);
        Slot* slots = m_segments[segment].load(std::memory_order_relaxed);
        if (slots == nullptr) {
            slots = new Slot[SegmentSize(segment)]();
            m_segments[segment].store(slots, std::memory_order_release);
        }
        return slots[index - SegmentStart(segment)];
    }

private:
    static constexpr int kFirstShift = 6;  // the first two segments hold 64 slots each
    static constexpr size_t kSegments = 31 - kFirstShift + 1;

    static size_t SegmentOf(size_t index) { return static_cast<size_t>(std::bit_width(index >> kFirstShift)); }
    static size_t SegmentStart(size_t segment) { return segment == 0 ? 0 : size_t{1} << (segment - 1 + kFirstShift); }
    static size_t SegmentSize(size_t segment) { return size_t{1} << (segment == 0 ? kFirstShift : segment - 1 + kFirstShift); }

    std::atomic<Slot*> m_segments[kSegments] = {};
};
