// The two physics debug views, drawn with the 2-D primitives in room pixels (metres / the world's
// scale) on top of whatever the caller's draw event has drawn: the whole world as the library
// draws it, and one instance's fixtures and joints drawn by the engine in the current colour.
// Points that are not finite draw nothing.
#pragma once

#include <cstdint>

class CGameInstance;
class CParticleSystem;
class CPhysicsWorld;

// The script's debug flags (the phy_debug_render_* constants).
constexpr int32_t PHYSICS_DEBUG_SHAPES = 1;
constexpr int32_t PHYSICS_DEBUG_JOINTS = 2;
constexpr int32_t PHYSICS_DEBUG_COMS = 4;
constexpr int32_t PHYSICS_DEBUG_AABB = 8;
constexpr int32_t PHYSICS_DEBUG_OBB = 16;
constexpr int32_t PHYSICS_DEBUG_CORE_SHAPES = 32;
constexpr int32_t PHYSICS_DEBUG_COLLISION_PAIRS = 64;

// The library's draw flags the script flags ask for; flags without a library flag set nothing.
uint32_t PhysicsDebug_LibraryFlags(int32_t scriptFlags);
// A library colour component (0 to 1) as a byte: int(c x 256), at most 255; below 0 or NaN is 0.
uint32_t PhysicsDebug_ColourByte(float component);
// A library colour as the engine's BGR colour word.
uint32_t PhysicsDebug_Colour(float red, float green, float blue);

// Lines and shapes in pixels; nothing when a coordinate is not finite.
void PhysicsDebug_Line(float x1, float y1, float x2, float y2);
void PhysicsDebug_Triangle(float x1, float y1, float x2, float y2, float x3, float y3);
void PhysicsDebug_Ellipse(float x, float y, float radius, bool outline);
// A filled square `size` pixels wide centred on (x, y).
void PhysicsDebug_Square(float x, float y, float size);

// The library draws the world's shapes, joints, bounding boxes and centres of mass as the flags
// say, and the shapes flag adds the world's particles; nothing for a null world.
void Physics_WorldDrawDebug(CPhysicsWorld* world, int32_t flags);
// The instance's circle and polygon fixtures around its body, then its revolute, prismatic,
// distance and pulley joints, in the current draw colour; nothing without a body.
void Physics_InstanceDrawDebug(const CGameInstance* instance);
// Each particle as a circle outline of the system's radius in its colour (alpha ignored); a
// particle never given a colour (all four bytes 0) is drawn white. The caller's colour survives.
void Physics_ParticlesDrawDebug(const CParticleSystem& system, float pixelsPerMetre);
