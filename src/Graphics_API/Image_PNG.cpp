// PNG decoding through libpng. Every decode has its own decoder record; the reads never go past
// the bytes given (a read beyond them is a libpng error), and libpng's errors long-jump back into
// the function that set the jump, which holds no objects with destructors.
#include "Graphics_API/Image_PNG.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct PngDecoder {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    size_t position = 0;
    int32_t width = -1;
    int32_t height = -1;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32_t* pixels = nullptr;
    png_bytepp rows = nullptr;
    bool failed = false;

    PngDecoder(const void* data, size_t size) : bytes(static_cast<const uint8_t*>(data)), length(size) {}
    ~PngDecoder()
    {
        DestroyStructs();
        MEM_FREE(rows);
        MEM_FREE(pixels);
    }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    void DestroyStructs()
    {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        png = nullptr;
        info = nullptr;
    }
    // The pixels leave the decoder.
    uint32_t* TakePixels()
    {
        uint32_t* taken = pixels;
        pixels = nullptr;
        return taken;
    }
};

constexpr size_t kSignatureSize = 8;

void ErrorHandler(png_structp png, png_const_charp message)
{
    DebugConsole.Output("libpng: %s\n", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

void WarningHandler(png_structp, png_const_charp) {}

// Copies the next bytes of the source; asking for more than remain is an error.
void ReadFromBlock(png_structp png, png_bytep destination, png_size_t count)
{
    auto* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (count > decoder->length - decoder->position)
        png_error(png, "read past the end of the image");
    std::memcpy(destination, decoder->bytes + decoder->position, count);
    decoder->position += count;
}

bool Fail(PngDecoder* decoder)
{
    decoder->DestroyStructs();
    decoder->failed = true;
    DebugConsole.Output("ReadPNG :: a PNG error occured\n");
    return false;
}

// Steps up to the info update: checks the signature, reads the header and asks for the
// transformations that give 8-bit blue, green, red, alpha rows.
bool ReadPNG(PngDecoder* decoder, const ImageSizeCheck& check)
{
    if (!PNG_IsSignature(decoder->bytes, decoder->length)) {
        DebugConsole.Output("Not a PNG\n");
        decoder->failed = true;
        return false;
    }
    decoder->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (decoder->png == nullptr)
        return Fail(decoder);
    decoder->info = png_create_info_struct(decoder->png);
    if (decoder->info == nullptr)
        return Fail(decoder);
    if (setjmp(png_jmpbuf(decoder->png)))
        return Fail(decoder);

    png_structp png = decoder->png;
    png_infop info = decoder->info;
    decoder->position = kSignatureSize;
    png_set_read_fn(png, decoder, ReadFromBlock);
    png_set_sig_bytes(png, kSignatureSize);
    png_read_info(png, info);

    const int bitDepth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool paletteAlpha = colourType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);  // a transparency chunk becomes alpha
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // Opaque filler after the colour; 0xFFFF is 0xFF in the 8-bit rows the steps above make.
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
        png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // libpng holds both sides to 1 .. 1,000,000. The caller's check comes before this decoder's own
    // bound, so its refusal, which names the size, is what any image too large for either meets.
    if (check && !check(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        decoder->DestroyStructs();
        decoder->failed = true;
        return false;
    }
    if (!Image_SizeFits(width, height))
        png_error(png, "image too large");
    // Every transformation above must end in 4 bytes per pixel.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    decoder->width = static_cast<int32_t>(width);
    decoder->height = static_cast<int32_t>(height);
    return true;
}

bool ReadPNGPixels(PngDecoder* decoder, const ImageSizeCheck& check)
{
    if (!ReadPNG(decoder, check))
        return false;
    if (setjmp(png_jmpbuf(decoder->png)))
        return Fail(decoder);
    Image_CountDecode(decoder->width, decoder->height);
    decoder->pixels = Image_AllocPixels(decoder->width, decoder->height, false);
    decoder->rows = static_cast<png_bytepp>(MEM_ALLOC(sizeof(png_bytep) * static_cast<size_t>(decoder->height)));
    const size_t stride = static_cast<size_t>(decoder->width) * 4;
    for (int32_t row = 0; row < decoder->height; ++row)
        decoder->rows[row] = reinterpret_cast<png_bytep>(decoder->pixels) + stride * static_cast<size_t>(row);
    png_read_image(decoder->png, decoder->rows);
    decoder->DestroyStructs();
    return true;
}

void SetSize(int32_t* width, int32_t* height, int32_t w, int32_t h)
{
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

}  // namespace

bool PNG_IsSignature(const void* bytes, size_t length)
{
    return bytes != nullptr && length >= kSignatureSize &&
           png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, kSignatureSize) == 0;
}

uint32_t* PNG_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height, bool,
                     const ImageSizeCheck& check)
{
    PngDecoder decoder(bytes, length);
    if (!ReadPNGPixels(&decoder, check)) {
        SetSize(width, height, -1, -1);
        return nullptr;
    }
    SetSize(width, height, decoder.width, decoder.height);
    return decoder.TakePixels();
}

void PNG_FreeDecoder(uint32_t* pixels)
{
    MEM_FREE(pixels);
}

bool PNG_GetSize(const void* bytes, size_t length, int32_t* width, int32_t* height, bool)
{
    PngDecoder decoder(bytes, length);
    if (!ReadPNG(&decoder, {})) {
        SetSize(width, height, -1, -1);
        return false;
    }
    SetSize(width, height, decoder.width, decoder.height);
    return true;
}

bool PNG_GetInfo(const void* bytes, size_t length, D3DTexture* texture)
{
    constexpr int32_t kMaxSide = 0x2000;  // 13 bits of side - 1
    constexpr int32_t kFormatARGB = 6;
    int32_t width = -1;
    int32_t height = -1;
    if (texture == nullptr || !PNG_GetSize(bytes, length, &width, &height, false) || width > kMaxSide ||
        height > kMaxSide) {
        DebugConsole.Output("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    texture->format = kFormatARGB;
    texture->packedSize = (texture->packedSize & 0xFC000000u) | static_cast<uint32_t>(width - 1) |
                          static_cast<uint32_t>(height - 1) << 13;
    return true;
}
