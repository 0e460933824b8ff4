// Feeds arbitrary bytes to the image decoders and the bitmap stream record. The first byte picks
// the reader; the decoders get the rest behind their format's signature, so the fuzzer starts past
// the signature test. Every input is an exactly sized heap copy, so a read past its end is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics_API/Image_Decode.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stream.h"

namespace {

const std::vector<uint8_t> kSignatures[] = {
    {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
    {0xFF, 0xD8, 0xFF},
    {'G', 'I', 'F', '8', '9', 'a'},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0] % 4;
    ++data;
    --size;
    if (selector == 3) {
        auto* block = static_cast<uint8_t*>(MEM_ALLOC(size > 0 ? size : 1));
        if (size > 0)
            std::memcpy(block, data, size);
        CStream stream;
        stream.SetData(block, static_cast<int64_t>(size));
        std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFromStream(&stream));
        bitmap->KeyOutCornerColour();
        bitmap->SmoothEdges();
        return 0;
    }
    const std::vector<uint8_t>& signature = kSignatures[selector];
    const size_t total = signature.size() + size;
    std::unique_ptr<uint8_t[]> image(new uint8_t[total]);
    std::memcpy(image.get(), signature.data(), signature.size());
    if (size > 0)
        std::memcpy(image.get() + signature.size(), data, size);
    int32_t width = 0;
    int32_t height = 0;
    MEM_FREE(Image_Decode(image.get(), total, &width, &height));
    return 0;
}
