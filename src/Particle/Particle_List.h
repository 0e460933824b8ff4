// The live particles of one system, oldest first. Every particle added or removed is also counted
// in the total of all systems' particles (LiveTotal), which a creation checks against the bound of
// all systems together; a list going away takes its particles out of the total. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct Particle {
    uint8_t alive = 0;
    int32_t type = 0;
    int32_t age = 0;
    int32_t life = 0;
    float x = 0, y = 0;
    float xPrevious = 0, yPrevious = 0;
    float speed = 0;
    float direction = 0;
    float orientation = 0;
    uint32_t colour = 0;
    float alpha = 0;
    float size = 0;
    int32_t frameOffset = 0;
    int32_t wigglePhase = 0;
};

class CParticleList {
public:
    CParticleList() = default;
    ~CParticleList() { s_total -= static_cast<int64_t>(m_items.size()); }
    CParticleList(const CParticleList&) = delete;
    CParticleList& operator=(const CParticleList&) = delete;
    CParticleList(CParticleList&& other) noexcept : m_items(std::move(other.m_items)) { other.m_items.clear(); }
    CParticleList& operator=(CParticleList&& other) noexcept
    {
        if (this != &other) {
            s_total -= static_cast<int64_t>(m_items.size());
            m_items = std::move(other.m_items);
            other.m_items.clear();
        }
        return *this;
    }

    // Live particles of every system together.
    static int64_t LiveTotal() { return s_total; }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    size_t capacity() const { return m_items.capacity(); }
    Particle& operator[](size_t i) { return m_items[i]; }
    const Particle& operator[](size_t i) const { return m_items[i]; }
    const Particle& back() const { return m_items.back(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto rbegin() const { return m_items.rbegin(); }
    auto rend() const { return m_items.rend(); }

    void Reserve(size_t count) { m_items.reserve(count); }
    // A new particle (all defaults) at the end.
    Particle& Append()
    {
        ++s_total;
        return m_items.emplace_back();
    }
    // Removes the particles `pick` says yes to, keeping the others in order.
    template <typename Pick> void RemoveIf(Pick pick)
    {
        s_total -= static_cast<int64_t>(std::erase_if(m_items, pick));
    }
    // Removes every particle and frees the array.
    void Release()
    {
        s_total -= static_cast<int64_t>(m_items.size());
        std::vector<Particle>().swap(m_items);
    }

private:
    std::vector<Particle> m_items;
    static inline int64_t s_total = 0;
};
