// Sprite builtins of the "Resource..": queries, settings, sprites made from files, the screen and
// surfaces, copies, merges and deletion. Getters answer -1 and setters do nothing for an index that
// names no sprite.
#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Function/Function_ResourceImage.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Table.h"

#include <string>

namespace {

// Implements the sprite builtins on top of the sprite table: an index argument is turned into a
// CSprite by SpriteArg, checked, and then read or changed. Setters that move the origin or the box
// also call InvalidateBoxes, because instances keep boxes computed from the sprite's old values.
// Images grabbed from the screen or a surface pass through a ResourceImage before a sprite is
// built from them or a frame is added. Operations that need bitmap data test the kind first and
// report a non-fatal error before anything is changed.
CSprite* SpriteArg(const ScriptValue* args, int32_t i = 0)
{
    return Sprite_Get(Resource_Int(args, i));
}

// Marks the bounding boxes of the current room's instances (active and deactivated) that use the
// sprite as out of date; they are recomputed at their next use.
void InvalidateBoxes(int32_t index)
{
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return;
    // A deactivated instance may be activated again later and would then come back with its old
    // box, so both lists are walked. A missing room has no instances to mark and ends the function
    // above.
    for (const InstanceList* list : {&room->active, &room->deactivated}) {
        for (CGameInstance* instance = list->first; instance != nullptr; instance = instance->next) {
            // Only the sprite index is compared here, so an instance that merely uses this sprite
            // in some other role is not marked.
            if (instance->i_spriteindex == index)
                instance->MarkBoxDirty();
        }
    }
}

// False for skeleton sprites as well as vector ones, so one test keeps both away from code that
// works on bitmap frames.
bool IsBitmap(const CSprite& sprite)
{
    return sprite.kind == CSprite::kKindBitmap;
}

// The kind refusals of sprite_assign and sprite_merge, which differ only in the builtin's name.
bool CheckBothBitmaps(const char* builtin, const CSprite& destination, const CSprite& source)
{
    // The first match decides the text, and vector is tested on both sides before skeleton. A
    // skeleton destination with a vector source therefore gets the message about the vector
    // source, not the one about the skeleton destination.
    const char* message = nullptr;
    if (destination.kind == CSprite::kKindVector)
        message = "not supported for vector sprites - destination sprite is a vector sprite";
    else if (source.kind == CSprite::kKindVector)
        message = "not supported for vector sprites - source sprite is a vector sprite";
    else if (destination.kind == CSprite::kKindSkeleton)
        message = "not supported for skeleton based sprites - destination sprite is a skeleton sprite";
    else if (source.kind == CSprite::kKindSkeleton)
        message = "not supported for skeleton based sprites - source sprite is a skeleton sprite";
    if (message == nullptr)
        return true;
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // from c_str() is valid during the call but must not be kept.
    Error_ShowAction((std::string(builtin) + ": " + message).c_str(), false);
    return false;
}

}  // namespace

FUNCTION_BUILTIN(F_SpriteExists)
{
    Function_SetReal(result, Sprite_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SpriteName)
{
    Resource_SetName(result, Sprite_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_SpriteGetNumber)
{
    // The pattern of the getters below: the lambda only picks the field, and a null sprite is
    // passed on for Resource_SetField to answer, so the lambda itself never sees a missing sprite.
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.frameCount; });
}
FUNCTION_BUILTIN(F_SpriteGetWidth)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.width; });
}
FUNCTION_BUILTIN(F_SpriteGetHeight)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.height; });
}
FUNCTION_BUILTIN(F_SpriteGetTransparent)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.transparent; });
}
FUNCTION_BUILTIN(F_SpriteGetSmooth)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.smooth; });
}
FUNCTION_BUILTIN(F_SpriteGetPreload)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.preload; });
}
FUNCTION_BUILTIN(F_SpriteGetXoffset)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.xOrigin; });
}
FUNCTION_BUILTIN(F_SpriteGetYoffset)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.yOrigin; });
}
FUNCTION_BUILTIN(F_SpriteGetBboxMode)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.bboxMode; });
}
FUNCTION_BUILTIN(F_SpriteGetBboxLeft)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.bboxLeft; });
}
FUNCTION_BUILTIN(F_SpriteGetBboxRight)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.bboxRight; });
}
FUNCTION_BUILTIN(F_SpriteGetBboxTop)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.bboxTop; });
}
FUNCTION_BUILTIN(F_SpriteGetBboxBottom)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.bboxBottom; });
}
FUNCTION_BUILTIN(F_SpriteGetPrecise)
{
    Resource_SetField(result, SpriteArg(args), [](const CSprite& s) { return s.precise; });
}

// Texture caches and page entries are managed by the drawing layer here: these change nothing.
FUNCTION_BUILTIN(F_SpriteSetCacheSize) {}
FUNCTION_BUILTIN(F_SpriteSetCacheSizeExt) {}
FUNCTION_BUILTIN(F_FontSetCacheSize) {}
FUNCTION_BUILTIN(F_SpriteGetTpe) {}

FUNCTION_BUILTIN(F_SpriteCollisionMask)
{
    // Both refusals come before the first write, so a refused call leaves the sprite as it was.
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        Error_ShowAction("sprite_collision_mask: sprite does not exist", false);
        return;
    }
    if (!IsBitmap(*sprite)) {
        Error_ShowAction("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Written straight to the field rather than through SetPrecise, and before the mask is made
    // from the remaining arguments.
    sprite->precise = 1;
    const IntRect box{Resource_Int(args, 3), Resource_Int(args, 4), Resource_Int(args, 5), Resource_Int(args, 6)};
    // The last argument becomes unsigned, so a negative value wraps to a very large one: -1
    // arrives as 4294967295.
    sprite->SetCollisionMask(Resource_FlagAbove(args, 1), Resource_Int(args, 2), box, Resource_Int(args, 7),
                             static_cast<uint32_t>(Resource_Int(args, 8)));
}

FUNCTION_BUILTIN(F_SpriteSetOffset)
{
    if (CSprite* sprite = SpriteArg(args)) {
        sprite->xOrigin = Resource_Int(args, 1);
        sprite->yOrigin = Resource_Int(args, 2);
        // The radius has to follow both origin writes, otherwise it would still describe the old
        // origin.
        sprite->ComputeBoundingRadius();
        // Instance boxes are placed relative to the origin, so moving it puts the stored boxes out
        // of date even though the sprite's own box is unchanged.
        InvalidateBoxes(Resource_Int(args, 0));
    }
}
FUNCTION_BUILTIN(F_SpriteSetBboxMode)
{
    if (CSprite* sprite = SpriteArg(args)) {
        sprite->SetBboxMode(Resource_Int(args, 1));
        // Changing the mode can change the sprite's box, so the instances are marked after the
        // sprite has been updated.
        InvalidateBoxes(Resource_Int(args, 0));
    }
}
FUNCTION_BUILTIN(F_SpriteSetBbox)
{
    if (CSprite* sprite = SpriteArg(args)) {
        sprite->SetBbox(Resource_Int(args, 1), Resource_Int(args, 2), Resource_Int(args, 3), Resource_Int(args, 4));
        // Without this the instances would go on colliding with the box they computed before the
        // change.
        InvalidateBoxes(Resource_Int(args, 0));
    }
}
FUNCTION_BUILTIN(F_SpriteSetPrecise)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    const bool precise = Resource_Flag(args, 1);
    // Only switching precise collision on can be refused: a vector sprite without masks has
    // nothing to test against. Switching it off is accepted for any kind, and a refused call keeps
    // the old setting and leaves the instance boxes alone.
    if (precise && sprite->kind == CSprite::kKindVector && !sprite->HasMasks()) {
        Error_ShowAction(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated",
            false);
        return;
    }
    sprite->SetPrecise(precise);
    InvalidateBoxes(Resource_Int(args, 0));
}
FUNCTION_BUILTIN(F_SpriteSetAlphaFromSprite)
{
    CSprite* sprite = SpriteArg(args);
    const CSprite* source = SpriteArg(args, 1);
    // A missing sprite on either side ends the call without a report; only a wrong kind is
    // reported, and the sprite to change is checked before the source.
    if (sprite == nullptr || source == nullptr)
        return;
    if (!IsBitmap(*sprite)) {
        Error_ShowAction("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                         "vector sprite",
                         false);
        return;
    }
    if (!IsBitmap(*source)) {
        Error_ShowAction("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                         "transparency from is a vector sprite",
                         false);
        return;
    }
    sprite->SetAlphaFromSprite(*source);
}

// sprite_add(fname, imgnumb, removeback, smooth, xorig, yorig) or the 8-argument form (fname,
// imgnumb, precise, transparent, smooth, preload, xorig, yorig).
FUNCTION_BUILTIN(F_SpriteAdd)
{
    // The argument count alone selects the form, so any other count is refused before an argument
    // is read.
    if (argc != 6 && argc != 8) {
        Error_ShowAction("sprite_add: illegal argument count", false);
        Function_SetReal(result, -1);
        return;
    }
    const char* name = Resource_Text(args, 0);
    const int32_t frames = Resource_Int(args, 1);
    int32_t index = -1;
    // The 6-argument form has no precise or preload argument and passes false for both. In that
    // form argument 2 is the transparency flag; in the long form argument 2 is precise and
    // transparency moves to argument 3.
    if (argc == 6)
        index = Sprite_Add(name, frames, false, Resource_Flag(args, 2), Resource_FlagAbove(args, 3), false,
                           Resource_Int(args, 4), Resource_Int(args, 5));
    else
        index = Sprite_Add(name, frames, Resource_Flag(args, 2), Resource_Flag(args, 3), Resource_FlagAbove(args, 4),
                           Resource_FlagAbove(args, 5), Resource_Int(args, 6), Resource_Int(args, 7));
    // The value of Sprite_Add is answered unchanged, without a report here if it failed.
    Function_SetReal(result, index);
}

// sprite_replace(n, fname, imgnumb, removeback, smooth, xorig, yorig) or the 9-argument form.
FUNCTION_BUILTIN(F_SpriteReplace)
{
    // The count is tested first so that args[0] is read only when it is there. Existence comes
    // before the form check, so a call with both a bad index and a wrong count reports the missing
    // sprite.
    if (argc < 1 || !Sprite_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to replace non-existing sprite.", false);
        return;
    }
    if (argc != 7 && argc != 9) {
        Error_ShowAction("sprite_replace: illegal argument count", false);
        return;
    }
    for (int32_t i = 0; i < argc; ++i) {
        // Argument 1 must be a string and the others must be numbers. A number in position 1 fails
        // the first half (true != false), a string in position 2 fails it too (false != true), and
        // an array in position 2 passes the first half but is caught by the number test.
        if ((i == 1) != (args[i].Kind() == VALUE_STRING) || (i != 1 && !Function_IsNumber(&args[i]))) {
            Error_ShowAction("sprite_replace: illegal argument type", false);
            return;
        }
    }
    const int32_t index = Resource_Int(args, 0);
    const char* name = Resource_Text(args, 1);
    bool done = false;
    // Unlike the short form of sprite_add, the short form here passes true for precise and
    // preload.
    if (argc == 7)
        done = Sprite_Replace(index, name, Resource_Int(args, 2), true, Resource_FlagAbove(args, 3),
                              Resource_FlagAbove(args, 4), true, Resource_Int(args, 5), Resource_Int(args, 6));
    else
        done = Sprite_Replace(index, name, Resource_Int(args, 2), Resource_Flag(args, 3), Resource_Flag(args, 4),
                              Resource_FlagAbove(args, 5), Resource_FlagAbove(args, 6), Resource_Int(args, 7),
                              Resource_Int(args, 8));
    Function_SetReal(result, done ? 1 : 0);
}

// sprite_create_from_screen(x, y, w, h, removeback, smooth, xorig, yorig) or the 10-argument form
// (x, y, w, h, precise, transparent, smooth, preload, xorig, yorig).
FUNCTION_BUILTIN(F_SpriteCreateFromScreen)
{
    // The sprite is added before the arguments are looked at, so each call takes a new index,
    // whatever happens afterwards.
    const int32_t index = Sprite_AddEmpty();
    // Answered this early, the result names the new sprite even when the count is wrong or the
    // grab gives no image; the script then holds an empty sprite.
    Function_SetReal(result, index);
    if (argc != 8 && argc != 10)
        return;
    ResourceImage image = ResourceImage_GrabScreen(Resource_Int(args, 0), Resource_Int(args, 1), Resource_Int(args, 2),
                                                   Resource_Int(args, 3));
    if (!image)
        return;
    // The pointer is used without a null test, so nothing between Sprite_AddEmpty and this line
    // may delete the sprite.
    CSprite* sprite = Sprite_Get(index);
    // The short form passes true for precise and preload, and its last argument is the opposite of
    // removeback: with removeback 1 the transparency flag is true and the last one false. The long
    // form takes the flags from the script and passes false last.
    if (argc == 8)
        sprite->CreateFromBitmap(image.get(), true, Resource_FlagAbove(args, 4), Resource_FlagAbove(args, 5), true,
                                 Resource_Int(args, 6), Resource_Int(args, 7), !Resource_FlagAbove(args, 4));
    else
        sprite->CreateFromBitmap(image.get(), Resource_FlagAbove(args, 4), Resource_FlagAbove(args, 5),
                                 Resource_FlagAbove(args, 6), Resource_FlagAbove(args, 7), Resource_Int(args, 8),
                                 Resource_Int(args, 9), false);
}

// sprite_create_from_surface(surface, x, y, w, h, removeback, smooth, xorig, yorig) or the
// 11-argument form (surface, x, y, w, h, precise, transparent, smooth, preload, xorig, yorig).
FUNCTION_BUILTIN(F_SpriteCreateFromSurface)
{
    // Same order as the screen version: the index exists and is answered first, and the later
    // checks can only leave the sprite empty.
    const int32_t index = Sprite_AddEmpty();
    Function_SetReal(result, index);
    if (argc != 9 && argc != 11)
        return;
    ResourceImage image = ResourceImage_GrabSurface(Resource_Int(args, 0), Resource_Int(args, 1),
                                                    Resource_Int(args, 2), Resource_Int(args, 3), Resource_Int(args, 4));
    if (!image)
        return;
    CSprite* sprite = Sprite_Get(index);
    // The differences from the screen version are deliberate inputs to CreateFromBitmap: the short
    // form passes false for preload, and the long form ends with true instead of false. Keep them
    // apart if the two functions are ever joined.
    if (argc == 9)
        sprite->CreateFromBitmap(image.get(), true, Resource_FlagAbove(args, 5), Resource_FlagAbove(args, 6), false,
                                 Resource_Int(args, 7), Resource_Int(args, 8), !Resource_FlagAbove(args, 5));
    else
        sprite->CreateFromBitmap(image.get(), Resource_FlagAbove(args, 5), Resource_FlagAbove(args, 6),
                                 Resource_FlagAbove(args, 7), Resource_FlagAbove(args, 8), Resource_Int(args, 9),
                                 Resource_Int(args, 10), true);
}

// sprite_add_from_screen(n, x, y, w, h, removeback, smooth).
FUNCTION_BUILTIN(F_SpriteAddFromScreen)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        Error_ShowAction("Trying to add to non-existing sprite.", false);
        return;
    }
    // Checked before the grab, so no image is made for a sprite that cannot take another bitmap
    // frame.
    if (!IsBitmap(*sprite)) {
        Error_ShowAction("sprite_add_from_screen: not supported with vector sprites", false);
        return;
    }
    ResourceImage image = ResourceImage_GrabScreen(Resource_Int(args, 1), Resource_Int(args, 2), Resource_Int(args, 3),
                                                   Resource_Int(args, 4));
    // An empty image means the grab gave nothing; the sprite then keeps its frames and no error is
    // shown. No result is written on any path.
    if (image)
        sprite->AddFromBitmap(image.get(), Resource_FlagAbove(args, 5), Resource_FlagAbove(args, 6),
                              !Resource_FlagAbove(args, 5));
}

// sprite_add_from_surface(n, surface, x, y, w, h, removeback, smooth).
FUNCTION_BUILTIN(F_SpriteAddFromSurface)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        Error_ShowAction("Trying to add to non-existing sprite.", false);
        return;
    }
    if (!IsBitmap(*sprite)) {
        Error_ShowAction("sprite_add_from_surface: not supported with vector sprites", false);
        return;
    }
    // Argument 1 is the surface, which shifts the rectangle and the two flags one place further
    // than in the screen version.
    ResourceImage image = ResourceImage_GrabSurface(Resource_Int(args, 1), Resource_Int(args, 2),
                                                    Resource_Int(args, 3), Resource_Int(args, 4), Resource_Int(args, 5));
    if (image)
        sprite->AddFromBitmap(image.get(), Resource_FlagAbove(args, 6), Resource_FlagAbove(args, 7),
                              !Resource_FlagAbove(args, 6));
}

FUNCTION_BUILTIN(F_SpriteAddSprite)
{
    // Nothing is read from the arguments; the shared helper gives the answer.
    Resource_Unsupported(result);
}
FUNCTION_BUILTIN(F_SpriteReplaceSprite)
{
    Resource_Unsupported(result);
}

FUNCTION_BUILTIN(F_SpriteDelete)
{
    // Sprite_Delete reports a missing sprite by returning false, so no separate existence test is
    // made and the result stays untouched in that case.
    if (!Sprite_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing sprite.", false);
        return;
    }
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SpriteDuplicate)
{
    // The pointer serves the checks only; the copy itself is made by index.
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        Error_ShowAction("Trying to duplicate non-existing sprite.", false);
        return;
    }
    if (sprite->kind == CSprite::kKindVector) {
        Error_ShowAction("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (sprite->kind == CSprite::kKindSkeleton) {
        Error_ShowAction("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    // Answers what Sprite_Duplicate returns, while the refusals above leave the result as it was.
    Function_SetReal(result, Sprite_Duplicate(Resource_Int(args, 0)));
}

FUNCTION_BUILTIN(F_SpriteAssign)
{
    const CSprite* destination = SpriteArg(args);
    const CSprite* source = SpriteArg(args, 1);
    // With both sprites missing only the destination is reported. The null tests must precede
    // CheckBothBitmaps, which takes references and reads both kinds.
    if (destination == nullptr) {
        Error_ShowAction("Cannot assign to non-existing sprite", false);
        return;
    }
    if (source == nullptr) {
        Error_ShowAction("Cannot assign from non-existing sprite", false);
        return;
    }
    if (!CheckBothBitmaps("sprite_assign", *destination, *source))
        return;
    // The table works by index here, so the two pointers are not used past the checks.
    if (!Sprite_Assign(Resource_Int(args, 0), Resource_Int(args, 1)))
        Error_ShowAction("Error assigning a sprite.", false);
}

FUNCTION_BUILTIN(F_SpriteMerge)
{
    CSprite* destination = SpriteArg(args);
    const CSprite* source = SpriteArg(args, 1);
    if (destination == nullptr) {
        Error_ShowAction("Trying to merge to non-existing sprite.", false);
        return;
    }
    if (source == nullptr) {
        Error_ShowAction("Trying to merge from non-existing sprite.", false);
        return;
    }
    if (!CheckBothBitmaps("sprite_merge", *destination, *source))
        return;
    // The merge changes the destination in place; the source is passed as const and is only read.
    destination->Merge(*source);
}

// The checks both saves make; the sprite to save, or nullptr after the report.
static const CSprite* SpriteToSave(const ScriptValue* args, const char* name, const char* builtin)
{
    // The checks run in a fixed order and the first failure is the one reported: missing sprite,
    // empty file name, wrong kind. The name must not be a null pointer, because its first
    // character is read directly.
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        Error_ShowAction("Trying to save non-existing sprite bitmap.", false);
        return nullptr;
    }
    if (name[0] == '\0') {
        Error_ShowAction("Trying to save sprite bitmap to empty image file name.", false);
        return nullptr;
    }
    if (!IsBitmap(*sprite)) {
        Error_ShowAction((std::string(builtin) + ": not supported for vector sprites").c_str(), false);
        return nullptr;
    }
    return sprite;
}

// sprite_save(n, subimg, fname): one run-time frame at its own size.
FUNCTION_BUILTIN(F_SpriteSave)
{
    const char* name = Resource_Text(args, 2);
    const CSprite* sprite = SpriteToSave(args, name, "sprite_save");
    if (sprite == nullptr)
        return;
    // A failed save is written to the console only, so the script gets neither an error nor a
    // result to test.
    if (!ResourceImage_SaveFrame(*sprite, Resource_Int(args, 1), name))
        DebugConsole.Output("sprite_save() failed - no bitmap data available\n");
}

// sprite_save_strip(n, fname): every run-time frame side by side.
FUNCTION_BUILTIN(F_SpriteSaveStrip)
{
    // The file name is argument 1 here and argument 2 in sprite_save, which is why it is read by
    // the caller and handed to SpriteToSave.
    const char* name = Resource_Text(args, 1);
    const CSprite* sprite = SpriteToSave(args, name, "sprite_save_strip");
    if (sprite == nullptr)
        return;
    if (!ResourceImage_SaveStrip(*sprite, name))
        DebugConsole.Output("sprite_save() failed - no bitmap data available\n");
}
