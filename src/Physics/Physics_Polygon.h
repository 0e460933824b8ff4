// The check of a polygon's points, shared by the run-time (a fixture's points, an object's shape)
// and packgame (an object's `physics.points`), so that what packs is what the runner takes: the
// points must run clockwise as seen on the screen (y grows downwards) round a strictly convex shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PhysicsPoint {
    float x;
    float y;
};

enum class PhysicsPolygonFault : uint8_t {
    None,
    AntiClockwise,  // convex, but its points run anti-clockwise on the screen
    NotConvex,      // some corner turns the other way, or the points do not run in order round it
    OneLine,        // three of its points lie on one line (or two at one place)
};

struct PhysicsPolygonCheck {
    PhysicsPolygonFault fault = PhysicsPolygonFault::None;
    // For OneLine: the three points on one line, counted from 0 and in ascending order; or, when
    // samePlace is set, the two points at one place in line[0] and line[1].
    int32_t line[3] = {0, 0, 0};
    bool samePlace = false;
};

// Classifies `count` finite points in order (fewer than 3 pass: a polygon's count is checked on its
// own). Each edge is tested against every other point, which must lie on the edge's clockwise side.
// A corner that turns by less than 1e-5 radians counts as straight, so that the points in pixels
// and the same points scaled into metres in single precision are judged alike.
PhysicsPolygonCheck Physics_CheckPolygon(const PhysicsPoint* points, size_t count);
// The fault as the end of a sentence naming the shape: "is ordered anti-clockwise on the screen",
// "is not convex", "has points 0, 1 and 2 on one line", "has points 0 and 3 at one place"; "" for
// None.
std::string Physics_PolygonFaultText(const PhysicsPolygonCheck& check);
