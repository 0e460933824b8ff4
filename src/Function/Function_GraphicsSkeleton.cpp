// Skeleton sprite builtins: the calling instance's animations, mixes, skin, attachments and bones,
// its collision outlines, and drawing any skeleton sprite in a given pose. Setters answer -1 and
// getters "" when the instance's sprite is not a skeleton sprite.
#include <string>

#include "Code/Code_Error.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Interface.h"
#include "Object/Instance_Main.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"

namespace {

// Reports "<builtin>: <what>" (not fatal).
void SkeletonFail(const char* what)
{
    Error_ShowAction((std::string(Function_Name()) + ": " + what).c_str(), false);
}

// The count check with the builtin's own message; false after the report.
bool SkeletonCount(int32_t argc, int32_t expected)
{
    if (argc == expected)
        return true;
    SkeletonFail("Illegal argument count");
    return false;
}

// Whether argument i is a string; reports the type error otherwise.
bool SkeletonStringArg(const ScriptValue* args, int32_t i)
{
    if (args[i].Kind() == VALUE_STRING)
        return true;
    SkeletonFail("Illegal argument type");
    return false;
}

// The text of argument i; "" for one that is not a string.
std::string SkeletonName(const ScriptValue* args, int32_t i)
{
    const char* text = Function_TextOf(&args[i]);
    return text != nullptr ? std::string(text) : std::string();
}

// The calling instance's skeleton state, nullptr when its sprite is not a skeleton sprite.
CSkeletonInstance* SkeletonOf(CGameInstance* self)
{
    return self != nullptr ? self->GetSkeleton() : nullptr;
}

// The start of a setter: the result preset to -1, the count checked and, when `named`, argument 0
// checked to be a string. The calling instance's state, nullptr after a report or without one.
CSkeletonInstance* SkeletonSetter(ScriptValue* result, CGameInstance* self, int32_t argc, const ScriptValue* args,
                                  int32_t expected, bool named)
{
    Function_SetReal(result, -1);
    if (!SkeletonCount(argc, expected) || (named && !SkeletonStringArg(args, 0)))
        return nullptr;
    return SkeletonOf(self);
}

// A fresh string result of its own, "" when there is no name.
void SkeletonText(ScriptValue* result, const std::string& name)
{
    *result = ScriptValue::String(name.c_str());
}

// The skeleton sprite a rounded index names; nullptr for any other sprite or none.
const CSkeletonSprite* SkeletonSpriteArg(const ScriptValue* args, int32_t i)
{
    const CSprite* sprite = Sprite_Get(Graphic_Int(args, i));
    if (sprite == nullptr || sprite->kind != CSprite::kKindSkeleton || sprite->skeleton == nullptr)
        return nullptr;
    return sprite->skeleton;
}

// Bone values and the map they go to or come from.
const char* const kBoneKeys[5] = {"x", "y", "angle", "xscale", "yscale"};
const char* const kBoneWorldKeys[5] = {"worldX", "worldY", "worldAngle", "worldScaleX", "worldScaleY"};

void SkeletonMapStore(CDS_Map* map, const char* key, const ScriptValue& value)
{
    ScriptValue name = ScriptValue::String(key);
    map->Set(&name, &value);
    ScriptValue::Free(&name);
}

void SkeletonBoneToMap(const SkeletonBoneValues& values, bool world, CDS_Map* map)
{
    const float local[5] = {values.x, values.y, values.angle, values.xscale, values.yscale};
    const float global[5] = {values.worldX, values.worldY, values.worldAngle, values.worldScaleX, values.worldScaleY};
    for (int i = 0; i < 5; ++i)
        SkeletonMapStore(map, kBoneKeys[i], ScriptValue::Real(local[i]));
    if (world)
        for (int i = 0; i < 5; ++i)
            SkeletonMapStore(map, kBoneWorldKeys[i], ScriptValue::Real(global[i]));
    ScriptValue parent = ScriptValue::String(values.parent.c_str());
    SkeletonMapStore(map, "parent", parent);
    ScriptValue::Free(&parent);
}

// The numbers the map holds under the bone keys; a key absent or not a number is not given.
void SkeletonBoneFromMap(const CDS_Map* map, SkeletonBoneValues& values, bool given[5])
{
    float* fields[5] = {&values.x, &values.y, &values.angle, &values.xscale, &values.yscale};
    for (int i = 0; i < 5; ++i) {
        ScriptValue key = ScriptValue::String(kBoneKeys[i]);
        const CDS_MapEntry* entry = map->Find(&key);
        ScriptValue::Free(&key);
        given[i] = entry != nullptr && Function_IsNumber(&entry->value);
        if (given[i])
            *fields[i] = static_cast<float>(Arg_GetReal(&entry->value, 0));
    }
}

enum class BoneAccess { GetData, SetData, GetState, SetState };

// The four bone builtins: 1 when the bone and the map exist, else 0; -1 without a skeleton.
void SkeletonBoneBuiltin(ScriptValue* result, CGameInstance* self, int32_t argc, const ScriptValue* args, BoneAccess access)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 2, false);
    if (state == nullptr)
        return;
    const std::string bone = SkeletonName(args, 0);
    CDS_Map* map = Ds_MapGet(Graphic_Int(args, 1));
    bool found = false;
    if (map != nullptr) {
        SkeletonBoneValues values;
        bool given[5] = {};
        switch (access) {
        case BoneAccess::GetData:
            found = state->GetBoneData(bone, values);
            break;
        case BoneAccess::GetState:
            found = state->GetBoneState(bone, values);
            break;
        case BoneAccess::SetData:
            SkeletonBoneFromMap(map, values, given);
            found = state->SetBoneData(bone, values, given);
            break;
        case BoneAccess::SetState:
            SkeletonBoneFromMap(map, values, given);
            found = state->SetBoneState(bone, values, given);
            break;
        }
        if (found && (access == BoneAccess::GetData || access == BoneAccess::GetState))
            SkeletonBoneToMap(values, access == BoneAccess::GetState, map);
    }
    Function_SetFlag(result, found);
}

}  // namespace

FUNCTION_BUILTIN(F_SkeletonAnimationSet)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 1, true);
    if (state == nullptr)
        return;
    state->SetAnimation(SkeletonName(args, 0));
    self->i_imageindex = 0;
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAnimationGet)
{
    CSkeletonInstance* state = SkeletonOf(self);
    // With no argument track 0; a track outside 0 to 15 has no animation.
    const int32_t track = argc >= 1 ? Graphic_Int(args, 0) : 0;
    SkeletonText(result, state != nullptr ? state->GetAnimation(track) : std::string());
}

FUNCTION_BUILTIN(F_SkeletonAnimationMix)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 3, false);
    if (state == nullptr)
        return;
    state->SetMix(SkeletonName(args, 0), SkeletonName(args, 1), Graphic_Float(args, 2));
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAnimationSetExt)
{
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 2))
        return;
    if (args[0].Kind() != VALUE_STRING || !Function_IsNumber(&args[1])) {
        SkeletonFail("Illegal argument type");
        return;
    }
    CSkeletonInstance* state = SkeletonOf(self);
    const int32_t track = Graphic_Int(args, 1);
    // Tracks outside 0 to 15 are refused.
    if (state == nullptr || track < 0 || track >= kSkeletonTracks)
        return;
    state->SetAnimationExt(SkeletonName(args, 0), track);
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonSkinSet)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 1, true);
    if (state == nullptr)
        return;
    state->SetSkin(SkeletonName(args, 0));
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonSkinGet)
{
    if (argc > 2) {
        Function_SetReal(result, -1);
        SkeletonFail("Illegal argument count");
        return;
    }
    CSkeletonInstance* state = SkeletonOf(self);
    SkeletonText(result, state != nullptr ? state->GetSkin() : std::string());
}

FUNCTION_BUILTIN(F_SkeletonAttachmentSet)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 2, true);
    if (state == nullptr)
        return;
    std::string name;
    if (Function_IsNumber(&args[1])) {
        // A sprite index names the attachment after the sprite; no sprite, no attachment.
        const CSprite* sprite = Sprite_Get(Graphic_Int(args, 1));
        if (sprite != nullptr && sprite->name != nullptr)
            name = sprite->name;
    } else {
        name = SkeletonName(args, 1);
    }
    state->SetAttachment(SkeletonName(args, 0), name);
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAttachmentGet)
{
    if (argc < 1 || argc > 2) {
        Function_SetReal(result, -1);
        SkeletonFail("Illegal argument count");
        return;
    }
    CSkeletonInstance* state = SkeletonOf(self);
    SkeletonText(result, state != nullptr ? state->GetAttachment(SkeletonName(args, 0)) : std::string());
}

FUNCTION_BUILTIN(F_SkeletonAttachmentCreate)
{
    CSkeletonInstance* state = SkeletonSetter(result, self, argc, args, 8, false);
    if (state == nullptr)
        return;
    // Only a frame the sprite has (0 to its frame count - 1) makes an attachment.
    const CSprite* sprite = Sprite_Get(Graphic_Int(args, 1));
    SkeletonRegionSource source;
    if (sprite != nullptr && sprite->GetSkeletonRegion(Graphic_Int(args, 2), &source))
        state->CreateAttachment(SkeletonName(args, 0), source, Graphic_Float(args, 3), Graphic_Float(args, 4),
                                Graphic_Float(args, 5), Graphic_Float(args, 6), Graphic_Float(args, 7));
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonCollisionDrawSet)
{
    Function_SetReal(result, -1);
    if (!SkeletonCount(argc, 1))
        return;
    if (!Function_IsNumber(&args[0])) {
        SkeletonFail("Illegal argument type");
        return;
    }
    CSkeletonInstance* state = SkeletonOf(self);
    if (state == nullptr)
        return;
    state->drawCollision = Graphic_FlagAbove(args, 0);
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonBoneDataGet)
{
    SkeletonBoneBuiltin(result, self, argc, args, BoneAccess::GetData);
}

FUNCTION_BUILTIN(F_SkeletonBoneDataSet)
{
    SkeletonBoneBuiltin(result, self, argc, args, BoneAccess::SetData);
}

FUNCTION_BUILTIN(F_SkeletonBoneStateGet)
{
    SkeletonBoneBuiltin(result, self, argc, args, BoneAccess::GetState);
}

FUNCTION_BUILTIN(F_SkeletonBoneStateSet)
{
    SkeletonBoneBuiltin(result, self, argc, args, BoneAccess::SetState);
}

FUNCTION_BUILTIN(F_DrawSkeleton)
{
    Function_SetReal(result, -1);
    if (!SkeletonCount(argc, 11))
        return;
    if (const CSkeletonSprite* sprite = SkeletonSpriteArg(args, 0))
        sprite->DrawAnimation(SkeletonName(args, 1), SkeletonName(args, 2), Graphic_Int(args, 3),
                              Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                              Graphic_Float(args, 7), Graphic_Float(args, 8),
                              static_cast<uint32_t>(Function_TruncInt32(Function_Real(args, 9))),
                              Graphic_Float(args, 10));
}

FUNCTION_BUILTIN(F_DrawSkeletonCollision)
{
    Function_SetReal(result, -1);
    if (!SkeletonCount(argc, 9))
        return;
    if (const CSkeletonSprite* sprite = SkeletonSpriteArg(args, 0))
        sprite->DrawCollision(SkeletonName(args, 1), Graphic_Int(args, 2), Graphic_Float(args, 3),
                              Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                              Graphic_Float(args, 7), Graphic_Colour(args, 8));
}
