// The records of the particle module and its two tables: particle types (the recipe of a
// particle), particle systems (live particles plus the parts that act on them) and the parts
// (emitters, attractors, destroyers, deflectors, changers), addressed by ids local to a system.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Particle/Particle_List.h"
#include "Particle/Particle_Table.h"

// The most live particles one system holds; creations beyond it make what fits.
constexpr int32_t kParticleSystemLimit = 100000;
// The most live particles all systems hold together; creations beyond it make what fits. A small
// particle costs about 3.4 microseconds a frame to step and draw on one core with software
// rendering (bench/Particle_bench.cpp), so this many keep a frame under a second.
constexpr int32_t kParticleTotalLimit = 250000;
// The particle array grows by this many slots at a time.
constexpr int32_t kParticleGrowStep = 100;
constexpr int32_t kParticleShapeCount = 14;
// What the depth queries answer when no system counts.
constexpr float kParticleNoDepth = -1000000000.0f;

// A property that starts between min and max, grows by increase every step and wiggles by wiggle.
struct ParticleRange {
    float min = 0, max = 0, increase = 0, wiggle = 0;
};

struct ParticleType {
    uint8_t inUse = 0;
    int32_t sprite = -1;  // -1 or a missing sprite: the built-in shape is drawn
    uint8_t animate = 1;
    uint8_t stretch = 0;
    uint8_t randomFrame = 0;
    int32_t shape = 0;
    ParticleRange size{1, 1, 0, 0};
    float xScale = 1, yScale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathCount = 0;
    int32_t stepType = 0, stepCount = 0;
    ParticleRange speed;
    ParticleRange direction;
    float gravityAmount = 0, gravityDirection = 270;
    ParticleRange orientation;
    uint8_t orientationRelative = 0;
    // 0 one colour, 1 two, 2 three, 3 random RGB, 4 random HSV, 5 random mix.
    int32_t colourMode = 0;
    // Modes 0..2 and 5: colours 1..3 (0x00BBGGRR); modes 3 and 4: (min, max) of the three channels.
    uint32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    uint8_t additive = 0;
};

// Region shapes of emitters, destroyers and changers.
enum ParticleRegionShape : int32_t { kRegionRectangle = 0, kRegionEllipse = 1, kRegionDiamond = 2, kRegionLine = 3 };

struct ParticleEmitter {
    uint8_t inUse = 0;
    int32_t streamNumber = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t distribution = 0;  // 0 linear, 1 gaussian, 2 inverse gaussian
    int32_t shape = 0;
    int32_t streamType = 0;
};

struct ParticleAttractor {
    uint8_t inUse = 0;
    float x = 0, y = 0, force = 0, distance = 0;
    int32_t kind = 0;  // 0 constant, 1 linear, 2 quadratic
    uint8_t additive = 1;
};

struct ParticleDestroyer {
    uint8_t inUse = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t shape = 0;
};

struct ParticleDeflector {
    uint8_t inUse = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t kind = 0;  // 0 vertical, 1 horizontal
    float friction = 0;
};

struct ParticleChanger {
    uint8_t inUse = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t shape = 0;
    int32_t fromType = -1, toType = -1;
    int32_t kind = 0;  // 0 all, 1 shape, 2 motion
};

struct ParticleSystem {
    uint8_t inUse = 0;
    CParticleList particles;
    CParticleTable<ParticleEmitter> emitters;
    CParticleTable<ParticleAttractor> attractors;
    CParticleTable<ParticleDestroyer> destroyers;
    CParticleTable<ParticleDeflector> deflectors;
    CParticleTable<ParticleChanger> changers;
    uint8_t oldToNew = 1;
    float depth = 0;
    float x = 0, y = 0;
    uint8_t automaticUpdate = 1;
    uint8_t automaticDraw = 1;
};

// The type of an id in use, nullptr otherwise.
ParticleType* ParticleType_Get(int32_t type);
// The record under an id within the table, in use or not (a particle of a destroyed type still
// reads its cleared record); nullptr outside the table.
const ParticleType* ParticleType_Record(int32_t type);
// The system of an id in use, nullptr otherwise.
ParticleSystem* ParticleSystem_Get(int32_t system);
// Slots of the system table, free ones included.
int32_t ParticleSystem_TableSize();

// Particles a creation could not make, by the limit that refused them.
struct ParticleRefusal {
    int64_t bySystem = 0;  // the system held kParticleSystemLimit
    int64_t byTotal = 0;   // all systems together held kParticleTotalLimit

    ParticleRefusal& operator+=(const ParticleRefusal& other)
    {
        bySystem += other.bySystem;
        byTotal += other.byTotal;
        return *this;
    }
};

// Of n new particles, how many a system takes now (`*made`) within its own limit and the limit of
// all systems together; the rest is refused by whichever limit is the nearer.
ParticleRefusal ParticleSystem_Fit(const ParticleSystem& system, int64_t n, int64_t* made);
// Appends up to n particles of a type at (x, y), each spawned from the type, within the limits;
// answers what did not fit. Nothing for a type not in use or n <= 0.
ParticleRefusal ParticleSystem_Append(ParticleSystem* system, float x, float y, int32_t type, int64_t n);
// One console line for each limit that refused particles of a creation.
void ParticleSystem_ReportRefused(int32_t system, const ParticleRefusal& refused);
// The texture id of a shape, -1 when it was not made.
int32_t Particle_ShapeTexture(int32_t shape);
