// Wraps a block of 32-bit pixels so the graphics layer can hand it around as a bitmap.
#pragma once

#include <cstdint>

class TBitmap;

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    // A loader holds one still image: never animated.
    virtual bool IsAnimated() const = 0;
    virtual int GetImageCount() const = 0;
    // A new bitmap (the caller deletes it) holding a copy of image `index`; nullptr for an index
    // outside 0 .. count - 1.
    virtual TBitmap* GetImage(int index) const = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    // Copies width x height pixels (0xAARRGGBB words, rows top to bottom) into a 32-bit block.
    // Without pixels, or for a size that is empty or too large, the loader holds no image.
    BitmapLoader(const uint32_t* pixels, int width, int height);
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool IsAnimated() const override { return false; }
    int GetImageCount() const override { return m_imageCount; }
    TBitmap* GetImage(int index) const override;

private:
    uint8_t* m_block = nullptr;
    uint32_t m_blockSize = 0;
    int m_imageCount = 0;
};

// A new loader (the caller deletes it); see BitmapLoader's constructor.
BitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int width, int height);
