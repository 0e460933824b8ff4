// The builtins of the "Graphic.." family that reach the room's tiles, surfaces, screen saves and
// textures (Function_GraphicsTile.cpp, Function_GraphicsSurface*.cpp, Function_GraphicsTexture.cpp),
// registered in their places by InitGraphicFunctions.
#pragma once

#include "Function/Function_Args.h"

// The result becomes an array of one row of n reals.
void Graphic_ReturnRealArray(ScriptValue* result, const double* values, int32_t n);

// Screen saves.
FUNCTION_BUILTIN(F_ScreenSave);
// These lines only declare functions. Their order here has no effect on registration, so they can
// be grouped by subject while InitGraphicFunctions alone decides the order scripts depend on.
FUNCTION_BUILTIN(F_ScreenSavePart);

// Texture queries and settings.
FUNCTION_BUILTIN(F_SpriteGetUvs);
// A builtin returns void and has one result slot, so an answer of several numbers has to go back
// as one array value. Graphic_ReturnRealArray, declared above, builds such a value.
FUNCTION_BUILTIN(F_BackgroundGetUvs);
FUNCTION_BUILTIN(F_FontGetUvs);
FUNCTION_BUILTIN(F_SpriteGetTexture);
FUNCTION_BUILTIN(F_BackgroundGetTexture);
FUNCTION_BUILTIN(F_FontGetTexture);
FUNCTION_BUILTIN(F_TextureExists);
FUNCTION_BUILTIN(F_TextureSetInterpolation);
FUNCTION_BUILTIN(F_TextureSetInterpolationExt);
FUNCTION_BUILTIN(F_TextureSetBlending);
FUNCTION_BUILTIN(F_TextureSetRepeat);
FUNCTION_BUILTIN(F_TextureSetRepeatExt);
FUNCTION_BUILTIN(F_TextureGetWidth);
FUNCTION_BUILTIN(F_TextureGetHeight);
FUNCTION_BUILTIN(F_TexturePreload);
FUNCTION_BUILTIN(F_TextureSetPriority);

// Tiles of the current room.
FUNCTION_BUILTIN(F_TileGetX);
FUNCTION_BUILTIN(F_TileGetY);
FUNCTION_BUILTIN(F_TileGetLeft);
FUNCTION_BUILTIN(F_TileGetTop);
FUNCTION_BUILTIN(F_TileGetWidth);
FUNCTION_BUILTIN(F_TileGetHeight);
FUNCTION_BUILTIN(F_TileGetDepth);
FUNCTION_BUILTIN(F_TileGetVisible);
FUNCTION_BUILTIN(F_TileGetXscale);
FUNCTION_BUILTIN(F_TileGetYscale);
FUNCTION_BUILTIN(F_TileGetBlend);
FUNCTION_BUILTIN(F_TileGetAlpha);
FUNCTION_BUILTIN(F_TileGetBackground);
FUNCTION_BUILTIN(F_TileSetVisible);
FUNCTION_BUILTIN(F_TileSetBackground);
FUNCTION_BUILTIN(F_TileSetRegion);
FUNCTION_BUILTIN(F_TileSetPosition);
FUNCTION_BUILTIN(F_TileSetDepth);
FUNCTION_BUILTIN(F_TileSetScale);
FUNCTION_BUILTIN(F_TileSetBlend);
FUNCTION_BUILTIN(F_TileSetAlpha);
FUNCTION_BUILTIN(F_TileGetCount);
FUNCTION_BUILTIN(F_TileGetId);
FUNCTION_BUILTIN(F_TileGetIds);
FUNCTION_BUILTIN(F_TileGetIdsAtDepth);
FUNCTION_BUILTIN(F_TileAdd);
FUNCTION_BUILTIN(F_TileFind);
FUNCTION_BUILTIN(F_TileExists);
FUNCTION_BUILTIN(F_TileDelete);
FUNCTION_BUILTIN(F_TileDeleteAt);
FUNCTION_BUILTIN(F_TileLayerHide);
FUNCTION_BUILTIN(F_TileLayerShow);
FUNCTION_BUILTIN(F_TileLayerDelete);
FUNCTION_BUILTIN(F_TileLayerShift);
FUNCTION_BUILTIN(F_TileLayerFind);
FUNCTION_BUILTIN(F_TileLayerDeleteAt);
FUNCTION_BUILTIN(F_TileLayerDepth);

// Surfaces.
FUNCTION_BUILTIN(F_SurfaceCreate);
// Adding a builtin to this group takes a declaration here, a definition with the same parameter
// list and an entry in InitGraphicFunctions. With the entry left out, the code still builds but
// scripts cannot reach the function.
FUNCTION_BUILTIN(F_SurfaceResize);
FUNCTION_BUILTIN(F_SurfaceFree);
FUNCTION_BUILTIN(F_SurfaceExists);
FUNCTION_BUILTIN(F_SurfaceGetWidth);
FUNCTION_BUILTIN(F_SurfaceGetHeight);
FUNCTION_BUILTIN(F_SurfaceGetTexture);
FUNCTION_BUILTIN(F_SurfaceSetTarget);
FUNCTION_BUILTIN(F_SurfaceSetTargetExt);
FUNCTION_BUILTIN(F_SurfaceResetTarget);
FUNCTION_BUILTIN(F_DrawSurface);
FUNCTION_BUILTIN(F_DrawSurfaceExt);
FUNCTION_BUILTIN(F_DrawSurfaceStretched);
FUNCTION_BUILTIN(F_DrawSurfaceStretchedExt);
FUNCTION_BUILTIN(F_DrawSurfacePart);
FUNCTION_BUILTIN(F_DrawSurfacePartExt);
FUNCTION_BUILTIN(F_DrawSurfaceGeneral);
FUNCTION_BUILTIN(F_DrawSurfaceTiled);
FUNCTION_BUILTIN(F_DrawSurfaceTiledExt);
FUNCTION_BUILTIN(F_SurfaceSave);
FUNCTION_BUILTIN(F_SurfaceSavePart);
FUNCTION_BUILTIN(F_SurfaceGetpixel);
FUNCTION_BUILTIN(F_SurfaceGetpixelExt);
FUNCTION_BUILTIN(F_SurfaceCopy);
FUNCTION_BUILTIN(F_SurfaceCopyPart);
