// The check of a polygon's points, shared by the run-time (a fixture's points, an object's shape)
// and packgame (an object's `physics.points`), so that what packs is what the runner takes: the
// points must run clockwise as seen on the screen (y grows downwards) round a strictly convex shape
// large enough for the physics library. Points are metres: packgame scales an object's pixels by
// the room's metres a pixel first, as the runner does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PhysicsPoint {
    float x;
    float y;
};

// The library's linear slop (metres): chain points and edge ends closer than this are refused, and
// polygon points closer than half of it are welded into one.
constexpr float PHYSICS_LINEAR_SLOP = 0.005f;
// Below this area (square metres) the library cannot take a polygon's centroid.
constexpr float PHYSICS_MINIMUM_AREA = 1e-6f;

enum class PhysicsPolygonFault : uint8_t {
    None,
    AntiClockwise,  // convex, but its points run anti-clockwise on the screen
    NotConvex,      // some corner turns the other way, or the points do not run in order round it
    OneLine,        // three of its points lie on one line (or two at one place)
    NoArea,         // too small for the library: its welded hull has no area
};

struct PhysicsPolygonCheck {
    PhysicsPolygonFault fault = PhysicsPolygonFault::None;
    // For OneLine: the three points on one line, counted from 0 and in ascending order; or, when
    // samePlace is set, the two points at one place in line[0] and line[1].
    int32_t line[3] = {0, 0, 0};
    bool samePlace = false;
};

// Classifies `count` finite points in metres, in order (fewer than 3 pass: a polygon's count is
// checked on its own). Each edge is tested against every other point, which must lie on the edge's
// clockwise side; a corner that turns by less than 1e-5 radians counts as straight, whatever the
// scale. A shape that passes that but whose hull the library could not build (Physics_PolygonHull:
// points within its weld of each other, or too little area) has NoArea.
PhysicsPolygonCheck Physics_CheckPolygon(const PhysicsPoint* points, size_t count);
// The fault as the end of a sentence naming the shape: "is ordered anti-clockwise on the screen",
// "is not convex", "has points 0, 1 and 2 on one line", "has points 0 and 3 at one place", "has no
// area"; "" for None.
std::string Physics_PolygonFaultText(const PhysicsPolygonCheck& check);

// The convex hull of `points` (metres) as the library would build it (points closer than half its
// slop count once), anti-clockwise in the library's frame; empty when fewer than 3 points remain or
// the hull is too thin to have an area.
std::vector<PhysicsPoint> Physics_PolygonHull(const std::vector<PhysicsPoint>& points);
float Physics_DistanceSquared(PhysicsPoint a, PhysicsPoint b);
