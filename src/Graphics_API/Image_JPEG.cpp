// JPEG decoding through libjpeg. The library's fatal errors long-jump back into JPEG_Decode, whose
// state lives in one record so nothing changed after the jump point is lost.
#include "Graphics_API/Image_JPEG.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace {

struct JpegErrorManager {
    jpeg_error_mgr standard;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    DebugConsole.Output("libjpeg: %s\n", message);
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Warnings (recoverable damage) are not printed; the image is still delivered.
void OutputMessage(j_common_ptr) {}

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// The whole image is in the buffer from the start: asking for more means it was cut short.
boolean SourceFill(j_decompress_ptr info)
{
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void SourceSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    if (static_cast<size_t>(count) > source->bytes_in_buffer)
        ERREXIT(info, JERR_INPUT_EOF);
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    uint32_t* pixels = nullptr;
};

// One output row of `components` samples per pixel into 0xAARRGGBB words.
void ConvertRow(const JSAMPLE* samples, int components, uint32_t* out, JDIMENSION count)
{
    for (JDIMENSION x = 0; x < count; ++x, samples += components) {
        if (components == 3)
            out[x] = 0xFF000000u | (uint32_t{samples[0]} << 16) | (uint32_t{samples[1]} << 8) | samples[2];
        else if (components == 4)
            out[x] =
                (uint32_t{samples[3]} << 24) | (uint32_t{samples[0]} << 16) | (uint32_t{samples[1]} << 8) | samples[2];
    }
}

bool Decode(JpegDecode* state, const void* bytes, size_t length, const ImageSizeCheck& check)
{
    jpeg_decompress_struct* info = &state->info;
    info->err = jpeg_std_error(&state->errors.standard);
    state->errors.standard.error_exit = ErrorExit;
    state->errors.standard.output_message = OutputMessage;
    if (setjmp(state->errors.jump))
        return false;
    jpeg_create_decompress(info);
    JPEG_SetMemorySource(info, bytes, length);
    int header = jpeg_read_header(info, FALSE);
    while (header == JPEG_HEADER_TABLES_ONLY)
        header = jpeg_read_header(info, FALSE);
    if (header != JPEG_HEADER_OK)
        return false;
    // Grey and YCbCr images are converted to RGB; CMYK and YCCK stay as they are.
    if (info->num_components != 4)
        info->out_color_space = JCS_RGB;
    // The size is known from the frame header; a progressive image would take its whole coefficient
    // store as the decompression starts, so the size is judged before: by the caller's check first
    // (sides of 1 to 65,500), so that its refusal, which names the size, is what any image too large
    // for either meets, then by this decoder's own bound.
    jpeg_calc_output_dimensions(info);
    if (check && !check(static_cast<int32_t>(info->output_width), static_cast<int32_t>(info->output_height)))
        return false;
    if (!Image_SizeFits(info->output_width, info->output_height))
        ERREXIT(reinterpret_cast<j_common_ptr>(info), JERR_WIDTH_OVERFLOW);
    Image_CountDecode(info->output_width, info->output_height);
    jpeg_start_decompress(info);
    const int components = info->output_components;
    state->pixels = Image_AllocPixels(info->output_width, info->output_height, true);
    if (state->pixels == nullptr)
        ERREXIT(reinterpret_cast<j_common_ptr>(info), JERR_WIDTH_OVERFLOW);
    JSAMPARRAY line = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                 info->output_width * static_cast<JDIMENSION>(components), 1);
    while (info->output_scanline < info->output_height) {
        const JDIMENSION row = info->output_scanline;
        if (jpeg_read_scanlines(info, line, 1) != 1)
            ERREXIT(reinterpret_cast<j_common_ptr>(info), JERR_INPUT_EOF);
        ConvertRow(line[0], components, state->pixels + static_cast<size_t>(row) * info->output_width,
                   info->output_width);
    }
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

bool JPEG_IsSignature(const void* bytes, size_t length)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    return b != nullptr && length >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

void JPEG_SetMemorySource(jpeg_decompress_struct* info, const void* bytes, size_t length)
{
    if (info->src == nullptr) {
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    }
    jpeg_source_mgr* source = info->src;
    source->init_source = SourceInit;
    source->fill_input_buffer = SourceFill;
    source->skip_input_data = SourceSkip;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = SourceTerm;
    source->next_input_byte = static_cast<const JOCTET*>(bytes);
    source->bytes_in_buffer = bytes != nullptr ? length : 0;
}

uint32_t* JPEG_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height, const ImageSizeCheck& check)
{
    JpegDecode state;
    const bool decoded = bytes != nullptr && Decode(&state, bytes, length, check);
    const int32_t w = static_cast<int32_t>(state.info.output_width);
    const int32_t h = static_cast<int32_t>(state.info.output_height);
    jpeg_destroy_decompress(&state.info);
    if (!decoded) {
        MEM_FREE(state.pixels);
        state.pixels = nullptr;
    }
    if (width != nullptr)
        *width = decoded ? w : -1;
    if (height != nullptr)
        *height = decoded ? h : -1;
    return state.pixels;
}
