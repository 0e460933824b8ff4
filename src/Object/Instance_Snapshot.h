// The list a pass takes of the instances it will visit, in a buffer lent from a pool: once the
// pool's buffers have grown to the room's count a pass allocates nothing, and a pass run from an
// event of another (a draw from a draw event) takes a buffer of its own. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CGameInstance;

// An instance as a pass took it: the id finds it again once an event may have freed it.
struct InstanceTaken {
    int32_t id;
    CGameInstance* instance;
};

template <class T> class CInstanceSnapshot {
public:
    CInstanceSnapshot()
    {
        std::vector<std::unique_ptr<std::vector<T>>>& pool = Pool();
        if (pool.empty()) {
            m_items = std::make_unique<std::vector<T>>();
        } else {
            m_items = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~CInstanceSnapshot()
    {
        m_items->clear();
        Pool().push_back(std::move(m_items));
    }
    CInstanceSnapshot(const CInstanceSnapshot&) = delete;
    CInstanceSnapshot& operator=(const CInstanceSnapshot&) = delete;

    std::vector<T>& Items() { return *m_items; }
    typename std::vector<T>::iterator begin() { return m_items->begin(); }
    typename std::vector<T>::iterator end() { return m_items->end(); }
    size_t size() const { return m_items->size(); }
    T& operator[](size_t at) { return (*m_items)[at]; }

private:
    // Buffers given back; they stay for the next pass.
    static std::vector<std::unique_ptr<std::vector<T>>>& Pool()
    {
        static std::vector<std::unique_ptr<std::vector<T>>> pool;
        return pool;
    }

    std::unique_ptr<std::vector<T>> m_items;
};

using CInstanceList = CInstanceSnapshot<CGameInstance*>;
using CInstanceTakenList = CInstanceSnapshot<InstanceTaken>;
