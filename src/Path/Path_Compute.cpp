// The followed polyline of a path: built from the control points after every change, measured, and
// sampled at fractions of its length.
#include <cmath>

#include "Path/Path_Class.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// A smooth curve is split until its control legs are at most 4 pixels long.
constexpr float kFlatEnough = 16.0f;
// The line strip of a drawn path holds at most this many vertices.
constexpr int32_t kDrawVertexLimit = 1001;
constexpr int32_t kLineStrip = 3;

PathPoint Mid(const PathPoint& a, const PathPoint& b)
{
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.speed + b.speed) / 2.0f};
}

float Distance2(const PathPoint& a, const PathPoint& b)
{
    return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

PathPosition At(const PathComputedPoint& p)
{
    return {p.x, p.y, p.speed};
}

}  // namespace

void CPathData::Rebuild()
{
    m_computed.clear();
    if (m_kind == PATH_KIND_SMOOTH)
        ComputeSmooth();
    else
        ComputeStraight();
    ComputeLength();
}

void CPathData::PushComputed(const PathPoint& p)
{
    m_computed.push_back({p.x, p.y, p.speed, 0.0f});
}

void CPathData::ComputeStraight()
{
    for (const PathPoint& p : m_points)
        PushComputed(p);
    if (m_closed && !m_points.empty())
        PushComputed(m_points.front());
}

void CPathData::ComputeSmooth()
{
    const size_t n = m_points.size();
    if (n == 0)
        return;
    if (!m_closed)
        PushComputed(m_points.front());
    const size_t last = m_closed ? n : (n >= 2 ? n - 2 : 0);
    for (size_t i = 1; i <= last; ++i) {
        const PathPoint& a = m_points[(i - 1) % n];
        const PathPoint& p = m_points[i % n];
        const PathPoint& c = m_points[(i + 1) % n];
        Subdivide(m_precision, Mid(a, p), p, Mid(p, c));
    }
    if (!m_closed) {
        PushComputed(m_points.back());
        return;
    }
    // A closed curve of precision 0 has no curve points to close on: it is followed as the
    // closed polyline of its control points instead.
    if (m_computed.empty()) {
        ComputeStraight();
        return;
    }
    const PathComputedPoint first = m_computed.front();
    m_computed.push_back(first);
}

// A quadratic curve from s to e with control point b; neither end is pushed.
void CPathData::Subdivide(int32_t depth, PathPoint s, PathPoint b, PathPoint e)
{
    for (int32_t i = 0; i < depth; ++i) {
        const PathPoint m = {(s.x + 2.0f * b.x + e.x) / 4.0f, (s.y + 2.0f * b.y + e.y) / 4.0f,
                             (s.speed + 2.0f * b.speed + e.speed) / 4.0f};
        if (Distance2(s, b) > kFlatEnough)
            Subdivide(depth - i - 1, s, Mid(s, b), m);
        PushComputed(m);
        if (Distance2(b, e) <= kFlatEnough)
            return;
        s = m;
        b = Mid(b, e);
    }
}

void CPathData::ComputeLength()
{
    m_length = 0.0f;
    for (size_t i = 0; i < m_computed.size(); ++i) {
        if (i > 0) {
            const PathComputedPoint& a = m_computed[i - 1];
            const PathComputedPoint& b = m_computed[i];
            m_length += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        }
        m_computed[i].distance = m_length;
    }
}

PathPosition CPathData::GetPosition(double t) const
{
    if (m_computed.empty())
        return PathPosition{};
    const size_t count = m_computed.size();
    // `!(x > 0)` also catches a fraction or length that is not a number.
    if (count == 1 || !(m_length > 0.0f) || !(t > 0.0))
        return At(m_computed.front());
    if (t >= 1.0)
        return At(m_computed.back());
    const auto d = static_cast<float>(static_cast<double>(m_length) * t);
    size_t i = 0;
    while (i + 2 < count && d >= m_computed[i + 1].distance)
        ++i;
    const PathComputedPoint& a = m_computed[i];
    const PathComputedPoint& b = m_computed[i + 1];
    const float span = b.distance - a.distance;
    if (span == 0.0f)
        return At(a);
    const float f = (d - a.distance) / span;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

void CPathData::Draw(float x, float y, bool absolute) const
{
    const double steps = std::nearbyint(static_cast<double>(m_length) / 4.0);
    if (!(steps >= 1.0))
        return;
    float dx = x;
    float dy = y;
    if (!absolute) {
        const PathPosition start = GetPosition(0.0);
        dx -= start.x;
        dy -= start.y;
    }
    // Later vertices would be dropped by the line strip anyway; a huge path must not loop long.
    const double lastVertex = std::fmin(steps, static_cast<double>(kDrawVertexLimit - 1));
    GR_PrimitiveBegin(kLineStrip, -1);
    for (int32_t k = 0; k <= static_cast<int32_t>(lastVertex); ++k) {
        const PathPosition p = GetPosition(static_cast<double>(k) / steps);
        GR_Vertex(p.x + dx, p.y + dy);
    }
    GR_PrimitiveEnd();
}
