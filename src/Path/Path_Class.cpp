// A path's control points and the changes made to them.
#include <cmath>
#include <utility>

#include "Path/Path_Class.h"

// Edits the control points and ends each effective edit with Rebuild, which derives the followed
// polyline and the length afresh from points, kind, closed flag and precision. Init and Clear
// empty the derived data themselves instead. Mirror, Flip, Rotate and Rescale share AboutCentre,
// which hands them offsets from the centre of the bounding box.
void CPathData::Init()
{
    m_points.clear();
    m_computed.clear();
    m_kind = PATH_KIND_STRAIGHT;
    m_closed = true;
    m_precision = PATH_PRECISION_DEFAULT;
    m_length = 0.0f;
}

void CPathData::Assign(const CPathData& other)
{
    if (&other == this)
        return;
    m_kind = other.m_kind;
    m_closed = other.m_closed;
    m_precision = other.m_precision;
    m_points = other.m_points;
    // The computed points and length are not copied but derived again from the same inputs.
    Rebuild();
}

void CPathData::Clear()
{
    // Swapping with an empty temporary releases the memory, which clear() would keep as capacity.
    std::vector<PathPoint>().swap(m_points);
    std::vector<PathComputedPoint>().swap(m_computed);
    m_length = 0.0f;
}

int32_t CPathData::AddPoint(float x, float y, float speed)
{
    m_points.push_back({x, y, speed});
    Rebuild();
    return GetNumber() - 1;
}

void CPathData::SetPoints(std::vector<PathPoint> points)
{
    m_points = std::move(points);
    Rebuild();
}

void CPathData::SetOpenPolyline(std::vector<PathPoint> points)
{
    // Kind and closed flag are set first so that the single rebuild in SetPoints already sees
    // them.
    m_kind = PATH_KIND_STRAIGHT;
    m_closed = false;
    SetPoints(std::move(points));
}

void CPathData::InsertPoint(int32_t i, float x, float y, float speed)
{
    // An index equal to the count is allowed and appends.
    if (i < 0 || i > GetNumber())
        return;
    m_points.insert(m_points.begin() + i, PathPoint{x, y, speed});
    Rebuild();
}

void CPathData::ChangePoint(int32_t i, float x, float y, float speed)
{
    if (i < 0 || i >= GetNumber())
        return;
    m_points[static_cast<size_t>(i)] = {x, y, speed};
    Rebuild();
}

void CPathData::DeletePoint(int32_t i)
{
    if (i < 0 || i >= GetNumber())
        return;
    m_points.erase(m_points.begin() + i);
    Rebuild();
}

PathPoint CPathData::GetPoint(int32_t i) const
{
    if (i < 0 || i >= GetNumber())
        return PathPoint{};
    return m_points[static_cast<size_t>(i)];
}

void CPathData::SetKind(int32_t kind)
{
    m_kind = kind == PATH_KIND_SMOOTH ? PATH_KIND_SMOOTH : PATH_KIND_STRAIGHT;
    Rebuild();
}

void CPathData::SetClosed(bool closed)
{
    m_closed = closed;
    Rebuild();
}

void CPathData::SetPrecision(int32_t precision)
{
    // Precision is the depth to which each smooth curve is split, so the cap bounds the work:
    // depth 8 gives at most 255 points per curve.
    m_precision = precision < 0 ? 0 : (precision > PATH_PRECISION_MAX ? PATH_PRECISION_MAX : precision);
    Rebuild();
}

void CPathData::GetCentre(float* x, float* y) const
{
    // The limits start inverted so that the first point replaces them, given coordinates within
    // 1e8 of zero. With no points they cancel out and the centre is (0, 0).
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    for (const PathPoint& p : m_points) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    *x = (maxX + minX) / 2.0f;
    *y = (maxY + minY) / 2.0f;
}

void CPathData::Shift(float dx, float dy)
{
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Rebuild();
}

void CPathData::Reverse()
{
    const size_t n = m_points.size();
    if (n < 2)
        return;
    // Swaps pairs from both ends, speeds included. With 4 points i runs over 0 and 1; with 5 it
    // also reaches 2, where the middle point swaps with itself.
    for (size_t i = 0; i <= (n - 1) / 2; ++i)
        std::swap(m_points[i], m_points[n - 1 - i]);
    Rebuild();
}

void CPathData::Append(const CPathData& other)
{
    // A copy first: appending a path to itself must not read the list it grows.
    const std::vector<PathPoint> added = other.m_points;
    m_points.insert(m_points.end(), added.begin(), added.end());
    Rebuild();
}

// The centre is measured once, before any point moves; measuring it inside the loop would let it
// drift.
template <typename Change> void CPathData::AboutCentre(Change change)
{
    float cx = 0.0f, cy = 0.0f;
    GetCentre(&cx, &cy);
    for (PathPoint& p : m_points) {
        float x = p.x - cx;
        float y = p.y - cy;
        change(&x, &y);
        p.x = x + cx;
        p.y = y + cy;
    }
    Rebuild();
}

void CPathData::Mirror()
{
    // With x from 0 to 10 the centre is 5, so a point at 2 has offset -3 and lands on 8.
    AboutCentre([](float* x, float*) { *x = -*x; });
}

void CPathData::Flip()
{
    AboutCentre([](float*, float* y) { *y = -*y; });
}

void CPathData::Rotate(float degrees)
{
    const double a = static_cast<double>(degrees) * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    AboutCentre([c, s](float* x, float* y) {
        // Both old offsets are kept because the second line still needs x after the first has
        // overwritten it. A turn of 90 takes (10, 0) to (0, -10), which is up on screen.
        const double ox = *x;
        const double oy = *y;
        *x = static_cast<float>(ox * c + oy * s);
        *y = static_cast<float>(oy * c - ox * s);
    });
}

void CPathData::Rescale(float sx, float sy)
{
    // A factor of 0 collapses that axis onto the centre for good; a negative one also mirrors it.
    AboutCentre([sx, sy](float* x, float* y) {
        *x *= sx;
        *y *= sy;
    });
}
