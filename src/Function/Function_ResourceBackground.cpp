// Background builtins of the "Resource..": queries, backgrounds made from colours, gradients,
// files, the screen and surfaces, copies, saves and deletion.
#include "Background/Background_Table.h"
#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Function/Function_ResourceImage.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// Carries out the background builtins on top of the background table, which is addressed by the
// rounded index in an argument. The getters look an entry up and answer one field. The builtins
// that make a picture append an empty entry, answer its index and then fill it from a colour, a
// gradient or a grabbed image, while those for files, copies and deletion hand the index to a
// table function. Failures mostly go to Error_ShowAction, and several paths leave the result
// untouched.
CBackgroundImage* BackgroundArg(const ScriptValue* args, int32_t i = 0)
{
    return Background_Get(Resource_Int(args, i));
}

// Appends an empty background, answers it as the result and returns it.
CBackgroundImage* AddEmpty(ScriptValue* result)
{
    const int32_t index = Background_AddEmpty();
    // The index is answered before the entry is filled, so a caller that returns early still gives
    // it to the script.
    Function_SetReal(result, index);
    return Background_Get(index);
}

// Refuses sides outside 1..8192 with "Invalid background dimensions"; the result stays -1.
bool CheckSize(ScriptValue* result, const ScriptValue* args)
{
    // The sides are rounded before the test, halves to even: 8192.5 becomes 8192 and passes, while
    // 0.5 becomes 0 and is refused.
    if (ResourceImage_SizeAllowed(Resource_Int(args, 0), Resource_Int(args, 1)))
        return true;
    Error_ShowAction("Invalid background dimensions", false);
    Function_SetReal(result, -1);
    return false;
}

}  // namespace

FUNCTION_BUILTIN(F_BackgroundExists)
{
    Function_SetReal(result, Background_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_BackgroundName)
{
    Resource_SetName(result, Background_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_BackgroundGetWidth)
{
    // Resource_SetField calls the lambda only for a background that exists, so the getters need no
    // null test of their own.
    Resource_SetField(result, BackgroundArg(args), [](const CBackgroundImage& b) { return b.GetWidth(); });
}
FUNCTION_BUILTIN(F_BackgroundGetHeight)
{
    Resource_SetField(result, BackgroundArg(args), [](const CBackgroundImage& b) { return b.GetHeight(); });
}
FUNCTION_BUILTIN(F_BackgroundGetTransparent)
{
    Resource_SetField(result, BackgroundArg(args), [](const CBackgroundImage& b) { return b.GetTransparent() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_BackgroundGetSmooth)
{
    Resource_SetField(result, BackgroundArg(args), [](const CBackgroundImage& b) { return b.GetSmooth() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_BackgroundGetPreload)
{
    Resource_SetField(result, BackgroundArg(args), [](const CBackgroundImage& b) { return b.GetPreload() ? 1 : 0; });
}

FUNCTION_BUILTIN(F_BackgroundSetAlphaFromBackground)
{
    CBackgroundImage* background = BackgroundArg(args);
    const CBackgroundImage* source = BackgroundArg(args, 1);
    // Both have to exist, since the source is dereferenced for the call.
    if (background != nullptr && source != nullptr)
        background->SetAlphaFromBackground(*source);
}

// background_create_color(w, h, col [, preload]).
FUNCTION_BUILTIN(F_BackgroundCreateColor)
{
    // The count is tested first, because the code below reads arguments 0 to 2, and a fourth when
    // argc is 4.
    if (argc != 3 && argc != 4) {
        Error_ShowAction("background_create_color: illegal argument count", false);
        Function_SetReal(result, -1);
        return;
    }
    // Checked before AddEmpty, so a refused size leaves no empty entry in the table.
    if (!CheckSize(result, args))
        return;
    const bool preload = argc == 4 ? Resource_FlagAbove(args, 3) : true;
    // The colour is rounded as a signed number and then taken as unsigned bits: 255 stays 255, and
    // -1 becomes 0xFFFFFFFF.
    const uint32_t colour = static_cast<uint32_t>(Resource_Int(args, 2));
    AddEmpty(result)->CreateColour(Resource_Int(args, 0), Resource_Int(args, 1), colour, preload);
}

FUNCTION_BUILTIN(F_BackgroundCreateGradient)
{
    if (!CheckSize(result, args))
        return;
    // Arguments 2 and 3 are the two colours, and argument 4 is passed on as a rounded integer.
    AddEmpty(result)->CreateGradient(Resource_Int(args, 0), Resource_Int(args, 1),
                                     static_cast<uint32_t>(Resource_Int(args, 2)),
                                     static_cast<uint32_t>(Resource_Int(args, 3)), Resource_Int(args, 4), true);
}

// background_create_from_screen(x, y, w, h, removeback, smooth) or (x, y, w, h, transparent,
// smooth, preload).
FUNCTION_BUILTIN(F_BackgroundCreateFromScreen)
{
    // Appended before the argument count and the grab are checked, so on either early return the
    // script holds the index of a background that is still empty.
    CBackgroundImage* background = AddEmpty(result);
    if (argc != 6 && argc != 7)
        return;
    ResourceImage image = ResourceImage_GrabScreen(Resource_Int(args, 0), Resource_Int(args, 1), Resource_Int(args, 2),
                                                   Resource_Int(args, 3));
    if (!image)
        return;
    // With six arguments the last parameter is the opposite of the fifth argument: a removeback of
    // 1 passes true and false, and 0 passes false and true. With seven, the last parameter is
    // false and the seventh argument fills the one before it.
    if (argc == 6)
        background->CreateFromBitmap(image.get(), Resource_FlagAbove(args, 4), Resource_FlagAbove(args, 5), false,
                                     !Resource_FlagAbove(args, 4));
    else
        background->CreateFromBitmap(image.get(), Resource_FlagAbove(args, 4), Resource_FlagAbove(args, 5),
                                     Resource_FlagAbove(args, 6), false);
}

// background_create_from_surface(surface, x, y, w, h, removeback, smooth).
FUNCTION_BUILTIN(F_BackgroundCreateFromSurface)
{
    CBackgroundImage* background = AddEmpty(result);
    ResourceImage image = ResourceImage_GrabSurface(Resource_Int(args, 0), Resource_Int(args, 1),
                                                    Resource_Int(args, 2), Resource_Int(args, 3), Resource_Int(args, 4));
    // Follows the six-argument screen form, with the flags one place later because the surface
    // comes first, and with true instead of false as the fourth parameter.
    if (image)
        background->CreateFromBitmap(image.get(), Resource_FlagAbove(args, 5), Resource_FlagAbove(args, 6), true,
                                     !Resource_FlagAbove(args, 5));
}

FUNCTION_BUILTIN(F_BackgroundAdd)
{
    // Resource_Flag takes 0.5 as set, whereas the flags of the screen and surface forms use
    // Resource_FlagAbove and take 0.5 as clear.
    Function_SetReal(result, Background_Add(Resource_Text(args, 0), Resource_Flag(args, 1), Resource_Flag(args, 2), true));
}

// background_replace(n, fname, removeback, smooth [, preload]).
FUNCTION_BUILTIN(F_BackgroundReplace)
{
    // argc is tested first so that args[0] isn't read when there are no arguments. A missing
    // background is reported even if the count is wrong too.
    if (argc < 1 || !Background_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to replace non-existing background.", false);
        return;
    }
    if (argc != 4 && argc != 5) {
        Error_ShowAction("background_replace: illegal argument count", false);
        return;
    }
    const bool preload = argc == 5 ? Resource_FlagAbove(args, 4) : true;
    const bool done = Background_Replace(Resource_Int(args, 0), Resource_Text(args, 1), Resource_Flag(args, 2),
                                         Resource_Flag(args, 3), preload);
    Function_SetReal(result, done ? 1 : 0);
}

FUNCTION_BUILTIN(F_BackgroundAddBackground)
{
    Resource_Unsupported(result);
}
FUNCTION_BUILTIN(F_BackgroundReplaceBackground)
{
    Resource_Unsupported(result);
}

FUNCTION_BUILTIN(F_BackgroundDelete)
{
    // The table function both deletes and tells whether the entry existed, so no separate check
    // comes first.
    if (!Background_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing background.", false);
        return;
    }
    Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_BackgroundDuplicate)
{
    // Checked here so that a missing source is reported and the result stays as it was, instead of
    // becoming an index.
    if (!Background_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to duplicate non-existing background.", false);
        return;
    }
    Function_SetReal(result, Background_Duplicate(Resource_Int(args, 0)));
}

FUNCTION_BUILTIN(F_BackgroundAssign)
{
    if (!Background_Assign(Resource_Int(args, 0), Resource_Int(args, 1)))
        Error_ShowAction("Error assigning a background.", false);
}

FUNCTION_BUILTIN(F_BackgroundSave)
{
    const CBackgroundImage* background = BackgroundArg(args);
    const char* name = Resource_Text(args, 1);
    if (background == nullptr) {
        Error_ShowAction("Trying to save non-existing background bitmap.", false);
        return;
    }
    // Resource_Text gives an empty text for any argument that isn't a string, so a number as file
    // name ends here too.
    if (name[0] == '\0') {
        Error_ShowAction("Trying to save background bitmap to empty image file name.", false);
        return;
    }
    const CBitmap32* bitmap = background->GetBitmap();
    // The null test has to come first, because the save call dereferences the bitmap.
    if (bitmap == nullptr || !ResourceImage_SaveBitmap(*bitmap, name))
        DebugConsole.Output("background_save() failed - no bitmap data available\n");
}
