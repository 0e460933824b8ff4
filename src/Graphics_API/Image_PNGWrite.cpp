// PNG writing through libpng. The file is encoded in memory first and written whole, so a failed
// encode never leaves a partial file behind.
#include "Graphics_API/Image_PNGWrite.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Image_Pixels.h"
#include "LoadSave/LoadSave.h"
#include "Graphics/Graphics_Interface.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace {

// Owns both libpng write structs and releases them on every return from the encoder. It also copes
// with a half-built state: info is passed on only once it exists, and png_destroy_write_struct
// ignores a null png.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

// libpng's message is not printed: each stage prints its own.
void WriteErrorHandler(png_structp png, png_const_charp)
{
    // libpng requires that its error handler does not return. The jump lands in the setjmp of the
    // stage that is running.
    png_longjmp(png, 1);
}

void WriteWarningHandler(png_structp, png_const_charp) {}

void WriteToVector(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // The result of the append is kept in a flag so that png_error is called after the catch block
    // has ended. Its long jump would otherwise leave the handler without finishing the exception,
    // and the exception itself must not travel through libpng's C frames.
    bool stored = true;
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

// The bytes are already in the vector, so a flush has nothing to push on.
void FlushNothing(png_structp) {}

// Runs one stage under its own error return; a libpng error prints the stage's message.
template <typename Stage> bool RunStage(png_structp png, const char* message, Stage stage)
{
    // A jump buffer is valid only while the function that filled it is still running, so each
    // stage arms it again here. The jump skips destructors, which is why the stages passed in
    // capture by reference and create no objects that need destroying.
    if (setjmp(png_jmpbuf(png))) {
        DebugConsole.Output("%s", message);
        return false;
    }
    stage();
    return true;
}

}  // namespace

bool PNG_EncodeRGBA(const void* pixels, int32_t width, int32_t height, std::vector<uint8_t>* out, bool endLines)
{
    if (out == nullptr)
        return false;
    // Emptied before any other check, so a refused image does not leave the caller with old
    // contents.
    out->clear();
    if (pixels == nullptr || !Image_SizeFits(width, height)) {
        DebugConsole.Output("[write_png_file] no image to write (%d x %d)\n", width, height);
        return false;
    }
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriteErrorHandler, WriteWarningHandler);
    if (writer.png == nullptr) {
        DebugConsole.Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr) {
        DebugConsole.Output("[write_png_file] png_create_info_struct failed\n");
        return false;
    }
    png_structp png = writer.png;
    png_infop info = writer.info;
    // The row table lives outside the stages, so a jump out of one does not skip its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Rows are tightly packed: at width 3 the stride is 12 bytes and row 2 begins at byte 24.
    const size_t stride = static_cast<size_t>(width) * 4;
    auto* first = static_cast<png_bytep>(const_cast<void*>(pixels));  // libpng does not write through rows
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = first + row * stride;

    // The stages must run in this order, and the first that fails stops the chain. The write
    // function has to be set before the header stage, which already produces output.
    const bool written =
        RunStage(png, "[write_png_file] Error during init_io\n",
                 [&] { png_set_write_fn(png, out, WriteToVector, FlushNothing); }) &&
        RunStage(png, "[write_png_file] Error during writing header\n",
                 [&] {
                     png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                                  PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                                  PNG_FILTER_TYPE_DEFAULT);
                     png_write_info(png, info);
                 }) &&
        RunStage(png,
                 endLines ? "[write_png_file] Error during writing bytes\n"
                          : "[write_png_file] Error during writing bytes",
                 [&] { png_write_image(png, rows.data()); }) &&
        RunStage(png,
                 endLines ? "[write_png_file] Error during end of write\n"
                          : "[write_png_file] Error during end of write",
                 [&] { png_write_end(png, nullptr); });
    // A later stage can fail after the signature and header have been appended, so the partial
    // file is dropped.
    if (!written)
        out->clear();
    return written;
}

bool write_png_file(const char* fileName, const void* pixels, int32_t width, int32_t height)
{
    std::vector<uint8_t> encoded;
    if (!PNG_EncodeRGBA(pixels, width, height, &encoded, false))
        return false;
    // The save folder's copy of the name, folders made first; the old file stays on failure.
    return LoadSave_WriteSaveFile(fileName, encoded.data(), encoded.size());
}
