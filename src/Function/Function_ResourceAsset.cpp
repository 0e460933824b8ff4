// Asset lookups by name over every resource kind.
#include "Code/Code_Constant.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Interface.h"
#include "Graphics/Graphics_Interface.h"
#include "Object/Object_ResourceFind.h"

namespace {

// The asset kinds scripts see (the asset_* constants).
enum AssetKind : int32_t {
    // Also the answer for a wrong argument count or an argument that is no string.
    kAssetUnknown = -1,
    kAssetObject = 0,
    kAssetSprite = 1,
    kAssetSound = 2,
    kAssetRoom = 3,
    kAssetBackground = 4,
    kAssetPath = 5,
    kAssetScript = 6,
    kAssetFont = 7,
    kAssetTimeline = 8,
};

struct AssetLookup {
    // Has to answer a negative number for an unknown name, since both builtins take 0 and above as
    // found.
    int32_t (*find)(const char* name);
    AssetKind kind;
};

// The lookups in their order; the first that knows the name decides.
constexpr AssetLookup kLookups[] = {
    {Object_Find, kAssetObject},         {Sprite_Find, kAssetSprite}, {Sound_Find, kAssetSound},
    {Audio_FindByName, kAssetSound},     {Background_Find, kAssetBackground}, {Path_Find, kAssetPath},
    {Font_Find, kAssetFont},             {TimeLine_Find, kAssetTimeline},     {Script_Find, kAssetScript},
    {Room_Find, kAssetRoom},
};

// The one string argument, or nullptr.
const char* AssetNameArg(int32_t argc, const ScriptValue* args)
{
    // An empty string still counts as a name and goes through the lookups.
    return argc == 1 && args[0].Kind() == VALUE_STRING ? Resource_Text(args, 0) : nullptr;
}

}  // namespace

FUNCTION_BUILTIN(F_AssetGetIndex)
{
    // Set first, so that every early return and a name found nowhere leave -1.
    Function_SetReal(result, -1);
    const char* name = AssetNameArg(argc, args);
    if (name == nullptr)
        return;
    // A name shared by an object and a sprite gives the object's index, because the object lookup
    // comes first.
    for (const AssetLookup& lookup : kLookups) {
        const int32_t index = lookup.find(name);
        if (index >= 0) {
            Function_SetReal(result, index);
            return;
        }
    }
    if (const ScriptValue* constant = Code_Constant_Find(name)) {
        // The result already holds -1, so it is released before the constant's value, of whatever
        // kind, is copied in.
        ScriptValue::Free(result);
        ScriptValue::Copy(result, constant);
    }
}

FUNCTION_BUILTIN(F_AssetGetType)
{
    Function_SetReal(result, kAssetUnknown);
    const char* name = AssetNameArg(argc, args);
    if (name == nullptr)
        return;
    for (const AssetLookup& lookup : kLookups) {
        if (lookup.find(name) >= 0) {
            // Both sound lookups carry the same kind, so a script sees 2 whichever of them knew
            // the name.
            Function_SetReal(result, lookup.kind);
            return;
        }
    }
}
