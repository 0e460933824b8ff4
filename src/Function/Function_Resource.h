// Handlers of the "Resource.." family, one source file per resource kind; registered in their fixed
// order by InitResourceFunctions (Function_ResourceRegister.cpp).
#pragma once

#include "Function/Function_Args.h"

// Sprites (Function_ResourceSprite.cpp).
FUNCTION_BUILTIN(F_SpriteName);
FUNCTION_BUILTIN(F_SpriteExists);
FUNCTION_BUILTIN(F_SpriteGetNumber);
FUNCTION_BUILTIN(F_SpriteGetWidth);
FUNCTION_BUILTIN(F_SpriteGetHeight);
FUNCTION_BUILTIN(F_SpriteGetTransparent);
FUNCTION_BUILTIN(F_SpriteGetSmooth);
FUNCTION_BUILTIN(F_SpriteGetPreload);
FUNCTION_BUILTIN(F_SpriteGetXoffset);
FUNCTION_BUILTIN(F_SpriteGetYoffset);
FUNCTION_BUILTIN(F_SpriteGetBboxMode);
FUNCTION_BUILTIN(F_SpriteGetBboxLeft);
FUNCTION_BUILTIN(F_SpriteGetBboxRight);
FUNCTION_BUILTIN(F_SpriteGetBboxTop);
FUNCTION_BUILTIN(F_SpriteGetBboxBottom);
FUNCTION_BUILTIN(F_SpriteGetPrecise);
FUNCTION_BUILTIN(F_SpriteCollisionMask);
FUNCTION_BUILTIN(F_SpriteSetCacheSize);
FUNCTION_BUILTIN(F_SpriteSetCacheSizeExt);
// Grouped with the sprite handlers, although its name speaks of fonts.
FUNCTION_BUILTIN(F_FontSetCacheSize);
FUNCTION_BUILTIN(F_SpriteGetTpe);
FUNCTION_BUILTIN(F_SpriteSetOffset);
FUNCTION_BUILTIN(F_SpriteSetBboxMode);
FUNCTION_BUILTIN(F_SpriteSetBbox);
FUNCTION_BUILTIN(F_SpriteSetPrecise);
FUNCTION_BUILTIN(F_SpriteSetAlphaFromSprite);
FUNCTION_BUILTIN(F_SpriteAdd);
FUNCTION_BUILTIN(F_SpriteCreateFromScreen);
FUNCTION_BUILTIN(F_SpriteAddFromScreen);
FUNCTION_BUILTIN(F_SpriteCreateFromSurface);
FUNCTION_BUILTIN(F_SpriteAddFromSurface);
FUNCTION_BUILTIN(F_SpriteReplace);
FUNCTION_BUILTIN(F_SpriteAddSprite);
FUNCTION_BUILTIN(F_SpriteReplaceSprite);
FUNCTION_BUILTIN(F_SpriteSaveStrip);
FUNCTION_BUILTIN(F_SpriteDelete);
FUNCTION_BUILTIN(F_SpriteDuplicate);
FUNCTION_BUILTIN(F_SpriteAssign);
FUNCTION_BUILTIN(F_SpriteMerge);
FUNCTION_BUILTIN(F_SpriteSave);

// Backgrounds (Function_ResourceBackground.cpp).
FUNCTION_BUILTIN(F_BackgroundName);
// Answers 1 or 0 and reports nothing, so a script can test an index before calling a builtin that
// shows an error for a missing background, such as the delete, duplicate or replace one.
FUNCTION_BUILTIN(F_BackgroundExists);
// Width and height are -1 for an index that names no background.
FUNCTION_BUILTIN(F_BackgroundGetWidth);
FUNCTION_BUILTIN(F_BackgroundGetHeight);
// This and the next two flag getters have three answers: 1 for set, 0 for clear and -1 for an
// index that names nothing.
FUNCTION_BUILTIN(F_BackgroundGetTransparent);
FUNCTION_BUILTIN(F_BackgroundGetSmooth);
FUNCTION_BUILTIN(F_BackgroundGetPreload);
// Changes the background of the first argument and only reads the one of the second. If either is
// missing nothing happens, and no error is shown.
FUNCTION_BUILTIN(F_BackgroundSetAlphaFromBackground);
// Takes three arguments, or four with a preload flag that counts as set when left out. The answer
// is the new index, or -1 after an error for a wrong count or for a side outside 1..8192.
FUNCTION_BUILTIN(F_BackgroundCreateColor);
// Answers 1 or 0 for the outcome of the replacement. A missing background or a wrong argument
// count shows an error instead and leaves the result as it was handed in.
FUNCTION_BUILTIN(F_BackgroundReplace);
// Has a six-argument and a seven-argument form, whose last arguments differ in meaning. The answer
// is the index of the appended background even when no image could be grabbed, so an index of 0 or
// more doesn't prove that there is a picture.
FUNCTION_BUILTIN(F_BackgroundCreateFromScreen);
// Takes the surface first, then the area and two flags. As with the screen form, the index is
// answered whether or not the grab gave an image.
FUNCTION_BUILTIN(F_BackgroundCreateFromSurface);
// Shares the size rule of the colour builtin: a refused size answers -1 and appends nothing.
FUNCTION_BUILTIN(F_BackgroundCreateGradient);
// Takes a file name and two flags. The flags count as set from 0.5 upward, while those of the
// colour, screen and surface builtins need more than 0.5.
FUNCTION_BUILTIN(F_BackgroundAdd);
// This and the next one are declared only so that their names have a handler: both answer -1 as
// unsupported.
FUNCTION_BUILTIN(F_BackgroundAddBackground);
FUNCTION_BUILTIN(F_BackgroundReplaceBackground);
// Answers 1 after a deletion; for a missing background it shows an error and leaves the result
// alone.
FUNCTION_BUILTIN(F_BackgroundDelete);
// Answers what the duplication returns, after checking that the source exists.
FUNCTION_BUILTIN(F_BackgroundDuplicate);
// Sets no result; a failed assignment shows itself only through the error text.
FUNCTION_BUILTIN(F_BackgroundAssign);
// Sets no result. A missing background or an empty file name shows an error, while a failed write
// gives only a console line.
FUNCTION_BUILTIN(F_BackgroundSave);

// Sounds (Function_ResourceSound.cpp).
FUNCTION_BUILTIN(F_SoundName);
FUNCTION_BUILTIN(F_SoundExists);
FUNCTION_BUILTIN(F_SoundGetKind);
FUNCTION_BUILTIN(F_SoundGetPreload);
FUNCTION_BUILTIN(F_SoundDiscard);
FUNCTION_BUILTIN(F_SoundRestore);
FUNCTION_BUILTIN(F_SoundAdd);
FUNCTION_BUILTIN(F_SoundReplace);
FUNCTION_BUILTIN(F_SoundDelete);

// Fonts (Function_ResourceFont.cpp).
FUNCTION_BUILTIN(F_FontName);
FUNCTION_BUILTIN(F_FontExists);
FUNCTION_BUILTIN(F_FontGetFontname);
FUNCTION_BUILTIN(F_FontGetSize);
FUNCTION_BUILTIN(F_FontGetBold);
FUNCTION_BUILTIN(F_FontGetItalic);
FUNCTION_BUILTIN(F_FontGetFirst);
FUNCTION_BUILTIN(F_FontGetLast);
FUNCTION_BUILTIN(F_FontAdd);
FUNCTION_BUILTIN(F_FontReplace);
FUNCTION_BUILTIN(F_FontAddSprite);
FUNCTION_BUILTIN(F_FontAddSpriteExt);
FUNCTION_BUILTIN(F_FontReplaceSprite);
FUNCTION_BUILTIN(F_FontReplaceSpriteExt);
FUNCTION_BUILTIN(F_FontDelete);

// Scripts (Function_ResourceScript.cpp).
FUNCTION_BUILTIN(F_ScriptName);
FUNCTION_BUILTIN(F_ScriptExists);
FUNCTION_BUILTIN(F_ScriptGetText);
FUNCTION_BUILTIN(F_ScriptExecute);

// Paths (Function_ResourcePath.cpp).
FUNCTION_BUILTIN(F_PathName);
FUNCTION_BUILTIN(F_PathExists);
FUNCTION_BUILTIN(F_PathGetLength);
FUNCTION_BUILTIN(F_PathGetKind);
FUNCTION_BUILTIN(F_PathGetClosed);
FUNCTION_BUILTIN(F_PathGetPrecision);
FUNCTION_BUILTIN(F_PathGetNumber);
FUNCTION_BUILTIN(F_PathGetPointX);
FUNCTION_BUILTIN(F_PathGetPointY);
FUNCTION_BUILTIN(F_PathGetPointSpeed);
FUNCTION_BUILTIN(F_PathGetX);
FUNCTION_BUILTIN(F_PathGetY);
FUNCTION_BUILTIN(F_PathGetSpeed);
FUNCTION_BUILTIN(F_PathSetKind);
FUNCTION_BUILTIN(F_PathSetClosed);
FUNCTION_BUILTIN(F_PathSetPrecision);
FUNCTION_BUILTIN(F_PathAdd);
FUNCTION_BUILTIN(F_PathDuplicate);
FUNCTION_BUILTIN(F_PathAssign);
FUNCTION_BUILTIN(F_PathAppend);
FUNCTION_BUILTIN(F_PathDelete);
FUNCTION_BUILTIN(F_PathAddPoint);
FUNCTION_BUILTIN(F_PathInsertPoint);
FUNCTION_BUILTIN(F_PathChangePoint);
FUNCTION_BUILTIN(F_PathDeletePoint);
FUNCTION_BUILTIN(F_PathClearPoints);
FUNCTION_BUILTIN(F_PathReverse);
FUNCTION_BUILTIN(F_PathMirror);
FUNCTION_BUILTIN(F_PathFlip);
FUNCTION_BUILTIN(F_PathRotate);
FUNCTION_BUILTIN(F_PathRescale);
FUNCTION_BUILTIN(F_PathShift);

// Timelines (Function_ResourceTimeline.cpp).
FUNCTION_BUILTIN(F_TimelineName);
FUNCTION_BUILTIN(F_TimelineExists);
FUNCTION_BUILTIN(F_TimelineAdd);
FUNCTION_BUILTIN(F_TimelineDelete);
FUNCTION_BUILTIN(F_TimelineMomentClear);
FUNCTION_BUILTIN(F_TimelineClear);
FUNCTION_BUILTIN(F_TimelineMomentAdd);
FUNCTION_BUILTIN(F_TimelineMomentAddScript);
FUNCTION_BUILTIN(F_TimelineSize);
FUNCTION_BUILTIN(F_TimelineMaxMoment);

// Objects (Function_ResourceObject.cpp).
FUNCTION_BUILTIN(F_ObjectName);
FUNCTION_BUILTIN(F_ObjectExists);
FUNCTION_BUILTIN(F_ObjectGetSprite);
FUNCTION_BUILTIN(F_ObjectGetSolid);
FUNCTION_BUILTIN(F_ObjectGetVisible);
FUNCTION_BUILTIN(F_ObjectGetDepth);
FUNCTION_BUILTIN(F_ObjectGetPersistent);
FUNCTION_BUILTIN(F_ObjectGetMask);
FUNCTION_BUILTIN(F_ObjectGetParent);
FUNCTION_BUILTIN(F_ObjectGetPhysics);
FUNCTION_BUILTIN(F_ObjectIsAncestor);
FUNCTION_BUILTIN(F_ObjectSetSprite);
FUNCTION_BUILTIN(F_ObjectSetSolid);
FUNCTION_BUILTIN(F_ObjectSetVisible);
FUNCTION_BUILTIN(F_ObjectSetDepth);
FUNCTION_BUILTIN(F_ObjectSetPersistent);
FUNCTION_BUILTIN(F_ObjectSetMask);
FUNCTION_BUILTIN(F_ObjectSetParent);
FUNCTION_BUILTIN(F_ObjectAdd);
FUNCTION_BUILTIN(F_ObjectDelete);
FUNCTION_BUILTIN(F_ObjectEventClear);
FUNCTION_BUILTIN(F_ObjectEventAdd);

// Rooms (Function_ResourceRoom.cpp).
FUNCTION_BUILTIN(F_RoomName);
FUNCTION_BUILTIN(F_RoomExists);
FUNCTION_BUILTIN(F_RoomSetWidth);
FUNCTION_BUILTIN(F_RoomSetHeight);
FUNCTION_BUILTIN(F_RoomSetCaption);
FUNCTION_BUILTIN(F_RoomSetPersistent);
FUNCTION_BUILTIN(F_RoomSetCode);
FUNCTION_BUILTIN(F_RoomSetBackgroundColor);
FUNCTION_BUILTIN(F_RoomSetBackground);
FUNCTION_BUILTIN(F_RoomSetView);
FUNCTION_BUILTIN(F_RoomSetViewEnabled);
FUNCTION_BUILTIN(F_RoomAdd);
FUNCTION_BUILTIN(F_RoomDuplicate);
FUNCTION_BUILTIN(F_RoomAssign);
FUNCTION_BUILTIN(F_RoomInstanceAdd);
FUNCTION_BUILTIN(F_RoomInstanceClear);
FUNCTION_BUILTIN(F_RoomTileAdd);
FUNCTION_BUILTIN(F_RoomTileAddExt);
FUNCTION_BUILTIN(F_RoomTileClear);

// Assets (Function_ResourceAsset.cpp).
FUNCTION_BUILTIN(F_AssetGetIndex);
// Answers a kind from 0 to 8, or -1. Unlike the index lookup it doesn't try the constants, so the
// name of a constant gives -1 here.
FUNCTION_BUILTIN(F_AssetGetType);
