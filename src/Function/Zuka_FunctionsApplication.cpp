// The application surface builtins: whether room drawing copies it into the window, and where it
// lies there.
#include "Function/Zuka_FunctionsService.h"

#include "Code/Code_Error.h"
#include "Function/Function_GraphicsMedia.h"
#include "Graphics/Graphics_Interface.h"
#include "Room/Room_Draw.h"

// A wrong count or kind is reported and leaves the flag as it was.
FUNCTION_BUILTIN(F_ApplicationSurfaceDrawEnable)
{
    if (argc != 1 || !Function_IsNumber(&args[0])) {
        Error_Show("application_surface_draw_enable() :: takes one real argument", false);
        return;
    }
    g_RoomDraw.drawApplicationSurface = Function_Real(args, 0) > 0.5 ? 1 : 0;
}

FUNCTION_BUILTIN(F_ApplicationGetPosition)
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    GR_Window_GetApplicationSurfaceRect(&left, &top, &right, &bottom);
    const double values[] = {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                             static_cast<double>(bottom)};
    Graphic_ReturnRealArray(result, values, 4);
}
