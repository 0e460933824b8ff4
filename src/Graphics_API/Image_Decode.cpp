// Picks the decoder by the image's signature.
#include "Graphics_API/Image_Decode.h"

#include "Graphics_API/Image_GIF.h"
#include "Graphics_API/Image_JPEG.h"
#include "Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

// Returns at the first signature that matches, and only identifies the format: bytes that pass can
// still fail to decode.
ImageFormat Image_FormatOf(const void* bytes, size_t length)
{
    if (PNG_IsSignature(bytes, length))
        return ImageFormat::Png;
    if (JPEG_IsSignature(bytes, length))
        return ImageFormat::Jpeg;
    if (GIF_IsSignature(bytes, length))
        return ImageFormat::Gif;
    return ImageFormat::None;
}

uint32_t* Image_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height, const ImageSizeCheck& check)
{
    // Unrecognised bytes go through the same path as ImageFormat::None, so they need no separate
    // error branch.
    DecodedImage image = Image_DecodeAs(Image_FormatOf(bytes, length), bytes, length, check);
    if (width != nullptr)
        *width = image.width;
    if (height != nullptr)
        *height = image.height;
    // Ownership passes to the caller here; with get() instead, the local image's destructor would
    // free the block being returned.
    return image.pixels.release();
}

void ImagePixelsFree::operator()(uint32_t* pixels) const
{
    // The pixels come from the memory manager, so the default delete would not match their
    // allocation. unique_ptr skips this call when it holds null.
    MEM_FREE(pixels);
}

DecodedImage Image_DecodeAs(ImageFormat format, const void* bytes, size_t length, const ImageSizeCheck& check)
{
    DecodedImage image;
    uint32_t* pixels = nullptr;
    switch (format) {
    case ImageFormat::Png:
        pixels = PNG_Decode(bytes, length, &image.width, &image.height, false, check);
        break;
    case ImageFormat::Jpeg:
        pixels = JPEG_Decode(bytes, length, &image.width, &image.height, check);
        break;
    case ImageFormat::Gif:
        pixels = GIF_Decode(bytes, length, &image.width, &image.height, check);
        break;
    // Leaves pixels null and both sizes at their initial -1, the same result as a failed decode.
    case ImageFormat::None:
        break;
    }
    image.pixels.reset(pixels);
    return image;
}
