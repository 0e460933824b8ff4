/*
 * Holds an image as one memory-manager block, header and pixels together, with m_pixels pointing
 * into it. Every new block, whether decoded, copied, handed over or made on first access, enters
 * through Adopt, which checks the header and takes size and type from it. Changing the layout
 * frees the block, and GetScanline makes a zeroed one when pixels are next needed.
 */
#include "Base/Base_Bitmap.h"

#include "Base/Base_BitmapBlock.h"
#include "Base/Base_BitmapFile.h"
#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stream.h"

#include <cstring>

TBitmap::~TBitmap()
{
    MEM_FREE(m_block);
}

void TBitmap::Changed()
{
    // The stride depends on type and width, so both must be set before this runs.
    m_stride = BitmapBlock_Stride(m_type, m_width);
    ++m_changeCount;
}

void TBitmap::Release()
{
    // Size and type are left alone, so GetScanline can make an image of the same layout again.
    MEM_FREE(m_block);
    m_block = nullptr;
    m_pixels = nullptr;
    m_blockSize = 0;
}

// A change of layout drops an image made for the old one: its rows no longer match.
void TBitmap::SetWidth(int width)
{
    // Setting the same width keeps the pixels, though the change is still counted.
    if (m_block && width != m_width)
        Release();
    m_width = width;
    Changed();
}

void TBitmap::SetHeight(int height)
{
    if (m_block && height != m_height)
        Release();
    m_height = height;
    Changed();
}

void TBitmap::SetPixelType(int type)
{
    if (type < kBitmapType1 || type > kBitmapType32)
        type = kBitmapType32;
    if (m_block && type != m_type)
        Release();
    m_type = type;
    Changed();
}

uint8_t* TBitmap::GetScanline(int row, uint8_t** rowOut, int* strideOut)
{
    if (!m_block) {
        uint32_t size = 0;
        if (uint8_t* block = BitmapBlock_Create(m_type, m_width, m_height, 0, &size))
            Adopt(block, size);
    }
    // A row outside the image only nulls *rowOut; the first pixel's address is still returned.
    // With a stride of 12, row 2 starts 24 bytes in.
    const bool inside = m_block && row >= 0 && row < m_height;
    if (rowOut)
        *rowOut = inside ? m_pixels + static_cast<size_t>(row) * static_cast<size_t>(m_stride) : nullptr;
    if (strideOut)
        *strideOut = m_block ? static_cast<int>(m_stride) : 0;
    return m_pixels;
}

void TBitmap::FreeImage()
{
    Release();
    ++m_changeCount;
}

bool TBitmap::Adopt(uint8_t* block, uint32_t blockSize)
{
    BitmapBlockLayout layout{};
    // Checked before Release, so a refused block leaves the current image intact. The block is
    // owned from the call on and freed on refusal.
    if (!BitmapBlock_ReadLayout(block, blockSize, &layout)) {
        MEM_FREE(block);
        return false;
    }
    Release();
    m_block = block;
    m_blockSize = blockSize;
    m_pixels = block + layout.pixelOffset;
    m_type = layout.type;
    m_width = layout.width;
    m_height = layout.height;
    Changed();
    return true;
}

bool TBitmap::TakeBlock(uint8_t* block, uint32_t blockSize)
{
    return Adopt(block, blockSize);
}

void TBitmap::Assign(const IBitmap* other)
{
    // Assigning to itself would free the image before it could be copied.
    if (other == this)
        return;
    FreeImage();
    if (!other)
        return;
    const auto* source = dynamic_cast<const TBitmap*>(other);
    if (source && source->m_block) {
        auto* copy = static_cast<uint8_t*>(MEM_ALLOC(source->m_blockSize));
        std::memcpy(copy, source->m_block, source->m_blockSize);
        Adopt(copy, source->m_blockSize);
        return;
    }
    // Without a TBitmap image to copy, only type and size are taken over.
    m_type = other->GetPixelType();
    m_width = other->GetWidth();
    m_height = other->GetHeight();
    Changed();
}

bool TBitmap::LoadFromMemory(const void* data, size_t size)
{
    // The old image is gone even when decoding fails.
    FreeImage();
    const BitmapFileResult file = BitmapFile_Decode(static_cast<const uint8_t*>(data), size);
    if (!file.block) {
        // A refusal without an error text stays silent.
        if (file.error)
            DebugConsole.Output("Bitmap not loaded: %s\n", file.error);
        return false;
    }
    return Adopt(file.block, file.blockSize);
}

bool TBitmap::LoadFromStream(CStream* stream)
{
    if (!stream || !stream->GetData() || stream->Remaining() <= 0) {
        FreeImage();
        return false;
    }
    const int64_t size = stream->Remaining();
    const bool loaded = LoadFromMemory(stream->GetData() + stream->GetPosition(), static_cast<size_t>(size));
    stream->Seek(0, 2);  // the rest of the stream was the file
    return loaded;
}

TBitmap* TBitmap_Create()
{
    return new TBitmap();
}
