// The platform bitmap: an in-memory device-independent image held in one image block (the layout
// of a BMP file without its signature, see Base_BitmapBlock.h). The graphics layer moves pixels
// between images, surfaces, the back buffer and resources through it.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

// Pixel types: 1 (1-bit), 2 (4-bit), 3 (8-bit), 4 (15-bit), 5 (16-bit), 6 (24-bit: blue, green,
// red) and 7 (32-bit: blue, green, red, alpha).
enum BitmapPixelType : int {
    kBitmapType1 = 1,
    kBitmapType4 = 2,
    kBitmapType8 = 3,
    kBitmapType15 = 4,
    kBitmapType16 = 5,
    kBitmapType24 = 6,
    kBitmapType32 = 7,
};

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // Replaces the image by a BMP file read from the stream's position to its end. A stream that is
    // empty or does not begin with "BM" loads nothing; a damaged file is refused with a line on the
    // debug console. The stream is read to its end. True when an image was loaded.
    virtual bool LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() const = 0;
    virtual void SetPixelType(int type) = 0;
    virtual int GetPixelType() const = 0;
    // Makes the image on first use (zeroed) and answers the address of its first pixel; *row gets
    // the address of that row (nullptr for a row outside the image) and *stride the bytes per row.
    // Rows follow top to bottom. nullptr when the size is empty or too large.
    virtual uint8_t* GetScanline(int row, uint8_t** rowOut, int* strideOut) = 0;
    // Ends an access begun by GetScanline; the pixels stay where they are, so there is nothing to do.
    virtual void Unlock() = 0;
    // Frees this image and takes the other bitmap's size, type and a copy of its image.
    virtual void Assign(const IBitmap* other) = 0;
    virtual void FreeImage() = 0;
    // A device-dependent image behind this bitmap; this in-memory bitmap never has one.
    virtual void* GetDeviceImage() const = 0;
    // Adopts a memory-manager image block (the engine makes them 32-bit) and takes size and type
    // from its header. A block whose header does not fit its size is freed and refused (false);
    // the bitmap then keeps the image it had.
    virtual bool TakeBlock(uint8_t* block, uint32_t blockSize) = 0;
};

class TBitmap : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    bool LoadFromStream(CStream* stream) override;
    void SetWidth(int width) override;
    int GetWidth() const override { return m_width; }
    void SetHeight(int height) override;
    int GetHeight() const override { return m_height; }
    // Types outside 1..7 are stored as 7.
    void SetPixelType(int type) override;
    int GetPixelType() const override { return m_type; }
    uint8_t* GetScanline(int row, uint8_t** rowOut, int* strideOut) override;
    void Unlock() override {}
    void Assign(const IBitmap* other) override;
    void FreeImage() override;
    void* GetDeviceImage() const override { return m_deviceImage; }
    bool TakeBlock(uint8_t* block, uint32_t blockSize) override;

    // LoadFromStream on bytes in memory.
    bool LoadFromMemory(const void* data, size_t size);
    // The image block and its size (nullptr and 0 before the image exists).
    const uint8_t* GetBlock() const { return m_block; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    int64_t GetStride() const { return m_stride; }
    // Starts at -1; every change of size, type or image adds one.
    int GetChangeCount() const { return m_changeCount; }

private:
    // Takes a block whose header has been checked and derives the layout from it.
    bool Adopt(uint8_t* block, uint32_t blockSize);
    void Release();
    void Changed();

    uint8_t* m_block = nullptr;
    void* m_deviceImage = nullptr;
    uint8_t* m_pixels = nullptr;
    uint32_t m_blockSize = 0;
    int m_type = kBitmapType32;
    int m_width = 0;
    int m_height = 0;
    int64_t m_stride = 0;
    int m_changeCount = -1;
};

// A new empty bitmap (32-bit, no image); the caller deletes it.
TBitmap* TBitmap_Create();
