// The phone tile builtins of another platform: no tile exists here, so each prints on the debug
// console that the platform does not support them, or, when its arguments are wrong, the line that
// names its expected arguments. All answer 0.
#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Zuka_Other.h"

namespace {

constexpr const char* kTileNotSupported = "Windows Phone functionality not supported on this platform\n";
constexpr int32_t kTileMostImages = 9;

// The builtins of one argument: right when the call passed exactly one value of `kind`.
void TileOneArgument(ScriptValue* result, int32_t argc, const ScriptValue* args, uint32_t kind, const char* usage)
{
    Function_SetReal(result, 0);
    const bool right = argc == 1 && args[0].Kind() == kind;
    DebugConsole.Output("%s", right ? kTileNotSupported : usage);
}

}  // namespace

// The builtins of one argument, each with its kind and the line naming its arguments.
#define TILE_ONE_ARGUMENT(name, kind, usage)                                                                           \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        TileOneArgument(result, argc, args, kind, "incorrect arguments to " usage "\n");                               \
    }
TILE_ONE_ARGUMENT(F_WinphoneTileTitle, VALUE_STRING, "winphone_tile_title( title )")
TILE_ONE_ARGUMENT(F_WinphoneTileCount, VALUE_REAL, "winphone_tile_count( count )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackTitle, VALUE_STRING, "winphone_tile_back_title( title )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackContent, VALUE_STRING, "winphone_tile_back_content( content )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackContentWide, VALUE_STRING, "winphone_tile_back_content_wide( content )")
TILE_ONE_ARGUMENT(F_WinphoneTileFrontImage, VALUE_STRING, "winphone_tile_front_image( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileFrontImageSmall, VALUE_STRING, "winphone_tile_front_image_small( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileFrontImageWide, VALUE_STRING, "winphone_tile_front_image_wide( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackImage, VALUE_STRING, "winphone_tile_back_image( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackImageWide, VALUE_STRING, "winphone_tile_back_image_wide( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileBackgroundColor, VALUE_REAL, "winphone_tile_background_color( color )")
TILE_ONE_ARGUMENT(F_WinphoneTileIconImage, VALUE_STRING, "winphone_tile_icon_image( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileSmallIconImage, VALUE_STRING, "winphone_tile_small_icon_image( filename )")
TILE_ONE_ARGUMENT(F_WinphoneTileSmallBackgroundImage, VALUE_STRING, "winphone_tile_small_background_image( filename )")
#undef TILE_ONE_ARGUMENT

// (content, index): the kinds are wrong only when neither the content is a string nor the index a
// real; a wrong call also reports its count or kind error.
FUNCTION_BUILTIN(F_WinphoneTileWideContent)
{
    Function_SetReal(result, 0);
    const char* error = nullptr;
    if (argc != 2)
        error = "Illegal argument count";
    else if (args[0].Kind() != VALUE_STRING && args[1].Kind() != VALUE_REAL)
        error = "Illegal argument type";
    if (error == nullptr) {
        DebugConsole.Output("%s", kTileNotSupported);
        return;
    }
    DebugConsole.Output("incorrect arguments to winphone_tile_wide_content( content, index )\n");
    Error_ShowAction(error, false);
}

// (filename1, ... up to filename9): one to nine values, the first a string.
FUNCTION_BUILTIN(F_WinphoneTileCycleImages)
{
    Function_SetReal(result, 0);
    if (argc >= 1 && argc <= kTileMostImages && args[0].Kind() == VALUE_STRING) {
        DebugConsole.Output("%s", kTileNotSupported);
        return;
    }
    DebugConsole.Output(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Error_ShowAction("Illegal argument count", false);
}
