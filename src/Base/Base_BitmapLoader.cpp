/*
 * Keeps one private 32-bit block, built in the constructor, and gives each requested bitmap its
 * own copy of it. The image count guards the block: it is nonzero only when the block exists.
 */
#include "Base/Base_BitmapLoader.h"

#include "Base/Base_Bitmap.h"
#include "Base/Base_BitmapBlock.h"
#include "Platform/MemoryManager.h"

#include <cstring>

BitmapLoader::BitmapLoader(const uint32_t* pixels, int width, int height)
{
    if (!pixels)
        return;
    m_block = BitmapBlock_Create(kBitmapType32, width, height, 0, &m_blockSize);
    if (!m_block)
        return;
    uint8_t* out = m_block + kBitmapHeaderSize;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t k = 0; k < count; ++k, out += 4)
        BitmapBlock_WriteU32(out, pixels[k]);  // little-endian: blue, green, red, alpha
    // Set only after the block is filled; GetImage relies on it to refuse every index, before
    // touching m_block, when construction stopped early.
    m_imageCount = 1;
}

BitmapLoader::~BitmapLoader()
{
    MEM_FREE(m_block);
}

TBitmap* BitmapLoader::GetImage(int index) const
{
    if (index < 0 || index >= m_imageCount)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(MEM_ALLOC(m_blockSize));
    std::memcpy(copy, m_block, m_blockSize);
    TBitmap* bitmap = TBitmap_Create();
    bitmap->TakeBlock(copy, m_blockSize);
    return bitmap;
}

BitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int width, int height)
{
    return new BitmapLoader(pixels, width, height);
}
