// Room transitions: the last picture of the old room and the first of the new room are kept in
// two surfaces, and one of 21 built-in kinds draws between them over transition_steps frames.
// Scripts may register their own kinds (transition_define); nothing here runs them. Main thread
// only. The steps, TransFunctionExists, the definition and the reset are declared with the graphics
// services.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>
#include <functional>

constexpr int32_t kTransitionFirstBuiltIn = 1;
constexpr int32_t kTransitionLastBuiltIn = 21;
constexpr int32_t kTransitionLastUserKind = 999999;

// True for the built-in kinds 1 to 21, without a console line.
bool GR_Transition_IsBuiltIn(int32_t kind);
// Registers a function id under a user kind 1..999999 (others are ignored); a null name clears it.
void GR_Transition_SetUser(int32_t kind, const char* name, int32_t function);
// The function id registered under a kind, -1 when none.
int32_t GR_Transition_GetUser(int32_t kind);
// Forgets every user kind (the program's start and end).
void GR_Transition_ClearUser();
// Raises "Transition Function does not exist." (not fatal).
void GR_Transition_UserMissing();
// Draws one frame of a built-in kind at fraction t (0..1) over the back buffer; other kinds draw
// nothing.
void GR_Transition_DrawKind(int32_t kind, float t);
// Keeps the last picture of the current room and prepares for the new one; an unknown kind, or a
// surface that cannot be made, starts nothing. Always true.
bool GR_Transition_Start(int32_t kind);
// Takes the new room's picture from the back buffer and plays the frames (transition_steps + 1 of
// them), then frees both surfaces; answers false, or the frame's result for an unknown kind.
bool GR_Transition_Finish();
// The surfaces of a started transition (-1 when none).
int32_t GR_Transition_FromSurface();
int32_t GR_Transition_ToSurface();
// Called after each frame of GR_Transition_Finish is drawn and before it is presented, with the
// frame's number from 0 (tests read the frames back); an empty function removes it.
void GR_Transition_SetFrameObserver(std::function<void(int32_t frame)> observer);
