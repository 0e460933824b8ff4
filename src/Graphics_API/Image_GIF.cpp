// GIF decoding through giflib. Records are read one by one up to the first image; the sizes of the
// logical screen and of that image are judged once its descriptor is read, before its pixels are,
// so neither a large frame nor the later frames of an animation cost memory, and a file whose
// records do not read up to an image is refused whatever its screen says. The image is then
// painted onto the screen.
#include "Graphics_API/Image_GIF.h"

#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kNoTransparency = -1;

// The first image: its description (colour map owned by giflib) and one index per pixel.
struct GifFrame {
    GifImageDesc desc{};
    std::unique_ptr<GifByteType[], MemFree> raster;
    int transparent = kNoTransparency;
};

// An extension record. A graphic-control extension whose first sub-block has 4 bytes and the
// transparency bit set names the transparent index; the last such one before the image wins.
bool ReadExtension(GifFileType* gif, int* transparent)
{
    int code = 0;
    GifByteType* block = nullptr;  // block[0] is the sub-block's length
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 0x01) != 0)
        *transparent = block[4];
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// A size the caller takes and the decoder can hold. The caller is asked first (with any size of a
// pixel or more a side), so its refusal, which names the size, is what any image too large for
// either meets.
bool SizeTaken(int w, int h, const ImageSizeCheck& check)
{
    if (check && w >= 1 && h >= 1 && !check(w, h))
        return false;
    return Image_SizeFits(w, h);
}

// The image record: description, then the rows (in interlace order when the image is interlaced).
// The screen the image is painted onto is judged first, then the image.
bool ReadImage(GifFileType* gif, GifFrame* frame, const ImageSizeCheck& check)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    frame->desc = gif->Image;
    const int w = frame->desc.Width;
    const int h = frame->desc.Height;
    if (!SizeTaken(gif->SWidth, gif->SHeight, check) || !SizeTaken(w, h, check))
        return false;
    Image_CountDecode(w, h);
    frame->raster.reset(static_cast<GifByteType*>(MEM_ALLOC(static_cast<size_t>(w) * static_cast<size_t>(h))));
    static constexpr int kStarts[4] = {0, 4, 2, 1};
    static constexpr int kSteps[4] = {8, 8, 4, 2};
    const int passes = frame->desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame->desc.Interlace ? kStarts[pass] : 0;
        const int step = frame->desc.Interlace ? kSteps[pass] : 1;
        for (int row = start; row < h; row += step) {
            if (DGifGetLine(gif, frame->raster.get() + static_cast<size_t>(row) * w, w) == GIF_ERROR)
                return false;
        }
    }
    return true;
}

bool ReadFirstImage(GifFileType* gif, GifFrame* frame, const ImageSizeCheck& check)
{
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            if (!ReadExtension(gif, &frame->transparent))
                return false;
            break;
        case IMAGE_DESC_RECORD_TYPE:
            return ReadImage(gif, frame, check);
        default:  // the trailer before any image, or a record giflib does not know
            return false;
        }
    }
}

uint32_t* Paint(const GifFileType* gif, const GifFrame& frame)
{
    const GifImageDesc& desc = frame.desc;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || map->Colors == nullptr)
        return nullptr;
    uint32_t* pixels = Image_AllocPixels(gif->SWidth, gif->SHeight, true);
    if (pixels == nullptr)
        return nullptr;
    // The part of the frame that lies on the screen.
    const int left = std::max(desc.Left, 0);
    const int top = std::max(desc.Top, 0);
    const int right = std::min(desc.Left + desc.Width, gif->SWidth);
    const int bottom = std::min(desc.Top + desc.Height, gif->SHeight);
    for (int y = top; y < bottom; ++y) {
        const GifByteType* source = frame.raster.get() + static_cast<size_t>(y - desc.Top) * desc.Width;
        uint32_t* out = pixels + static_cast<size_t>(y) * gif->SWidth;
        for (int x = left; x < right; ++x) {
            const int index = source[x - desc.Left];
            if (index == frame.transparent || index >= map->ColorCount)
                continue;  // stays transparent black
            const GifColorType& c = map->Colors[index];
            out[x] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
        }
    }
    return pixels;
}

}  // namespace

bool GIF_IsSignature(const void* bytes, size_t length)
{
    return bytes != nullptr && length >= 6 &&
           (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

int GIF_ReadMemory(GifFileType* gif, uint8_t* destination, int count)
{
    auto* reader = static_cast<GifMemoryReader*>(gif->UserData);
    if (reader == nullptr || destination == nullptr || count <= 0)
        return 0;
    const size_t taken = std::min(static_cast<size_t>(count), reader->length - reader->position);
    if (taken == 0)
        return 0;
    std::memcpy(destination, reader->bytes + reader->position, taken);
    reader->position += taken;
    return static_cast<int>(taken);
}

uint32_t* GIF_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height, const ImageSizeCheck& check)
{
    uint32_t* pixels = nullptr;
    GifMemoryReader reader{static_cast<const uint8_t*>(bytes), bytes != nullptr ? length : 0, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, GIF_ReadMemory, &error);
    if (gif != nullptr) {
        GifFrame frame;
        if (ReadFirstImage(gif, &frame, check))
            pixels = Paint(gif, frame);
        if (pixels != nullptr) {
            if (width != nullptr)
                *width = gif->SWidth;
            if (height != nullptr)
                *height = gif->SHeight;
        }
        DGifCloseFile(gif, &error);
    }
    if (pixels == nullptr) {
        if (width != nullptr)
            *width = -1;
        if (height != nullptr)
            *height = -1;
    }
    return pixels;
}
