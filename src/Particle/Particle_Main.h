// The operations on particle types, systems and their parts that scripts, effects and actions
// call. Ids are integers; every operation on an id (or system and part id) that names no slot in
// use does nothing (creators of parts answer -1 then). Angles are degrees, colours 0x00BBGGRR.
// The module's start, update, drawing and depth queries are declared with the graphics services.
#pragma once

#include <cstdint>

// Types: ids are reused lowest first.
int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t type);
bool ParticleType_Exists(int32_t type);
void ParticleType_Clear(int32_t type);
void ParticleType_FreeAll();
void ParticleType_SetShape(int32_t type, int32_t shape);
void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random);
void ParticleType_SetSize(int32_t type, float min, float max, float increase, float wiggle);
void ParticleType_SetScale(int32_t type, float xscale, float yscale);
void ParticleType_SetLife(int32_t type, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t type, int32_t count, int32_t stepType);
void ParticleType_SetDeath(int32_t type, int32_t count, int32_t deathType);
void ParticleType_SetSpeed(int32_t type, float min, float max, float increase, float wiggle);
void ParticleType_SetDirection(int32_t type, float min, float max, float increase, float wiggle);
void ParticleType_SetOrientation(int32_t type, float min, float max, float increase, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t type, float amount, float direction);
void ParticleType_SetColour1(int32_t type, uint32_t c);
void ParticleType_SetColour2(int32_t type, uint32_t c1, uint32_t c2);
void ParticleType_SetColour3(int32_t type, uint32_t c1, uint32_t c2, uint32_t c3);
void ParticleType_SetColourRGB(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax);
void ParticleType_SetColourHSV(int32_t type, int32_t hueMin, int32_t hueMax, int32_t satMin, int32_t satMax,
                               int32_t valMin, int32_t valMax);
void ParticleType_SetColourMix(int32_t type, uint32_t c1, uint32_t c2);
void ParticleType_SetAlpha1(int32_t type, float a);
void ParticleType_SetAlpha2(int32_t type, float a1, float a3);
void ParticleType_SetAlpha3(int32_t type, float a1, float a2, float a3);
void ParticleType_SetBlend(int32_t type, bool additive);

// Systems: ids are reused lowest first.
int32_t ParticleSystem_Create();
void ParticleSystem_Destroy(int32_t system);
bool ParticleSystem_Exists(int32_t system);
void ParticleSystem_Clear(int32_t system);
void ParticleSystem_DestroyAll();
void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew);
void ParticleSystem_SetDepth(int32_t system, float depth);
void ParticleSystem_SetPosition(int32_t system, float x, float y);
void ParticleSystem_SetAutoUpdate(int32_t system, bool on);
void ParticleSystem_SetAutoDraw(int32_t system, bool on);
// n particles of a type at (x, y); a bad system or type is said on the console; a creation beyond
// the system's limit makes what fits and says so once.
void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t n);
// The same, each new particle taking the colour.
void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t n);
void ParticleSystem_ClearParticles(int32_t system);
// Live particles; 0 for an id that is not a system in use.
int32_t ParticleSystem_ParticleCount(int32_t system);
// One step: ageing, motion, deflectors, changers, destroyers, looks, emitter streams.
void ParticleSystem_Update(int32_t system);
// Draws the system's particles now.
void ParticleSystem_Draw(int32_t system);

// Parts: each kind has the same five management operations; part ids are local to the system.
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
// number per step of the system; 0 stops; -n: one particle with chance 1/n each step.
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

int32_t ParticleAttractor_Create(int32_t system);
void ParticleAttractor_Destroy(int32_t system, int32_t attractor);
void ParticleAttractor_DestroyAll(int32_t system);
bool ParticleAttractor_Exists(int32_t system, int32_t attractor);
void ParticleAttractor_Clear(int32_t system, int32_t attractor);
void ParticleAttractor_SetPosition(int32_t system, int32_t attractor, float x, float y);
void ParticleAttractor_SetForce(int32_t system, int32_t attractor, float force, float distance, int32_t kind,
                                bool additive);

int32_t ParticleDestroyer_Create(int32_t system);
void ParticleDestroyer_Destroy(int32_t system, int32_t destroyer);
void ParticleDestroyer_DestroyAll(int32_t system);
bool ParticleDestroyer_Exists(int32_t system, int32_t destroyer);
void ParticleDestroyer_Clear(int32_t system, int32_t destroyer);
void ParticleDestroyer_SetRegion(int32_t system, int32_t destroyer, float xmin, float xmax, float ymin, float ymax,
                                 int32_t shape);

int32_t ParticleDeflector_Create(int32_t system);
void ParticleDeflector_Destroy(int32_t system, int32_t deflector);
void ParticleDeflector_DestroyAll(int32_t system);
bool ParticleDeflector_Exists(int32_t system, int32_t deflector);
void ParticleDeflector_Clear(int32_t system, int32_t deflector);
void ParticleDeflector_SetRegion(int32_t system, int32_t deflector, float xmin, float xmax, float ymin, float ymax);
void ParticleDeflector_SetKind(int32_t system, int32_t deflector, int32_t kind);
void ParticleDeflector_SetFriction(int32_t system, int32_t deflector, float friction);

int32_t ParticleChanger_Create(int32_t system);
void ParticleChanger_Destroy(int32_t system, int32_t changer);
void ParticleChanger_DestroyAll(int32_t system);
bool ParticleChanger_Exists(int32_t system, int32_t changer);
void ParticleChanger_Clear(int32_t system, int32_t changer);
void ParticleChanger_SetRegion(int32_t system, int32_t changer, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape);
void ParticleChanger_SetTypes(int32_t system, int32_t changer, int32_t fromType, int32_t toType);
void ParticleChanger_SetKind(int32_t system, int32_t changer, int32_t kind);

// Simulation helpers, open for the effects and the tests.
// A value in [min, max) by the distribution (0 linear, 1 gaussian, 2 inverse gaussian); min
// without drawing when max <= min.
float Particle_RandomInRange(float min, float max, int32_t distribution);
