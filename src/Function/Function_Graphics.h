// The builtins of the "Graphic.." family: display and window, colour and draw state, pixel reads,
// primitives, text, and sprite and background drawing. Registered in their fixed order by
// InitGraphicFunctions (Function_GraphicsRegister.cpp); handlers of "_colour" spellings are those of
// their "_color" twins.
#pragma once

#include "Function/Function_Args.h"

// Display modes and the desktop mouse.
FUNCTION_BUILTIN(F_DisplayGetWidth);
// The definitions take (ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc,
// ScriptValue* args) and return void. Keep that exact parameter list: C++ would treat a different
// one as an overload, and the name declared here would stay unresolved at link time.
FUNCTION_BUILTIN(F_DisplayGetHeight);
FUNCTION_BUILTIN(F_DisplayGetColordepth);
FUNCTION_BUILTIN(F_DisplayGetFrequency);
// Answers the constant 0 without querying the display, so a script cannot tell a rotated screen
// from an upright one by this call.
FUNCTION_BUILTIN(F_DisplayGetOrientation);
// This and the next three setters read their arguments first and then go through ChangeMode. The
// full-screen test short-circuits, so in a windowed game the Display_ call is not made at all, yet
// GR_ResetDisplay still runs and the script gets 0. An argument of a wrong kind is reported even
// when the window would have refused the change.
FUNCTION_BUILTIN(F_DisplaySetSize);
FUNCTION_BUILTIN(F_DisplaySetColordepth);
FUNCTION_BUILTIN(F_DisplaySetFrequency);
// The argument order is width, height, frequency, depth, with the frequency ahead of the depth.
// F_DisplayTestAll uses the same order, so a script can test a mode and then set it with the same
// four values.
FUNCTION_BUILTIN(F_DisplaySetAll);
// Only asks whether the mode exists. Unlike the setters it needs no full-screen window and resets
// nothing, so a 1 here does not promise that F_DisplaySetAll will accept the mode in a windowed
// game.
FUNCTION_BUILTIN(F_DisplayTestAll);
// Arguments are truncated here, not rounded, and the level keeps only its low byte: 260 becomes 4.
// Vertical sync needs a truncated value above 0, so 0.9 leaves it off and 1 turns it on. The call
// stores both settings before raising GR_DisplayResetRequest and does not reset anything itself.
FUNCTION_BUILTIN(F_DisplayReset);
FUNCTION_BUILTIN(F_DisplayMouseGetX);
FUNCTION_BUILTIN(F_DisplayMouseGetY);
// Both coordinates are rounded with halves to even, so 10.5 moves to pixel 10 and 11.5 to pixel
// 12.
FUNCTION_BUILTIN(F_DisplayMouseSet);

// The draw-event switch.
FUNCTION_BUILTIN(F_DrawEnableDrawevent);

// The game window.
FUNCTION_BUILTIN(F_WindowSetVisible);
FUNCTION_BUILTIN(F_WindowGetVisible);
FUNCTION_BUILTIN(F_WindowSetFullscreen);
FUNCTION_BUILTIN(F_WindowGetFullscreen);
FUNCTION_BUILTIN(F_WindowSetShowborder);
FUNCTION_BUILTIN(F_WindowGetShowborder);
FUNCTION_BUILTIN(F_WindowSetShowicons);
FUNCTION_BUILTIN(F_WindowGetShowicons);
FUNCTION_BUILTIN(F_WindowSetStayontop);
FUNCTION_BUILTIN(F_WindowGetStayontop);
FUNCTION_BUILTIN(F_WindowSetSizeable);
FUNCTION_BUILTIN(F_WindowGetSizeable);
FUNCTION_BUILTIN(F_WindowSetCaption);
FUNCTION_BUILTIN(F_WindowGetCaption);
FUNCTION_BUILTIN(F_WindowSetCursor);
FUNCTION_BUILTIN(F_WindowGetCursor);
FUNCTION_BUILTIN(F_WindowSetColor);
FUNCTION_BUILTIN(F_WindowGetColor);
FUNCTION_BUILTIN(F_WindowSetPosition);
FUNCTION_BUILTIN(F_WindowSetSize);
FUNCTION_BUILTIN(F_WindowSetRectangle);
FUNCTION_BUILTIN(F_WindowCenter);
FUNCTION_BUILTIN(F_WindowDefault);
FUNCTION_BUILTIN(F_WindowGetX);
FUNCTION_BUILTIN(F_WindowGetY);
FUNCTION_BUILTIN(F_WindowGetWidth);
FUNCTION_BUILTIN(F_WindowGetHeight);
FUNCTION_BUILTIN(F_WindowMouseGetX);
FUNCTION_BUILTIN(F_WindowMouseGetY);
FUNCTION_BUILTIN(F_WindowMouseSet);
FUNCTION_BUILTIN(F_WindowViewMouseGetX);
FUNCTION_BUILTIN(F_WindowViewMouseGetY);
FUNCTION_BUILTIN(F_WindowViewMouseSet);
FUNCTION_BUILTIN(F_WindowViewsMouseGetX);
FUNCTION_BUILTIN(F_WindowViewsMouseGetY);
FUNCTION_BUILTIN(F_WindowViewsMouseSet);

// Pixel reads.
FUNCTION_BUILTIN(F_DrawGetpixel);
// Returns the whole unsigned word with alpha in the top byte: opaque black reads as 4278190080,
// where F_DrawGetpixel masks the same pixel to 0. Both share one position lookup, so they read the
// same pixel for the same arguments.
FUNCTION_BUILTIN(F_DrawGetpixelExt);

// Draw colour, alpha, blending, alpha test and clears.
FUNCTION_BUILTIN(F_DrawSetColor);
// Draw colour and draw alpha are state held by the drawing layer, not arguments of the plain shape
// builtins. Scripts must therefore set them before the shape they are meant for, and the value
// stays in force for later draws until it is set again.
FUNCTION_BUILTIN(F_DrawSetAlpha);
FUNCTION_BUILTIN(F_DrawGetColor);
FUNCTION_BUILTIN(F_DrawGetAlpha);
FUNCTION_BUILTIN(F_MakeColor);
FUNCTION_BUILTIN(F_MakeColorHsv);
FUNCTION_BUILTIN(F_ColorGetRed);
FUNCTION_BUILTIN(F_ColorGetGreen);
FUNCTION_BUILTIN(F_ColorGetBlue);
FUNCTION_BUILTIN(F_ColorGetHue);
FUNCTION_BUILTIN(F_ColorGetSaturation);
FUNCTION_BUILTIN(F_ColorGetValue);
FUNCTION_BUILTIN(F_MergeColor);
FUNCTION_BUILTIN(F_DrawSetBlendMode);
FUNCTION_BUILTIN(F_DrawSetBlendModeExt);
FUNCTION_BUILTIN(F_DrawSetColorWriteEnable);
FUNCTION_BUILTIN(F_DrawSetAlphaTest);
FUNCTION_BUILTIN(F_DrawSetAlphaTestRefValue);
FUNCTION_BUILTIN(F_DrawGetAlphaTest);
FUNCTION_BUILTIN(F_DrawGetAlphaTestRefValue);
FUNCTION_BUILTIN(F_DrawClear);
// The alpha passes through as a float with no range check in the builtin. F_DrawClear makes the
// same drawing-layer call with a fixed alpha of 1.
FUNCTION_BUILTIN(F_DrawClearAlpha);

// Primitives and script-built primitives.
FUNCTION_BUILTIN(F_DrawPoint);
FUNCTION_BUILTIN(F_DrawLine);
FUNCTION_BUILTIN(F_DrawLineWidth);
FUNCTION_BUILTIN(F_DrawRectangle);
FUNCTION_BUILTIN(F_DrawRoundrect);
FUNCTION_BUILTIN(F_DrawRoundrectExt);
FUNCTION_BUILTIN(F_DrawTriangle);
FUNCTION_BUILTIN(F_DrawCircle);
FUNCTION_BUILTIN(F_DrawEllipse);
FUNCTION_BUILTIN(F_DrawArrow);
FUNCTION_BUILTIN(F_DrawButton);
FUNCTION_BUILTIN(F_DrawHealthbar);
FUNCTION_BUILTIN(F_DrawPath);
FUNCTION_BUILTIN(F_DrawPointColor);
FUNCTION_BUILTIN(F_DrawLineColor);
FUNCTION_BUILTIN(F_DrawLineWidthColor);
FUNCTION_BUILTIN(F_DrawRectangleColor);
FUNCTION_BUILTIN(F_DrawRoundrectColor);
FUNCTION_BUILTIN(F_DrawRoundrectColorExt);
FUNCTION_BUILTIN(F_DrawTriangleColor);
FUNCTION_BUILTIN(F_DrawCircleColor);
FUNCTION_BUILTIN(F_DrawEllipseColor);
// The precision is a setting kept by the drawing layer; the circle and ellipse builtins have no
// argument for it. It has to be set ahead of the shapes it should affect.
FUNCTION_BUILTIN(F_DrawSetCirclePrecision);
// Script-built primitives depend on call order: a begin, then the vertices, then
// F_DrawPrimitiveEnd. The kind and the texture are given only at the begin, so the vertex builtins
// add to whatever primitive was opened last.
FUNCTION_BUILTIN(F_DrawPrimitiveBegin);
FUNCTION_BUILTIN(F_DrawPrimitiveBeginTexture);
FUNCTION_BUILTIN(F_DrawPrimitiveEnd);
FUNCTION_BUILTIN(F_DrawVertex);
FUNCTION_BUILTIN(F_DrawVertexColor);
FUNCTION_BUILTIN(F_DrawVertexTexture);
FUNCTION_BUILTIN(F_DrawVertexTextureColor);

// Fonts, alignment, measuring and text drawing.
FUNCTION_BUILTIN(F_DrawSetFont);
FUNCTION_BUILTIN(F_DrawSetHalign);
FUNCTION_BUILTIN(F_DrawSetValign);
FUNCTION_BUILTIN(F_StringWidth);
FUNCTION_BUILTIN(F_StringHeight);
FUNCTION_BUILTIN(F_StringWidthExt);
FUNCTION_BUILTIN(F_StringHeightExt);
FUNCTION_BUILTIN(F_DrawText);
FUNCTION_BUILTIN(F_DrawTextExt);
FUNCTION_BUILTIN(F_DrawTextTransformed);
FUNCTION_BUILTIN(F_DrawTextExtTransformed);
FUNCTION_BUILTIN(F_DrawTextColor);
FUNCTION_BUILTIN(F_DrawTextTransformedColor);
FUNCTION_BUILTIN(F_DrawTextExtColor);
FUNCTION_BUILTIN(F_DrawTextExtTransformedColor);

// Sprite and background drawing.
FUNCTION_BUILTIN(F_DrawSelf);
FUNCTION_BUILTIN(F_DrawSprite);
FUNCTION_BUILTIN(F_DrawSpriteExt);
FUNCTION_BUILTIN(F_DrawSpritePos);
FUNCTION_BUILTIN(F_DrawSpriteStretched);
FUNCTION_BUILTIN(F_DrawSpriteStretchedExt);
FUNCTION_BUILTIN(F_DrawSpritePart);
FUNCTION_BUILTIN(F_DrawSpritePartExt);
FUNCTION_BUILTIN(F_DrawSpriteGeneral);
FUNCTION_BUILTIN(F_DrawSpriteTiled);
FUNCTION_BUILTIN(F_DrawSpriteTiledExt);
FUNCTION_BUILTIN(F_DrawBackground);
FUNCTION_BUILTIN(F_DrawBackgroundExt);
FUNCTION_BUILTIN(F_DrawBackgroundStretched);
FUNCTION_BUILTIN(F_DrawBackgroundStretchedExt);
FUNCTION_BUILTIN(F_DrawBackgroundPart);
FUNCTION_BUILTIN(F_DrawBackgroundPartExt);
FUNCTION_BUILTIN(F_DrawBackgroundGeneral);
FUNCTION_BUILTIN(F_DrawBackgroundTiled);
FUNCTION_BUILTIN(F_DrawBackgroundTiledExt);

// Corner ids of quads.
FUNCTION_BUILTIN(F_ShaderEnableCornerId);

// Skeleton sprites (Function_GraphicsSkeleton.cpp).
FUNCTION_BUILTIN(F_SkeletonAnimationSet);
FUNCTION_BUILTIN(F_SkeletonAnimationGet);
FUNCTION_BUILTIN(F_SkeletonAnimationMix);
FUNCTION_BUILTIN(F_SkeletonAnimationSetExt);
FUNCTION_BUILTIN(F_SkeletonSkinSet);
FUNCTION_BUILTIN(F_SkeletonSkinGet);
FUNCTION_BUILTIN(F_SkeletonAttachmentSet);
FUNCTION_BUILTIN(F_SkeletonAttachmentGet);
FUNCTION_BUILTIN(F_SkeletonAttachmentCreate);
FUNCTION_BUILTIN(F_SkeletonCollisionDrawSet);
FUNCTION_BUILTIN(F_SkeletonBoneDataGet);
FUNCTION_BUILTIN(F_SkeletonBoneDataSet);
FUNCTION_BUILTIN(F_SkeletonBoneStateGet);
FUNCTION_BUILTIN(F_SkeletonBoneStateSet);
FUNCTION_BUILTIN(F_DrawSkeleton);
FUNCTION_BUILTIN(F_DrawSkeletonCollision);
