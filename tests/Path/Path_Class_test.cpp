// A path's followed polyline, its length, positions along it, and every change of its points.
#include "Path/Path_Class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <vector>

#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Stream.h"

namespace {

struct XY {
    float x;
    float y;
};

// The closed flag is set even when it is false, because a fresh path starts out closed.
CPathData MakePath(const std::vector<PathPoint>& points, int32_t kind = PATH_KIND_STRAIGHT, bool closed = false,
                   int32_t precision = PATH_PRECISION_DEFAULT)
{
    CPathData path;
    path.SetKind(kind);
    path.SetClosed(closed);
    path.SetPrecision(precision);
    for (const PathPoint& p : points)
        path.AddPoint(p.x, p.y, p.speed);
    return path;
}

// The corner path used throughout: (0, 0), (100, 0), (100, 100).
CPathData Corner(bool closed = false)
{
    return MakePath({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, PATH_KIND_STRAIGHT, closed);
}

// These are the points as they were entered and edited. Computed returns the polyline that is
// actually followed, which can have more points, fewer, or a repeated first one.
std::vector<XY> ControlPoints(const CPathData& path)
{
    std::vector<XY> points;
    for (int32_t i = 0; i < path.GetNumber(); ++i)
        points.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
    return points;
}

std::vector<XY> Computed(const CPathData& path)
{
    std::vector<XY> points;
    for (const PathComputedPoint& p : path.ComputedPoints())
        points.push_back({p.x, p.y});
    return points;
}

// A failed ASSERT returns from this helper alone, which is why it is void and why the calling test
// goes on. The size check comes first so that the loop cannot read past the shorter list.
void ExpectPoints(const std::vector<XY>& expected, const std::vector<XY>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-3) << "point " << i;
    }
}

}  // namespace

TEST(PathPosition, FractionsAlongStraightOpenAndClosedPaths)
{
    const CPathData open = Corner(false);
    const CPathData closed = Corner(true);
    const float diagonal = 100.0f * std::sqrt(2.0f);
    const float closedLength = 200.0f + diagonal;
    EXPECT_FLOAT_EQ(200.0f, open.GetLength());
    // The closing side from (100, 100) back to (0, 0) adds 141.42 to the 200 of the open path.
    EXPECT_NEAR(341.42f, closed.GetLength(), 0.01f);
    ExpectPoints({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, Computed(closed));

    struct Case {
        const CPathData* path;
        double t;
        XY expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Going 50 along the 45 degree side changes x and y by 50 / 1.414 = 35.36 each, so the
    // expected point is about (64.64, 64.64).
    const float alongDiagonal = 50.0f / std::sqrt(2.0f);
    // Fractions are of the length and not of the point count: 0.75 of 200 is 150, which is 100
    // along the first side and 50 down the second. Values outside 0 to 1 read as the nearer end.
    const Case cases[] = {
        {&open, 0.75, {100, 50}},
        {&open, 0.25, {50, 0}},
        {&open, 0.5, {100, 0}},
        {&open, 0.0, {0, 0}},
        {&open, 1.0, {100, 100}},
        {&open, -0.5, {0, 0}},
        {&open, 3.0, {100, 100}},
        {&open, nan, {0, 0}},  // not a number reads as the start
        {&closed, 1.0, {0, 0}},
        {&closed, 250.0 / closedLength, {100 - alongDiagonal, 100 - alongDiagonal}},
        {&closed, 100.0 / closedLength, {100, 0}},
    };
    for (const Case& c : cases) {
        const PathPosition p = c.path->GetPosition(c.t);
        EXPECT_NEAR(c.expected.x, p.x, 1e-3) << "t = " << c.t << (c.path == &open ? " open" : " closed");
        EXPECT_NEAR(c.expected.y, p.y, 1e-3) << "t = " << c.t << (c.path == &open ? " open" : " closed");
    }
}

TEST(PathPosition, SpeedIsInterpolatedAndDegeneratePathsGiveTheirOnlyPoint)
{
    const CPathData ramp = MakePath({{0, 0, 50}, {100, 0, 150}});
    // The speed runs in a straight line between the two points, from 50 to 150, so the middle
    // gives 100 and a quarter of the way 75.
    EXPECT_FLOAT_EQ(100.0f, ramp.GetSpeed(0.5));
    EXPECT_FLOAT_EQ(75.0f, ramp.GetSpeed(0.25));

    struct Case {
        const char* what;
        std::vector<PathPoint> points;
        double t;
        PathPosition expected;
    };
    // Two points in the same place make a segment of length 0, and interpolating along it would
    // divide by 0. With nothing else to follow, the first point is returned together with its own
    // speed.
    const Case cases[] = {
        {"empty: (0, 0) at speed 100", {}, 0.5, {0, 0, 100}},
        {"one point", {{7, 8, 30}}, 0.5, {7, 8, 30}},
        {"length 0: the first point", {{5, 5, 20}, {5, 5, 40}}, 0.5, {5, 5, 20}},
        {"a repeated point is stepped over", {{0, 0, 100}, {0, 0, 100}, {10, 0, 100}}, 0.5, {5, 0, 100}},
    };
    for (const Case& c : cases) {
        const CPathData path = MakePath(c.points);
        const PathPosition p = path.GetPosition(c.t);
        EXPECT_FLOAT_EQ(c.expected.x, p.x) << c.what;
        EXPECT_FLOAT_EQ(c.expected.y, p.y) << c.what;
        EXPECT_FLOAT_EQ(c.expected.speed, p.speed) << c.what;
        // A division by a zero length would show up here as an infinity or NaN.
        EXPECT_TRUE(std::isfinite(path.GetLength())) << c.what;
    }
}

TEST(PathSmooth, CurvePointsByPrecisionAndClosing)
{
    const std::vector<PathPoint> corner = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}};
    struct Case {
        const char* what;
        std::vector<PathPoint> points;
        bool closed;
        int32_t precision;
        std::vector<XY> expected;
    };
    // The value (87.5, 12.5) is the middle of a quadratic curve between the midpoints (50, 0) and
    // (100, 50), drawn towards the corner (100, 0): x = (50 + 2 * 100 + 100) / 4 and y = (0 + 2 *
    // 0 + 50) / 4. An open path adds its two ends around the curve points.
    const Case cases[] = {
        {"precision 0: the ends only", corner, false, 0, {{0, 0}, {100, 100}}},
        {"precision 1: one curve middle", corner, false, 1, {{0, 0}, {87.5f, 12.5f}, {100, 100}}},
        {"two points: a straight line", {{0, 0, 100}, {50, 0, 100}}, false, 4, {{0, 0}, {50, 0}}},
        {"one point open", {{3, 4, 100}}, false, 4, {{3, 4}, {3, 4}}},
        {"one point closed", {{3, 4, 100}}, true, 4, {{3, 4}, {3, 4}}},
        // No curve point to close on: the closed polyline of the control points is followed.
        {"closed, precision 0", corner, true, 0, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}},
        {"empty", {}, true, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPathData path = MakePath(c.points, PATH_KIND_SMOOTH, c.closed, c.precision);
        // A single point is expected twice, so its polyline still has a start and an end, at
        // length 0.
        ExpectPoints(c.expected, Computed(path));
    }
}

TEST(PathSmooth, DeepCurvesStayOnTheHullCloseOnThemselvesAndMeasureTheirPolyline)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const CPathData path = MakePath({{0, 0, 100}, {300, 0, 100}, {300, 300, 100}, {0, 300, 100}}, PATH_KIND_SMOOTH,
                                        closed, PATH_PRECISION_MAX);
        const auto& points = path.ComputedPoints();
        ASSERT_GT(points.size(), 8u);
        float length = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            // The curve stays within the hull of its control points, so x cannot leave 0 to 300 by
            // more than rounding.
            EXPECT_GE(points[i].x, -1e-3f);
            EXPECT_LE(points[i].x, 300.001f);
            if (i > 0)
                length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
            // Each computed point stores the length from the start up to itself, so the first
            // holds 0 and the last the whole length. The sum is rebuilt here from neighbouring
            // points to compare with it.
            EXPECT_NEAR(length, points[i].distance, 1e-2f);
        }
        EXPECT_NEAR(length, path.GetLength(), 1e-2f);
        if (closed) {
            // Exact equality is meant: the last point has to repeat the first bit for bit, or the
            // closed curve would keep a small gap.
            EXPECT_EQ(points.front().x, points.back().x);
            EXPECT_EQ(points.front().y, points.back().y);
        } else {
            // An open curve ends on its last control point, (0, 300), although it only passes near
            // the inner ones.
            EXPECT_EQ(0.0f, points.back().x);
            EXPECT_EQ(300.0f, points.back().y);
        }
    }
}

TEST(PathSettings, KindAndPrecisionAreKeptInRangeAndChangesRebuild)
{
    CPathData path = Corner();
    path.SetPrecision(12);
    // Precision is held within 0 to 8: 12 becomes 8 and -3 becomes 0.
    EXPECT_EQ(8, path.GetPrecision());
    path.SetPrecision(-3);
    EXPECT_EQ(0, path.GetPrecision());
    path.SetKind(5);
    // A number that names no kind is not stored, and the path goes on as straight.
    EXPECT_EQ(PATH_KIND_STRAIGHT, path.GetKind());
    path.SetKind(1);
    EXPECT_EQ(PATH_KIND_SMOOTH, path.GetKind());
    EXPECT_EQ(2u, path.ComputedPoints().size());  // precision 0: the ends
    path.SetClosed(true);
    path.SetKind(0);
    // Three corners and the repeated first point make 4. No rebuild is asked for between the
    // calls, so the setters themselves have to refresh the polyline.
    EXPECT_EQ(4u, path.ComputedPoints().size());

    const CPathData fresh;
    EXPECT_EQ(0, fresh.GetNumber());
    EXPECT_EQ(PATH_KIND_STRAIGHT, fresh.GetKind());
    // A path starts out closed, which code that builds an open one has to undo.
    EXPECT_TRUE(fresh.GetClosed());
    EXPECT_EQ(4, fresh.GetPrecision());
    EXPECT_EQ(0.0f, fresh.GetLength());
}

TEST(PathEdit, PointOperationsInsideAndOutsideTheirRange)
{
    struct Case {
        const char* what;
        // Each edit gets a fresh corner path, so no case depends on the one before it.
        std::function<void(CPathData&)> edit;
        std::vector<XY> expected;
        // The length comes from the computed polyline, so comparing it shows that the edit rebuilt
        // that polyline and did not just change the control points.
        float length;
    };
    // Inserting accepts 0 up to and including the count, changing and deleting stop one below it,
    // and an index outside leaves the path as it was. The centre is that of the bounding box, (50,
    // 50), not the mean of the points: rescaling by (2, 0.5) takes (0, 0) to (50 - 100, 50 - 25) =
    // (-50, 25). Appending a path to itself has to stop at the 3 points it began with and not
    // chase its own growing end.
    const Case cases[] = {
        {"add",
         [](CPathData& p) { EXPECT_EQ(3, p.AddPoint(0, 100, 100)); },
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         300},
        {"insert first",
         [](CPathData& p) { p.InsertPoint(0, -50, 0, 100); },
         {{-50, 0}, {0, 0}, {100, 0}, {100, 100}},
         250},
        {"insert at the count appends",
         [](CPathData& p) { p.InsertPoint(3, 100, 150, 100); },
         {{0, 0}, {100, 0}, {100, 100}, {100, 150}},
         250},
        {"insert past the count", [](CPathData& p) { p.InsertPoint(4, 1, 1, 1); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
        {"insert below 0", [](CPathData& p) { p.InsertPoint(-1, 1, 1, 1); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
        {"change", [](CPathData& p) { p.ChangePoint(2, 100, 50, 100); }, {{0, 0}, {100, 0}, {100, 50}}, 150},
        {"change at the count", [](CPathData& p) { p.ChangePoint(3, 1, 1, 1); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
        {"delete", [](CPathData& p) { p.DeletePoint(1); }, {{0, 0}, {100, 100}}, 100 * std::sqrt(2.0f)},
        {"delete at the count", [](CPathData& p) { p.DeletePoint(3); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
        {"delete below 0", [](CPathData& p) { p.DeletePoint(-1); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
        {"clear", [](CPathData& p) { p.Clear(); }, {}, 0},
        {"shift", [](CPathData& p) { p.Shift(10, -5); }, {{10, -5}, {110, -5}, {110, 95}}, 200},
        {"reverse", [](CPathData& p) { p.Reverse(); }, {{100, 100}, {100, 0}, {0, 0}}, 200},
        {"mirror about the centre", [](CPathData& p) { p.Mirror(); }, {{100, 0}, {0, 0}, {0, 100}}, 200},
        {"flip about the centre", [](CPathData& p) { p.Flip(); }, {{0, 100}, {100, 100}, {100, 0}}, 200},
        {"rotate 90 about the centre", [](CPathData& p) { p.Rotate(90); }, {{0, 100}, {0, 0}, {100, 0}}, 200},
        {"rescale about the centre", [](CPathData& p) { p.Rescale(2, 0.5f); }, {{-50, 25}, {150, 25}, {150, 75}}, 250},
        {"append itself",
         [](CPathData& p) { p.Append(p); },
         {{0, 0}, {100, 0}, {100, 100}, {0, 0}, {100, 0}, {100, 100}},
         200 + 100 * std::sqrt(2.0f) + 200},
        {"assign itself", [](CPathData& p) { p.Assign(p); }, {{0, 0}, {100, 0}, {100, 100}}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPathData path = Corner();
        c.edit(path);
        ExpectPoints(c.expected, ControlPoints(path));
        EXPECT_NEAR(c.length, path.GetLength(), 1e-2f);
    }
}

TEST(PathEdit, ReverseSwapsEveryPairAndGetPointOutsideIsZero)
{
    // Counts 0 to 5 cover the empty path, a single point, and both even and odd numbers, where an
    // odd one leaves its middle point in place.
    for (int32_t n = 0; n <= 5; ++n) {
        CPathData path;
        for (int32_t i = 0; i < n; ++i)
            path.AddPoint(static_cast<float>(i), 0, 100);
        path.Reverse();
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(static_cast<float>(n - 1 - i), path.GetPoint(i).x) << n << " points, point " << i;
    }
    const CPathData path = Corner();
    // The indices lie just below the range, exactly at the count and far beyond it.
    for (const int32_t i : {-1, 3, 1000}) {
        const PathPoint p = path.GetPoint(i);
        EXPECT_EQ(0.0f, p.x);
        EXPECT_EQ(0.0f, p.y);
        // The speed is 0 here too, unlike GetPosition on an empty path, which gives 100.
        EXPECT_EQ(0.0f, p.speed);
    }
}

TEST(PathEdit, AssignAndAppendCopyAnotherPath)
{
    const CPathData source = MakePath({{1, 2, 30}, {4, 6, 40}}, PATH_KIND_SMOOTH, false, 2);
    // The target starts closed, straight and with another precision, so each setting has to be
    // copied for the checks to hold.
    CPathData target = Corner(true);
    target.Assign(source);
    EXPECT_EQ(PATH_KIND_SMOOTH, target.GetKind());
    EXPECT_FALSE(target.GetClosed());
    EXPECT_EQ(2, target.GetPrecision());
    ExpectPoints({{1, 2}, {4, 6}}, ControlPoints(target));
    // From (1, 2) to (4, 6) the steps are 3 and 4, so the length is 5. Two points give a straight
    // line even for the smooth kind.
    EXPECT_FLOAT_EQ(5.0f, target.GetLength());

    CPathData joined = Corner();
    joined.Append(source);
    ExpectPoints({{0, 0}, {100, 0}, {100, 100}, {1, 2}, {4, 6}}, ControlPoints(joined));
    // The speeds travel with the points when a path is appended.
    EXPECT_EQ(40.0f, joined.GetPoint(4).speed);
}

TEST(PathStream, RestoreReadsARecordAndRefusesAnotherTagOrAShortRecord)
{
    // Count and pointsWritten are separate so that a record can claim more points than it holds.
    // The order of the writes is the record's layout: tag, kind, closed, precision, count, then x,
    // y and speed for each point.
    auto record = [](int32_t tag, int32_t count, int32_t pointsWritten) {
        auto stream = std::make_unique<CStream>();
        stream->WriteInteger(tag);
        stream->WriteInteger(1);  // smooth
        stream->WriteBoolean(false);
        stream->WriteInteger(20);  // clamped to 8
        stream->WriteInteger(count);
        for (int32_t i = 0; i < pointsWritten; ++i) {
            stream->WriteReal(10.0 * i);
            stream->WriteReal(0.0);
            stream->WriteReal(100.0);
        }
        // Trimming makes the stream end right after the last value written, so a short record
        // really runs out of data. The rewind then lets Restore read from the start.
        stream->TrimToPosition();
        stream->SetPosition(0);
        return stream;
    };
    CPathData path;
    auto good = record(PATH_RECORD_TAG, 3, 3);
    // Restore only borrows the stream, which stays owned by the unique_ptr.
    ASSERT_TRUE(path.Restore(good.get()));
    EXPECT_EQ(3, path.GetNumber());
    EXPECT_EQ(PATH_KIND_SMOOTH, path.GetKind());
    EXPECT_FALSE(path.GetClosed());
    EXPECT_EQ(8, path.GetPrecision());
    EXPECT_EQ(20.0f, path.GetPoint(2).x);
    // The three points lie on one line, so smoothing does not shorten the path and the length is
    // still 20.
    EXPECT_FLOAT_EQ(20.0f, path.GetLength());

    struct Case {
        const char* what;
        int32_t tag, count, written;
    };
    // The same path is used again on purpose: it holds three points when the first bad record
    // arrives, and a refusal must leave it empty, not with old or half-read points. The huge count
    // claims over two billion points with data for one, so the count alone cannot decide how much
    // is read.
    for (const Case& c :
         {Case{"another tag", 420, 1, 1}, Case{"points cut short", PATH_RECORD_TAG, 3, 2},
          Case{"a negative count", PATH_RECORD_TAG, -1, 0}, Case{"a huge count", PATH_RECORD_TAG, 0x7FFFFFFF, 1}}) {
        auto stream = record(c.tag, c.count, c.written);
        EXPECT_FALSE(path.Restore(stream.get())) << c.what;
        EXPECT_EQ(0, path.GetNumber()) << c.what;
    }
}

TEST(PathDraw, AHugePathDrawsAtMostTheStripLimitAndEnds)
{
    // One vertex every 4 pixels of length, both ends included: a path 40 long takes 11.
    const struct {
        const char* what;
        std::vector<PathPoint> points;
        // The expected number is nearest(length / 4) + 1, held at 1001: 40 / 4 + 1 = 11 and 4000 /
        // 4 + 1 = 1001. When the quotient rounds to 0, nothing is drawn, not even the single start
        // vertex. For 1e30 the quotient is far beyond a 32-bit integer.
        int32_t vertices;
    } cases[] = {
        {"40 long", {{0, 0, 100}, {40, 0, 100}}, 11},
        {"4000 long: exactly the limit", {{0, 0, 100}, {4000, 0, 100}}, 1001},
        // A length of 1e30 would ask for 2.5e29 vertices; only the first 1001 are ever drawn.
        {"1e30 long", {{0, 0, 100}, {1e30f, 0, 100}}, 1001},
        {"1 long: nearest(1 / 4) is 0, nothing", {{0, 0, 100}, {1, 0, 100}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPathData path = MakePath(c.points);
        // Drawing at the given position or at the path's own moves the vertices but does not
        // change their number, so both rounds expect the same count.
        for (const bool absolute : {true, false}) {
            GR_PrimitiveBegin(3, -1);  // an empty strip: a path that draws nothing leaves it so
            path.Draw(10, 10, absolute);
            // The count is read before the strip is ended, while it still belongs to this drawing.
            EXPECT_EQ(GR_PrimitiveVertexCount(), c.vertices);
            GR_PrimitiveEnd();
        }
    }
}
