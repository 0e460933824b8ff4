/*
 * Bounds, allocates and counts decoded pixel blocks; the count is a process-wide atomic that
 * orders no other memory, so relaxed access suffices.
 */
#include "Graphics_API/Image_Pixels.h"

#include "Platform/MemoryManager.h"

#include <atomic>

namespace {

std::atomic<int64_t> s_decodedPixels{0};

}  // namespace

bool Image_SizeFits(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > kImageMaxBytes / 4)
        return false;
    // Dividing avoids an overflowing product. At width 10000 a row takes 40000 bytes, so 6710 rows
    // fit and 6711 do not.
    return height <= kImageMaxBytes / (width * 4);
}

uint32_t* Image_AllocPixels(int64_t width, int64_t height, bool clear)
{
    if (!Image_SizeFits(width, height))
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return static_cast<uint32_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, clear));
}

int64_t Image_DecodedPixels()
{
    return s_decodedPixels.load(std::memory_order_relaxed);
}

void Image_CountDecode(int64_t width, int64_t height)
{
    s_decodedPixels.fetch_add(width * height, std::memory_order_relaxed);
}
