// The Action family: the ready-made actions of objects, called from event code with their settings
// as arguments. Each acts on self; many have a relative form, read from the one run-wide relative
// flag (g_ActionRelative) that action_set_relative sets. The handlers of the three groups live in
// the files named below; InitActionFunctions (Function_ActionRegister.cpp) registers the family.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// The handler of the actions that do nothing (action_path_old, action_draw_font and the rest).
FUNCTION_BUILTIN(F_ActionEmpty);

// Relative flag, motion, paths, instances and sprites (Function_ActionRelative.cpp,
// Function_ActionMotion*.cpp, Function_ActionPath.cpp, Function_ActionInstance.cpp,
// Function_ActionSprite.cpp; entry points for compiled scripts in Function_ActionMotion.h).
FUNCTION_BUILTIN(F_ActionSetSprite);
FUNCTION_BUILTIN(F_ActionSetRelative);
FUNCTION_BUILTIN(F_ActionMove);
FUNCTION_BUILTIN(F_ActionSetMotion);
FUNCTION_BUILTIN(F_ActionSetHspeed);
FUNCTION_BUILTIN(F_ActionSetVspeed);
FUNCTION_BUILTIN(F_ActionSetGravity);
FUNCTION_BUILTIN(F_ActionSetFriction);
FUNCTION_BUILTIN(F_ActionMovePoint);
FUNCTION_BUILTIN(F_ActionMoveTo);
FUNCTION_BUILTIN(F_ActionMoveStart);
FUNCTION_BUILTIN(F_ActionMoveRandom);
FUNCTION_BUILTIN(F_ActionSnap);
FUNCTION_BUILTIN(F_ActionWrap);
FUNCTION_BUILTIN(F_ActionReverseXdir);
FUNCTION_BUILTIN(F_ActionReverseYdir);
FUNCTION_BUILTIN(F_ActionMoveContact);
FUNCTION_BUILTIN(F_ActionBounce);
FUNCTION_BUILTIN(F_ActionPath);
FUNCTION_BUILTIN(F_ActionPathEnd);
FUNCTION_BUILTIN(F_ActionPathPosition);
FUNCTION_BUILTIN(F_ActionPathSpeed);
FUNCTION_BUILTIN(F_ActionLinearStep);
FUNCTION_BUILTIN(F_ActionPotentialStep);
FUNCTION_BUILTIN(F_ActionKillObject);
FUNCTION_BUILTIN(F_ActionCreateObject);
FUNCTION_BUILTIN(F_ActionCreateObjectMotion);
FUNCTION_BUILTIN(F_ActionCreateObjectRandom);
FUNCTION_BUILTIN(F_ActionChangeObject);
FUNCTION_BUILTIN(F_ActionKillPosition);
FUNCTION_BUILTIN(F_ActionSpriteSet);
FUNCTION_BUILTIN(F_ActionSpriteTransform);
FUNCTION_BUILTIN(F_ActionSpriteColor);

// Sounds, rooms, timing, messages, game, conditions and scripts (Function_ActionGame*.cpp).
FUNCTION_BUILTIN(F_ActionSound);
FUNCTION_BUILTIN(F_ActionEndSound);
FUNCTION_BUILTIN(F_ActionIfSound);
FUNCTION_BUILTIN(F_ActionAnotherRoom);
FUNCTION_BUILTIN(F_ActionCurrentRoom);
FUNCTION_BUILTIN(F_ActionPreviousRoom);
FUNCTION_BUILTIN(F_ActionNextRoom);
FUNCTION_BUILTIN(F_ActionIfPreviousRoom);
FUNCTION_BUILTIN(F_ActionIfNextRoom);
FUNCTION_BUILTIN(F_ActionSetAlarm);
FUNCTION_BUILTIN(F_ActionSleep);
FUNCTION_BUILTIN(F_ActionSetTimeline);
FUNCTION_BUILTIN(F_ActionSetTimelinePosition);
FUNCTION_BUILTIN(F_ActionSetTimelineSpeed);
FUNCTION_BUILTIN(F_ActionTimelineSet);
FUNCTION_BUILTIN(F_ActionTimelineStart);
FUNCTION_BUILTIN(F_ActionTimelinePause);
FUNCTION_BUILTIN(F_ActionTimelineStop);
FUNCTION_BUILTIN(F_ActionMessage);
FUNCTION_BUILTIN(F_ActionShowInfo);
FUNCTION_BUILTIN(F_ActionShowVideo);
FUNCTION_BUILTIN(F_ActionEndGame);
FUNCTION_BUILTIN(F_ActionRestartGame);
FUNCTION_BUILTIN(F_ActionSaveGame);
FUNCTION_BUILTIN(F_ActionLoadGame);
FUNCTION_BUILTIN(F_ActionReplaceSprite);
FUNCTION_BUILTIN(F_ActionReplaceSound);
FUNCTION_BUILTIN(F_ActionReplaceBackground);
FUNCTION_BUILTIN(F_ActionIfEmpty);
FUNCTION_BUILTIN(F_ActionIfCollision);
FUNCTION_BUILTIN(F_ActionIf);
FUNCTION_BUILTIN(F_ActionIfNumber);
FUNCTION_BUILTIN(F_ActionIfObject);
FUNCTION_BUILTIN(F_ActionIfQuestion);
FUNCTION_BUILTIN(F_ActionIfDice);
FUNCTION_BUILTIN(F_ActionIfMouse);
FUNCTION_BUILTIN(F_ActionIfAligned);
FUNCTION_BUILTIN(F_ActionExecuteScript);
FUNCTION_BUILTIN(F_ActionInherited);
FUNCTION_BUILTIN(F_ActionIfVariable);

// Score, lives, health, drawing, particles, CD and window (Function_ActionScore*.cpp, Function_ActionDraw*.cpp, Function_ActionParticle*.cpp).
FUNCTION_BUILTIN(F_ActionDrawVariable);
FUNCTION_BUILTIN(F_ActionSetScore);
FUNCTION_BUILTIN(F_ActionIfScore);
FUNCTION_BUILTIN(F_ActionDrawScore);
FUNCTION_BUILTIN(F_ActionHighscoreShow);
FUNCTION_BUILTIN(F_ActionHighscoreClear);
FUNCTION_BUILTIN(F_ActionSetLife);
FUNCTION_BUILTIN(F_ActionIfLife);
FUNCTION_BUILTIN(F_ActionDrawLife);
FUNCTION_BUILTIN(F_ActionDrawLifeImages);
FUNCTION_BUILTIN(F_ActionSetHealth);
FUNCTION_BUILTIN(F_ActionIfHealth);
FUNCTION_BUILTIN(F_ActionDrawHealth);
FUNCTION_BUILTIN(F_ActionSetCaption);
FUNCTION_BUILTIN(F_ActionPartsystCreate);
FUNCTION_BUILTIN(F_ActionPartsystDestroy);
FUNCTION_BUILTIN(F_ActionPartsystClear);
FUNCTION_BUILTIN(F_ActionParttypeCreateOld);
FUNCTION_BUILTIN(F_ActionParttypeCreate);
FUNCTION_BUILTIN(F_ActionParttypeColor);
FUNCTION_BUILTIN(F_ActionParttypeLife);
FUNCTION_BUILTIN(F_ActionParttypeSpeed);
FUNCTION_BUILTIN(F_ActionParttypeGravity);
FUNCTION_BUILTIN(F_ActionParttypeSecondary);
FUNCTION_BUILTIN(F_ActionPartemitCreate);
FUNCTION_BUILTIN(F_ActionPartemitDestroy);
FUNCTION_BUILTIN(F_ActionPartemitBurst);
FUNCTION_BUILTIN(F_ActionPartemitStream);
FUNCTION_BUILTIN(F_ActionCdPlay);
FUNCTION_BUILTIN(F_ActionCdStop);
FUNCTION_BUILTIN(F_ActionCdPause);
FUNCTION_BUILTIN(F_ActionCdResume);
FUNCTION_BUILTIN(F_ActionCdPresent);
FUNCTION_BUILTIN(F_ActionCdPlaying);
FUNCTION_BUILTIN(F_ActionSetCursor);
FUNCTION_BUILTIN(F_ActionWebpage);
FUNCTION_BUILTIN(F_ActionDrawSprite);
FUNCTION_BUILTIN(F_ActionDrawBackground);
FUNCTION_BUILTIN(F_ActionDrawText);
FUNCTION_BUILTIN(F_ActionDrawTextTransformed);
FUNCTION_BUILTIN(F_ActionDrawRectangle);
FUNCTION_BUILTIN(F_ActionDrawGradientHor);
FUNCTION_BUILTIN(F_ActionDrawGradientVert);
FUNCTION_BUILTIN(F_ActionDrawEllipse);
FUNCTION_BUILTIN(F_ActionDrawEllipseGradient);
FUNCTION_BUILTIN(F_ActionDrawLine);
FUNCTION_BUILTIN(F_ActionDrawArrow);
FUNCTION_BUILTIN(F_ActionColor);
FUNCTION_BUILTIN(F_ActionFont);
FUNCTION_BUILTIN(F_ActionFullscreen);
FUNCTION_BUILTIN(F_ActionSnapshot);
FUNCTION_BUILTIN(F_ActionEffect);

// The particle system handle and the 16 type and 16 emitter slots of the particle actions become
// empty (-1); run by InitActionFunctions before it registers the family.
void Action_ResetParticleSlots();
