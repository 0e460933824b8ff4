// Neighbours within one diameter through a uniform grid of diameter-sized cells: the particles
// sorted by cell (row, then column), each meeting the rest of its cell and the next cell of its
// row, and the three cells below it, found by a cursor that only moves forward.
#include "Physics/Particle/Physics_ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kCellBias = int64_t{1} << 31;
constexpr float kCellLimit = 1073741824.0f;  // 2^30: far cells share the border, never overflow

int64_t CellOf(float coordinate, float inverseSize)
{
    const float cell = std::floor(coordinate * inverseSize);
    return static_cast<int64_t>(std::isnan(cell) ? 0.0f : std::clamp(cell, -kCellLimit, kCellLimit));
}

uint64_t CellKey(int64_t column, int64_t row)
{
    return (static_cast<uint64_t>(row + kCellBias) << 32) | static_cast<uint64_t>(column + kCellBias);
}

}  // namespace

void CParticleSystem::FindContacts()
{
    const int32_t n = Count();
    const float diameter = 2 * m_radius;
    const float inverse = 1 / diameter;
    const float diameterSq = diameter * diameter;
    m_proxies.resize(n);
    for (int32_t i = 0; i < n; ++i)
        m_proxies[i] = {CellKey(CellOf(m_pos[i].x, inverse), CellOf(m_pos[i].y, inverse)), i};
    std::sort(m_proxies.begin(), m_proxies.end(),
              [](const CProxy& a, const CProxy& b) { return a.key < b.key || (a.key == b.key && a.index < b.index); });
    m_contacts.clear();
    const auto meet = [&](int32_t a, int32_t b) {
        const uint32_t both = m_flags[a] | m_flags[b];
        if ((m_flags[a] & m_flags[b] & kParticleWall) != 0)
            return;
        const CParticleVec d = m_pos[b] - m_pos[a];
        const float d2 = ParticleVec_LengthSq(d);
        if (!(d2 < diameterSq))
            return;
        const float distance = std::sqrt(d2);
        const CParticleVec normal = distance > 0 ? (1 / distance) * d : CParticleVec{1, 0};
        m_contacts.push_back({a, b, 1 - distance * inverse, normal, both});
    };
    size_t below = 0;
    for (size_t p = 0; p < m_proxies.size(); ++p) {
        const uint64_t key = m_proxies[p].key;
        const int64_t column = static_cast<int64_t>(key & 0xFFFFFFFFu) - kCellBias;
        const int64_t row = static_cast<int64_t>(key >> 32) - kCellBias;
        const int32_t a = m_proxies[p].index;
        const uint64_t rightEnd = CellKey(column + 1, row);
        for (size_t q = p + 1; q < m_proxies.size() && m_proxies[q].key <= rightEnd; ++q)
            meet(a, m_proxies[q].index);
        const uint64_t belowStart = CellKey(column - 1, row + 1);
        const uint64_t belowEnd = CellKey(column + 1, row + 1);
        below = std::max(below, p + 1);
        while (below < m_proxies.size() && m_proxies[below].key < belowStart)
            ++below;
        for (size_t q = below; q < m_proxies.size() && m_proxies[q].key <= belowEnd; ++q)
            meet(a, m_proxies[q].index);
    }
}

void CParticleSystem::GatherInBounds(CParticleVec lower, CParticleVec upper, std::vector<int32_t>& out) const
{
    // Row by row through the cells the box covers; a box of more rows than particles is cheaper
    // to test particle by particle.
    out.clear();
    const float inverse = 1 / (2 * m_radius);
    const int64_t column0 = CellOf(lower.x, inverse), column1 = CellOf(upper.x, inverse);
    const int64_t row0 = CellOf(lower.y, inverse), row1 = CellOf(upper.y, inverse);
    const auto inside = [&](int32_t i) {
        const CParticleVec p = m_pos[i];
        return p.x >= lower.x && p.x <= upper.x && p.y >= lower.y && p.y <= upper.y;
    };
    if (m_proxies.size() != m_pos.size() || row1 - row0 >= static_cast<int64_t>(m_proxies.size())) {
        for (int32_t i = 0; i < Count(); ++i)
            if (inside(i))
                out.push_back(i);
        return;
    }
    const auto byKey = [](const CProxy& proxy, uint64_t key) { return proxy.key < key; };
    for (int64_t row = row0; row <= row1; ++row) {
        const uint64_t end = CellKey(column1, row);
        auto at = std::lower_bound(m_proxies.begin(), m_proxies.end(), CellKey(column0, row), byKey);
        for (; at != m_proxies.end() && at->key <= end; ++at)
            if (inside(at->index))
                out.push_back(at->index);
    }
}
