/*
 * Converts between PNG files in memory and RGBA pixel images, and saves such an image to disk.
 * Both directions fill in a zeroed png_image and leave its release to a guard, so each early
 * return frees what libpng holds. Saving encodes the whole image first, so an image that cannot be
 * encoded never creates or truncates the destination.
 */
#include "packgame/Pack_Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace packgame {

namespace {

// Ends a simplified-interface read or write whatever way it stops.
struct SPngImageGuard {
    // Held by reference, so the png_image must be declared before its guard and outlive it.
    png_image& image;
    ~SPngImageGuard() { png_image_free(&image); }
};

}  // namespace

bool Pack_DecodePng(const uint8_t* data, size_t size, SPackImage& image, std::string& error)
{
    constexpr size_t kSignatureSize = 8;
    // The size test comes first because png_sig_cmp reads eight bytes.
    if (data == nullptr || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_image png;
    // libpng expects the structure zeroed and its version set before the first call.
    memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    SPngImageGuard guard{png};
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = std::string("damaged PNG file: ") + png.message;
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kPackPngMaxSide) ||
        png.height > static_cast<png_uint_32>(kPackPngMaxSide)) {
        error = "PNG image of " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " pixels is too large (largest side " + std::to_string(kPackPngMaxSide) + ")";
        return false;
    }
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // RGBA while reading the pixels.
    png.format = PNG_FORMAT_RGBA;
    SPackImage decoded(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, decoded.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG file: ") + png.message;
        return false;
    }
    // Moved only after a full read, so a failed decode leaves the caller's image as it was.
    image = std::move(decoded);
    return true;
}

bool Pack_EncodePng(const SPackImage& image, std::vector<uint8_t>& out)
{
    // The buffer must match the sides exactly, as libpng reads it without knowing its length: 2x3
    // pixels need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    png_image png;
    memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    SPngImageGuard guard{png};
    png_alloc_size_t size = 0;
    // With a null buffer this only works out the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) || size == 0)
        return false;
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool Pack_WritePng(const std::string& path, const SPackImage& image)
{
    std::vector<uint8_t> bytes;
    if (!Pack_EncodePng(image, bytes))
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "wb"), fclose);
    if (!file)
        return false;
    if (fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    // Releasing hands the file over from the pointer, so it is closed once and an error in
    // flushing the last bytes is still seen.
    return fclose(file.release()) == 0;
}

}  // namespace packgame
