// A path: control points, each with a speed factor in percent (100 = normal), joined as a polyline
// (kind 0) or a smoothed curve (kind 1), open or closed. After every change of the points, kind,
// closed flag or precision the computed points (the polyline actually followed) and the length
// are rebuilt. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CImageReader;
class CStream;

struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
};

// A point of the followed polyline; `distance` is the polyline's length from the first point to
// this one.
struct PathComputedPoint {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float distance = 0.0f;
};

constexpr int32_t PATH_KIND_STRAIGHT = 0;
constexpr int32_t PATH_KIND_SMOOTH = 1;
constexpr int32_t PATH_PRECISION_MAX = 8;
constexpr int32_t PATH_PRECISION_DEFAULT = 4;
// Tag of a path record in the stream form.
constexpr int32_t PATH_RECORD_TAG = 530;

// Where a path puts something following it at a fraction of its length.
struct PathPosition {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 100.0f;
};

class CPathData {
public:
    CPathData() { Init(); }

    // No points, straight, closed, precision 4, length 0.
    void Init();
    // Reads a data-file entry at image offset `entry` (name word first, then kind, closed,
    // precision, point count and the points), all of which must lie in [first, end) (the chunk).
    // False, with the reader's failure line, when they do not; the path is then left empty.
    bool Load(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end);
    // Reads a stream record (tag 530, kind, closed, precision, count, count x three doubles).
    // False for another tag or a record cut short; the path is then left empty.
    bool Restore(CStream* stream);
    // Copies kind, closed, precision and control points of `other`.
    void Assign(const CPathData& other);
    // Frees both point lists; counts and length 0. Kind, closed and precision stay.
    void Clear();

    // Appends a point; answers its index.
    int32_t AddPoint(float x, float y, float speed);
    // Replaces every control point at once (one rebuild, for paths built point by point).
    void SetPoints(std::vector<PathPoint> points);
    // The path becomes an open polyline (straight kind) through these points, as the planners
    // write their routes; one rebuild.
    void SetOpenPolyline(std::vector<PathPoint> points);
    // For 0 <= i <= count; later points move up. Other indices change nothing.
    void InsertPoint(int32_t i, float x, float y, float speed);
    // For 0 <= i < count; other indices change nothing.
    void ChangePoint(int32_t i, float x, float y, float speed);
    void DeletePoint(int32_t i);
    // The control point, {0, 0, 0} outside 0..count-1.
    PathPoint GetPoint(int32_t i) const;

    int32_t GetNumber() const { return static_cast<int32_t>(m_points.size()); }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }
    const std::vector<PathComputedPoint>& ComputedPoints() const { return m_computed; }

    // Kinds other than 0 and 1 become 0; precision is clamped to 0..8.
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);

    // The point at fraction t (0 = start, 1 = end) of the length. An empty path gives (0, 0)
    // with speed 100; t at or below 0 (or not a number) the first point, at or above 1 the last.
    PathPosition GetPosition(double t) const;
    float GetX(double t) const { return GetPosition(t).x; }
    float GetY(double t) const { return GetPosition(t).y; }
    float GetSpeed(double t) const { return GetPosition(t).speed; }
    // The centre of the control points' bounding box.
    void GetCentre(float* x, float* y) const;

    void Shift(float dx, float dy);
    // The control points in the opposite order.
    void Reverse();
    // Adds the other path's control points after this path's (a path may append itself).
    void Append(const CPathData& other);
    // About the centre: x = -x, y = -y, a turn by `degrees` (counter-clockwise on screen), a scale.
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float sx, float sy);

    // A line strip along the path, moved by (x, y); when not absolute the path's first point is
    // put at (x, y).
    void Draw(float x, float y, bool absolute) const;

private:
    void Rebuild();
    void ComputeStraight();
    void ComputeSmooth();
    void Subdivide(int32_t depth, PathPoint s, PathPoint b, PathPoint e);
    void ComputeLength();
    void PushComputed(const PathPoint& p);
    // Moves every control point by -centre, applies `change`, moves back, rebuilds.
    template <typename Change> void AboutCentre(Change change);

    std::vector<PathPoint> m_points;
    std::vector<PathComputedPoint> m_computed;
    int32_t m_kind = PATH_KIND_STRAIGHT;
    bool m_closed = true;
    int32_t m_precision = PATH_PRECISION_DEFAULT;
    float m_length = 0.0f;
};
