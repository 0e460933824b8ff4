// The check of a polygon's points that packgame and the run-time share: which fault a shape has,
// the same answer for an outline at any scale its size allows, and no area for a shape too small
// for the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Physics/Physics_Polygon.h"

namespace {

struct SPolygonCase {
    const char* what;
    std::vector<PhysicsPoint> points;
    const char* text;  // "" when the shape passes
};

// Room coordinates: y grows downwards, so (0, 0), (10, 0), (10, 10) runs clockwise on the screen.
const SPolygonCase kCases[] = {
    {"a clockwise triangle", {{0, 0}, {10, 0}, {10, 10}}, ""},
    {"a clockwise box", {{-128, -8}, {128, -8}, {128, 8}, {-128, 8}}, ""},
    {"two points (counted elsewhere)", {{0, 0}, {10, 0}}, ""},
    {"an anti-clockwise triangle", {{0, 0}, {10, 10}, {10, 0}}, "is ordered anti-clockwise on the screen"},
    {"an anti-clockwise box", {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}}, "is ordered anti-clockwise on the screen"},
    {"a dent", {{0, 0}, {10, 0}, {5, 3}, {10, 10}, {0, 10}}, "is not convex"},
    {"corners out of order", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "is not convex"},
    {"three points on one line", {{0, 0}, {10, 0}, {20, 0}}, "has points 0, 1 and 2 on one line"},
    {"a corner that does not turn", {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, "has points 1, 2 and 3 on one line"},
    {"an anti-clockwise shape with a straight corner", {{0, 0}, {0, 10}, {10, 10}, {10, 5}, {10, 0}},
     "is ordered anti-clockwise on the screen"},
    {"the first point again at the end", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, "has points 0 and 3 at one place"},
    {"a point twice in a row", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, "has points 1 and 2 at one place"},
};

TEST(PhysicsPolygonTest, EachShapeGetsItsFault)
{
    for (const SPolygonCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const PhysicsPolygonCheck check = Physics_CheckPolygon(c.points.data(), c.points.size());
        EXPECT_EQ(Physics_PolygonFaultText(check), c.text);
        EXPECT_EQ(check.fault == PhysicsPolygonFault::None, c.text[0] == '\0');
    }
}

// Points are metres: a shape too small for the library (its points within the library's weld of
// each other, or too little area) has no area, whatever its outline; packgame and the runner both
// judge it so once the points are scaled into metres.
TEST(PhysicsPolygonTest, AShapeTooSmallForTheLibraryHasNoArea)
{
    const SPolygonCase cases[] = {
        {"a tiny triangle", {{0, 0}, {0.0001f, 0}, {0, 0.0001f}}, "has no area"},
        {"two corners within the weld", {{0, 0}, {1, 0}, {1, 0.001f}}, "has no area"},
        {"a small box the library takes", {{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}}, ""},
    };
    for (const SPolygonCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PhysicsPolygonCheck check = Physics_CheckPolygon(c.points.data(), c.points.size());
        EXPECT_EQ(Physics_PolygonFaultText(check), c.text);
        EXPECT_EQ(check.fault == PhysicsPolygonFault::None, !Physics_PolygonHull(c.points).empty());
    }
}

// packgame judges the points in pixels, the runner the same points times the room's metres a pixel
// and the instance's scale in single precision: points on one line in pixels (at odd fractions,
// which scaling does not keep exactly on the line) and every other case must be judged alike.
TEST(PhysicsPolygonTest, PixelsAndMetresAreJudgedAlike)
{
    std::vector<SPolygonCase> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({"on one line at odd steps", {{0.3f, 0.7f}, {3.3f, 1.7f}, {9.3f, 3.7f}}, "has points 0, 1 and 2 on one line"});
    cases.push_back({"a long slanted edge through a point", {{0, 0}, {700, 300}, {1400, 600}, {0, 600}},
                     "has points 0, 1 and 2 on one line"});
    for (const float scale : {0.1f, 0.013f, 0.37f, 3.0f}) {
        for (const SPolygonCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
            std::vector<PhysicsPoint> scaled;
            for (const PhysicsPoint& point : c.points)
                scaled.push_back({point.x * scale, point.y * (scale * 1.5f)});
            EXPECT_EQ(Physics_PolygonFaultText(Physics_CheckPolygon(scaled.data(), scaled.size())), c.text);
        }
    }
}

}  // namespace
