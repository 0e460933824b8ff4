// Placeholder until the decoders are built: no encoded image is read.
#include "Graphics_API/Image_Decode.h"

uint32_t* Image_Decode(const void*, size_t, int32_t* width, int32_t* height)
{
    if (width) *width = -1;
    if (height) *height = -1;
    return nullptr;
}
