// CBitmap32: the stream record and PNG saving.
#include "Graphics/Graphics_Bitmap32.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Image_PNGWrite.h"
#include "Graphics_API/Image_Pixels.h"
#include "LoadSave/LoadSave.h"
#include "Support/Support_ColourWords.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct StreamDeleter {
    void operator()(CStream* stream) const { CStream_Delete(stream); }
};
using StreamPtr = std::unique_ptr<CStream, StreamDeleter>;

}  // namespace

CBitmap32* CBitmap32::CreateFromStream(CStream* stream)
{
    auto* bitmap = new CBitmap32();
    if (stream == nullptr)
        return bitmap;
    const int32_t version = stream->ReadInteger();
    if (version != kStreamVersion && version != kStreamVersionRaw)
        return bitmap;
    if (version == kStreamVersion && !stream->ReadBoolean())
        return bitmap;
    // Width, height and the pixel data's length must all be there: a record cut short would
    // otherwise read as zeros.
    if (stream->Remaining() < 12)
        return bitmap;
    const int32_t w = stream->ReadInteger();
    const int32_t h = stream->ReadInteger();
    if (w < 0 || h < 0 || (w > 0 && h > 0 && !Image_SizeFits(w, h)))
        return bitmap;
    const StreamPtr pixels(version == kStreamVersion ? ZDecompressStream(stream) : stream->ReadSubStream());
    const int64_t needed = int64_t{w} * h * 4;
    // Pixel data shorter than the image is damage, not an image to pad.
    if (pixels == nullptr || pixels->GetSize() < needed)
        return bitmap;
    if (bitmap->Allocate(w, h, false) && needed > 0)
        std::memcpy(bitmap->m_pixels, pixels->GetData(), static_cast<size_t>(needed));
    return bitmap;
}

void CBitmap32::SaveToStream(CStream* stream) const
{
    if (stream == nullptr)
        return;
    stream->WriteInteger(kStreamVersion);
    stream->WriteBoolean(m_valid);
    if (!m_valid)
        return;
    stream->WriteInteger(m_width);
    stream->WriteInteger(m_height);
    CStream pixels;
    pixels.WriteBytes(m_pixels, GetByteSize());
    pixels.TrimToPosition();
    ZCompressStream(stream, &pixels);
}

bool CBitmap32::SavePNG(const char* path) const
{
    if (!m_valid || m_pixels == nullptr || path == nullptr)
        return false;
    // The file holds red, green, blue, alpha: the stored blue-first words are exchanged on a copy.
    std::vector<uint32_t> rgba(m_pixels, m_pixels + PixelCount());
    SwapRedBlue(rgba.data(), m_width, m_height);
    std::vector<uint8_t> encoded;
    if (!PNG_EncodeRGBA(rgba.data(), m_width, m_height, &encoded, true))
        return false;
    if (_WriteFile(path, encoded.data(), encoded.size()))
        return true;
    DebugConsole.Output("[write_png_file] File %s could not be opened for writing\n", Support_ShownText(path).c_str());
    return false;
}
