// Bitmaps stored in a stream as a flag and a zlib sub-stream holding a BMP file.
#include "Support/Support_Stream.h"

#include "Base/Base_Bitmap.h"
#include "Support/Support_StreamZlib.h"

TBitmap* CStream::ReadBitmap()
{
    if (ReadInteger() == 0)
        return nullptr;
    CStream* image = ZDecompressStream(this);
    if (image == nullptr)
        return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    const bool loaded = bitmap->LoadFromStream(image);
    CStream_Delete(image);
    if (!loaded) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}
