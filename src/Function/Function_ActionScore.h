// What the score, drawing, particle and window actions share, and their entries for compiled code.
#pragma once

#include <cstdint>

#include "Function/Function_ActionMotion.h"
#include "Function/Function_Args.h"

// Slots of the action particle system: type and emitter numbers 0..15 of the actions.
constexpr int32_t kActionParticleSlots = 16;

// action_fullscreen for compiled scripts: 1 windowed, 2 full screen, anything else toggles.
void Fast_ActionFullscreen(int32_t mode);

// Arguments i and i + 1 read as a position (Action_Point: counted from self while the relative
// flag is set and there is a self).
ActionPoint Action_PointArg(const CGameInstance* self, const ScriptValue* args, int32_t i);

// The action particle state, read back: the system (-1 when none) and what slot n holds (-1 when
// empty or n lies outside 0..15).
int32_t Action_ParticleSystem();
int32_t Action_ParticleTypeSlot(int32_t n);
int32_t Action_ParticleEmitterSlot(int32_t n);

// The health-bar colours of action_draw_health by index: the back colour, and the bar's colours
// when empty, half full and full. Indices outside the tables give black.
uint32_t Action_HealthBackColour(int32_t index);

// The box action_highscore_show draws the table in: 200 x 200 pixels about the middle of an area
// of that size (its halves rounded down), as (x1, y1, x2, y2).
void Action_HighscoreBox(float width, float height, double box[4]);
struct ActionBarColours {
    uint32_t empty, middle, full;
};
ActionBarColours Action_HealthBarColours(int32_t index);
