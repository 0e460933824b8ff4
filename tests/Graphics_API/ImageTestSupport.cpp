/*
 * Runs the real image encoders into byte vectors, so a test gets a complete PNG, JPEG or GIF
 * without touching the disk. The PNG and GIF encoders push their output through append callbacks,
 * while the JPEG encoder fills a heap buffer that is copied out at the end. A PNG or GIF whose
 * encoding fails comes back empty. ImagesDeclaring encodes one tiny image per format, then
 * overwrites the size fields at their offsets; only the PNG needs a checksum repaired afterwards.
 */
#include "ImageTestSupport.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>

namespace {

// libpng calls this many times per image, so each piece goes at the end of the vector that
// WritePng registered as the io pointer.
void AppendPng(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Passed because a null flush callback makes libpng use its stdio one, which would treat the
// vector pointer as a FILE.
void NoFlush(png_structp) {}

bool WritePng(const PngImage& image, Bytes* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const Bytes& row : image.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    // libpng reports an error by jumping back here with a nonzero value. Bytes already appended
    // stay in out, which is why MakePng clears it on false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, NoFlush);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give the entries at 0 and 3, and k = 6 fails
    // the test.
    for (size_t k = 0; k + 2 < image.palette.size(); k += 3)
        palette.push_back({image.palette[k], image.palette[k + 1], image.palette[k + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!image.trns.empty()) {
        if (image.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, image.trns.data(), static_cast<int>(image.trns.size()), nullptr);
        } else {
            // Without a palette the chunk names one transparent colour in big-endian 16-bit
            // samples, so 12 34 becomes 0x1234. At least 2 bytes are needed; libpng writes only
            // the fields that suit the colour type.
            png_color_16 colour{};
            colour.gray = static_cast<png_uint_16>(image.trns[0] << 8 | image.trns[1]);
            if (image.trns.size() >= 6) {
                colour.red = static_cast<png_uint_16>(image.trns[0] << 8 | image.trns[1]);
                colour.green = static_cast<png_uint_16>(image.trns[2] << 8 | image.trns[3]);
                colour.blue = static_cast<png_uint_16>(image.trns[4] << 8 | image.trns[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    png_write_info(png, info);
    // Takes whole rows in top-down order and makes the Adam7 passes itself when the header asks
    // for interlacing.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// giflib takes any return value other than count as a failed write.
int AppendGif(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// Returns a map the caller must free, or null for no triples, which giflib reads as "no map".
// GifMakeMapObject also gives null when the number of colours is not a power of two.
ColorMapObject* MakeMap(const Bytes& triples)
{
    if (triples.empty())
        return nullptr;
    std::vector<GifColorType> colours;
    for (size_t k = 0; k + 2 < triples.size(); k += 3)
        colours.push_back({triples[k], triples[k + 1], triples[k + 2]});
    return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

}  // namespace

Bytes MakePng(const PngImage& image)
{
    Bytes out;
    if (!WritePng(image, &out))
        out.clear();
    return out;
}

Bytes MakeJpeg(int width, int height, int components, const Bytes& samples)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so MakeJpeg has no failure result.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // Must follow the input colour space, from which it picks the colour space of the file.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the next
    // packed row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg leaves the memory destination's buffer to the caller, so it is copied first and then
    // freed separately from the compressor.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes MakeGif(const GifImage& image)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    if (gif == nullptr)
        return {};
    ColorMapObject* global = MakeMap(image.globalMap);
    ColorMapObject* local = MakeMap(image.localMap);
    // Selects GIF89a, the version that has the graphic-control extension. It has to be set before
    // the screen descriptor, because that call writes the signature.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, image.screenWidth, image.screenHeight, 8, 0, global) == GIF_OK;
    if (ok && image.transparentIndex >= 0) {
        // Flags, a two-byte delay of zero, then the transparent index.
        const GifByteType control[4] = {static_cast<GifByteType>(image.gcbFlags), 0, 0,
                                        static_cast<GifByteType>(image.transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    ok = ok &&
         EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced, local) == GIF_OK;
    // giflib's encoder takes the rows in file order: the interlace passes for an interlaced image.
    std::vector<int> order;
    if (image.interlaced) {
        // For a height of 5 the passes give rows 0, then 4, then 2, then 1 and 3.
        const int starts[4] = {0, 4, 2, 1};
        const int steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = starts[pass]; row < image.height; row += steps[pass])
                order.push_back(row);
    } else {
        for (int row = 0; row < image.height; ++row)
            order.push_back(row);
    }
    for (int row : order) {
        if (!ok)
            break;
        // A copy, since EGifPutLine takes a mutable line and may mask its pixels in place.
        Bytes line(image.indices.begin() + static_cast<ptrdiff_t>(row) * image.width,
                   image.indices.begin() + static_cast<ptrdiff_t>(row + 1) * image.width);
        ok = EGifPutLine(gif, line.data(), image.width) == GIF_OK;
    }
    // Closing writes the trailer through AppendGif, so out is complete only after this call. The
    // maps are still ours to free, because giflib made its own copies.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return ok ? out : Bytes{};
}

// The checksum covers the type and data but not the length field. For the header chunk at 8 with
// length 13, it runs over 17 bytes from 12 and is stored at 29. The length is read from the chunk
// itself, so it must be intact.
void FixPngCrc(Bytes& png, size_t offset)
{
    const uint32_t length = uint32_t{png[offset]} << 24 | uint32_t{png[offset + 1]} << 16 |
                            uint32_t{png[offset + 2]} << 8 | png[offset + 3];
    const uLong crc = crc32(0, png.data() + offset + 4, length + 4);
    const size_t at = offset + 8 + length;
    for (int k = 0; k < 4; ++k)
        png[at + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
}

namespace {

// Keeps the low 16 bits only: 300 is stored as 01 2C, and 65536 as 00 00.
void PutBigEndian16(Bytes& bytes, size_t at, int value)
{
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

void PutLittleEndian16(Bytes& bytes, size_t at, int value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::vector<DeclaredImage> ImagesDeclaring(int width, int height)
{
    PngImage small;
    small.width = small.height = 2;
    small.colourType = PNG_COLOR_TYPE_RGB;
    small.rows = {Bytes(6, 40), Bytes(6, 80)};
    Bytes png = MakePng(small);
    // IHDR follows the signature: length, type, then width and height (32-bit big-endian).
    for (int k = 0; k < 4; ++k) {
        // 8 signature bytes, 4 of length and 4 of type put the width at 16 and the height at 20.
        png[16 + k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * k));
        png[20 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * k));
    }
    // Without this a decoder could refuse the image for its checksum and never get to the declared
    // size.
    FixPngCrc(png, 8);

    // A baseline frame header (FF C0): length, precision, then height and width (16-bit big-endian).
    Bytes jpeg = MakeJpeg(8, 8, 3, Bytes(8 * 8 * 3, 128));
    // Starts past the two-byte start-of-image marker. The bound of 9 keeps the last size byte, at
    // frame + 8, inside the data.
    size_t frame = 2;
    while (frame + 9 <= jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        ++frame;
    if (frame + 9 <= jpeg.size()) {
        PutBigEndian16(jpeg, frame + 5, height);
        PutBigEndian16(jpeg, frame + 7, width);
    } else {
        jpeg.clear();
    }

    GifImage gifImage;
    gifImage.screenWidth = gifImage.width = 2;
    gifImage.screenHeight = gifImage.height = 2;
    gifImage.globalMap = {0, 0, 0, 255, 255, 255};
    gifImage.indices = {0, 1, 1, 0};
    Bytes gif = MakeGif(gifImage);
    // The screen's size follows the 6-byte signature; the image descriptor (2C, left, top, width,
    // height, 16-bit little-endian) follows the screen and its two-colour map.
    PutLittleEndian16(gif, 6, width);
    PutLittleEndian16(gif, 8, height);
    // 6 signature bytes and 7 of screen descriptor make 13, and two RGB colours add 6. This holds
    // because the image has no extension before its descriptor.
    const size_t descriptor = 13 + 6;
    if (gif.size() > descriptor + 9 && gif[descriptor] == 0x2C) {
        PutLittleEndian16(gif, descriptor + 5, width);
        PutLittleEndian16(gif, descriptor + 7, height);
    } else {
        gif.clear();
    }
    return {{"png", "declared.png", png}, {"jpeg", "declared.jpg", jpeg}, {"gif", "declared.gif", gif}};
}

std::string Hex(uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}
