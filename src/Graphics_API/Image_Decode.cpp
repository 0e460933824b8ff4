// Picks the decoder by the image's signature.
#include "Graphics_API/Image_Decode.h"

#include "Graphics_API/Image_GIF.h"
#include "Graphics_API/Image_JPEG.h"
#include "Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

uint32_t* Image_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height)
{
    if (PNG_IsSignature(bytes, length))
        return PNG_Decode(bytes, length, width, height, false);
    if (JPEG_IsSignature(bytes, length))
        return JPEG_Decode(bytes, length, width, height);
    if (GIF_IsSignature(bytes, length))
        return GIF_Decode(bytes, length, width, height);
    if (width != nullptr)
        *width = -1;
    if (height != nullptr)
        *height = -1;
    return nullptr;
}

void ImagePixelsFree::operator()(uint32_t* pixels) const
{
    MEM_FREE(pixels);
}

DecodedImage Image_DecodeAs(ImageFormat format, const void* bytes, size_t length)
{
    DecodedImage image;
    uint32_t* pixels = nullptr;
    switch (format) {
    case ImageFormat::Png:
        pixels = PNG_Decode(bytes, length, &image.width, &image.height, false);
        break;
    case ImageFormat::Jpeg:
        pixels = JPEG_Decode(bytes, length, &image.width, &image.height);
        break;
    case ImageFormat::Gif:
        pixels = GIF_Decode(bytes, length, &image.width, &image.height);
        break;
    case ImageFormat::None:
        break;
    }
    image.pixels.reset(pixels);
    return image;
}
