// The engine's growable arrays: of owned objects (cARRAY_CLASS), of borrowed pointers
// (cARRAY_CLASS_NO_DELETE), of owned memory blocks (cARRAY_MEMORY) and of plain records
// (cARRAY_STRUCTURE). The allocated length is always exactly `count`: callers that want spare room
// keep their own capacity. Element blocks come from the memory manager; a failed allocation ends the
// process there. Main thread only.
#pragma once

#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace SupportArray {

// What happens to an element when the whole array is released.
struct DeleteObject {
    template <typename T> static void Release(T* object) { delete object; }
};
struct KeepPointer {
    template <typename T> static void Release(T*) {}
};
struct FreeBlock {
    template <typename T> static void Release(T* block)
    {
        // Blocks of other origin (literals, the game data image) are not ours to free.
        if (block != nullptr && MemoryManager::IsOurs(block))
            MEM_FREE(block);
    }
};
struct PlainRecord {
    template <typename T> static void Release(T&) {}
};

// The shared core: `count` elements at `items`, null when empty. New slots are always zero.
template <typename Elem, typename Policy> class CArrayCore {
    static_assert(std::is_trivially_copyable_v<Elem>, "elements move as raw bytes");

public:
    CArrayCore() = default;
    ~CArrayCore() { SetLength(0); }
    CArrayCore(const CArrayCore&) = delete;
    CArrayCore& operator=(const CArrayCore&) = delete;

    int32_t Count() const { return m_count; }
    Elem* Items() { return m_items; }
    const Elem* Items() const { return m_items; }

    // Resizes to exactly n elements; slots a growth adds are zero. n = 0 releases every element by
    // the array's kind and frees the block. A smaller positive n drops the elements past it without
    // releasing them (the caller has taken them). A negative n is refused.
    bool SetLength(int32_t n)
    {
        if (n < 0)
            return false;
        if (n == m_count)
            return true;
        if (n == 0) {
            ReleaseAll();
            return true;
        }
        if (n > m_count) {
            // The memory manager never shrinks a block, so slots once dropped may still hold old
            // bytes: clear everything the growth adds ourselves.
            void* block = m_items;
            MemoryManager::SetLength(&block, static_cast<size_t>(n) * sizeof(Elem), __FILE__, __LINE__);
            m_items = static_cast<Elem*>(block);
            std::memset(static_cast<void*>(m_items + m_count), 0, static_cast<size_t>(n - m_count) * sizeof(Elem));
        } else {
            std::memset(static_cast<void*>(m_items + n), 0, static_cast<size_t>(m_count - n) * sizeof(Elem));
        }
        m_count = n;
        return true;
    }

    // The element at i, or zero when i is outside 0..count-1.
    Elem Get(int32_t i) const { return InRange(i) ? m_items[i] : Elem{}; }

    // Stores v at i without releasing what was there; false (nothing stored) outside 0..count-1.
    bool Set(int32_t i, const Elem& v)
    {
        if (!InRange(i))
            return false;
        m_items[i] = v;
        return true;
    }

    // Grows by one, moves the elements from i on up one place and stores v at i. i = count appends;
    // false (nothing changed) for i outside 0..count or when the array cannot grow.
    bool Insert(int32_t i, const Elem& v)
    {
        if (i < 0 || i > m_count || m_count == INT32_MAX)
            return false;
        SetLength(m_count + 1);
        std::memmove(static_cast<void*>(m_items + i + 1), m_items + i,
                     static_cast<size_t>(m_count - 1 - i) * sizeof(Elem));
        m_items[i] = v;
        return true;
    }

protected:
    bool InRange(int32_t i) const { return i >= 0 && i < m_count; }

    // Moves the elements after i down one place; the last slot becomes zero.
    void CloseGap(int32_t i)
    {
        std::memmove(static_cast<void*>(m_items + i), m_items + i + 1,
                     static_cast<size_t>(m_count - 1 - i) * sizeof(Elem));
        std::memset(static_cast<void*>(m_items + m_count - 1), 0, sizeof(Elem));
    }

    // Releases the element at i, closes the gap and shortens the array by one.
    bool RemoveAtImpl(int32_t i)
    {
        if (!InRange(i))
            return false;
        Policy::Release(m_items[i]);
        m_items[i] = Elem{};
        CloseGap(i);
        SetLength(m_count - 1);
        return true;
    }

private:
    void ReleaseAll()
    {
        for (int32_t i = 0; i < m_count; ++i) {
            // Each slot is cleared as soon as it is released, so nothing is ever released twice.
            Elem element = m_items[i];
            m_items[i] = Elem{};
            Policy::Release(element);
        }
        MEM_FREE(m_items);
        m_items = nullptr;
        m_count = 0;
    }

    int32_t m_count = 0;
    Elem* m_items = nullptr;
};

}  // namespace SupportArray

// Pointers to objects the array owns; they are deleted through their (virtual) destructors.
template <typename T> class cARRAY_CLASS : public SupportArray::CArrayCore<T*, SupportArray::DeleteObject> {
public:
    // Deletes the object at i and moves the later ones down; the last slot becomes null and the
    // count stays. An index outside the array does nothing (false).
    bool DeleteAt(int32_t i)
    {
        if (!this->InRange(i))
            return false;
        T* object = this->Items()[i];
        this->Items()[i] = nullptr;
        delete object;
        this->CloseGap(i);
        return true;
    }
};

// Pointers the array does not own.
template <typename T> class cARRAY_CLASS_NO_DELETE : public SupportArray::CArrayCore<T*, SupportArray::KeepPointer> {
};

// Memory blocks the array owns, freed through the memory manager.
template <typename T> class cARRAY_MEMORY : public SupportArray::CArrayCore<T*, SupportArray::FreeBlock> {
public:
    // Frees the block at i, moves the later ones down and shortens the array by one; false for an
    // index outside the array.
    bool RemoveAt(int32_t i) { return this->RemoveAtImpl(i); }
};

// Plain records held by value.
template <typename T> class cARRAY_STRUCTURE : public SupportArray::CArrayCore<T, SupportArray::PlainRecord> {
public:
    // The record at i, or nullptr outside the array.
    T* GetPtr(int32_t i) { return this->InRange(i) ? this->Items() + i : nullptr; }
    // Moves the later records down and shortens the array by one; false for an index outside it.
    bool RemoveAt(int32_t i) { return this->RemoveAtImpl(i); }
};
