#include "Base/Base_Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "Base/Base_BitmapBlock.h"
#include "Base/Base_BitmapLoader.h"
#include "Base/LittleEndianBytes.h"
#include "Support/Support_Stream.h"

namespace {

// A BMP file as a writer would make it: 14-byte file header, 40-byte information header, palette,
// then rows padded to 4 bytes. `rows` holds the unpadded rows top row first; a negative height
// stores them top-down, a positive one bottom-up.
std::vector<uint8_t> MakeBmp(int bits, int width, int height, const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<uint32_t>& palette = {})
{
    const size_t fileStride = ((static_cast<size_t>(bits) * width + 31) / 32) * 4;
    const size_t pixelOffset = 54 + palette.size() * 4;
    std::vector<uint8_t> file(pixelOffset + fileStride * rows.size());
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    PutU32(file, 10, static_cast<uint32_t>(pixelOffset));
    PutU32(file, 14, 40);
    PutU32(file, 18, static_cast<uint32_t>(width));
    PutU32(file, 22, static_cast<uint32_t>(height));
    PutU16(file, 26, 1);
    PutU16(file, 28, static_cast<uint16_t>(bits));
    PutU32(file, 46, static_cast<uint32_t>(palette.size()));
    for (size_t k = 0; k < palette.size(); ++k)
        PutU32(file, 54 + k * 4, palette[k]);
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t stored = height < 0 ? r : rows.size() - 1 - r;
        std::memcpy(file.data() + pixelOffset + stored * fileStride, rows[r].data(), rows[r].size());
    }
    return file;
}

std::vector<uint8_t> Row(const TBitmap& constBitmap, int row)
{
    auto& bitmap = const_cast<TBitmap&>(constBitmap);
    uint8_t* at = nullptr;
    int stride = 0;
    bitmap.GetScanline(row, &at, &stride);
    return at ? std::vector<uint8_t>(at, at + stride) : std::vector<uint8_t>();
}

struct LoadCase {
    const char* name;
    std::vector<uint8_t> file;
    int type;
    int stride;
    std::vector<std::vector<uint8_t>> expected;  // rows top first, as GetScanline answers them
};

TEST(TBitmapLoad, FilesReadTopRowFirstWithoutPadding)
{
    const std::vector<std::vector<uint8_t>> rgb = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
    const std::vector<std::vector<uint8_t>> argb = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    const LoadCase cases[] = {
        {"24-bit, 3 wide, bottom-up, rows padded in the file", MakeBmp(24, 3, 2, rgb), 6, 9, rgb},
        {"24-bit top-down", MakeBmp(24, 3, -2, rgb), 6, 9, rgb},
        {"32-bit bottom-up", MakeBmp(32, 2, 2, argb), 7, 8, argb},
        {"32-bit top-down", MakeBmp(32, 2, -2, argb), 7, 8, argb},
        {"16-bit, 3 wide", MakeBmp(16, 3, 1, {{1, 2, 3, 4, 5, 6}}), 5, 6, {{1, 2, 3, 4, 5, 6}}},
        {"8-bit palette becomes 32-bit",
         MakeBmp(8, 3, 2, {{0, 1, 2}, {2, 2, 0}}, {0x00102030, 0x00405060, 0xFF708090}),
         7,
         12,
         {{0x30, 0x20, 0x10, 255, 0x60, 0x50, 0x40, 255, 0x90, 0x80, 0x70, 255},
          {0x90, 0x80, 0x70, 255, 0x90, 0x80, 0x70, 255, 0x30, 0x20, 0x10, 255}}},
        {"1-bit, 10 wide: rows round up to whole bytes",
         MakeBmp(1, 10, 2, {{0xA5, 0xC0}, {0x5A, 0x40}}, {0, 0xFFFFFF}),
         1,
         2,
         {{0xA5, 0xC0}, {0x5A, 0x40}}},
    };
    for (const LoadCase& c : cases) {
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromMemory(c.file.data(), c.file.size())) << c.name;
        EXPECT_EQ(bitmap.GetPixelType(), c.type) << c.name;
        EXPECT_EQ(bitmap.GetStride(), c.stride) << c.name;
        ASSERT_EQ(bitmap.GetHeight(), static_cast<int>(c.expected.size())) << c.name;
        for (size_t r = 0; r < c.expected.size(); ++r)
            EXPECT_EQ(Row(bitmap, static_cast<int>(r)), c.expected[r]) << c.name << " row " << r;
    }
}

TEST(TBitmapLoad, SmallPalettesKeepAllTheirEntries)
{
    // Two palette entries stated for a 4-bit image: the block still has 16, the rest black.
    const std::vector<uint8_t> file = MakeBmp(4, 3, 1, {{0x01, 0xF0}}, {0x00AABBCC, 0x00112233});
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromMemory(file.data(), file.size()));
    EXPECT_EQ(bitmap.GetPixelType(), kBitmapType4);
    const uint8_t* block = bitmap.GetBlock();
    EXPECT_EQ(BitmapBlock_ReadU32(block + 8), kBitmapHeaderSize + 16 * 4);
    EXPECT_EQ(BitmapBlock_ReadU32(block + kBitmapHeaderSize + 4), 0x00112233u);
    EXPECT_EQ(BitmapBlock_ReadU32(block + kBitmapHeaderSize + 15 * 4), 0u);
    EXPECT_EQ(Row(bitmap, 0), (std::vector<uint8_t>{0x01, 0xF0}));
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> file;
};

std::vector<uint8_t> Patched(std::vector<uint8_t> file, size_t at, uint32_t value, int bytes = 4)
{
    if (bytes == 2)
        PutU16(file, at, static_cast<uint16_t>(value));
    else
        PutU32(file, at, value);
    return file;
}

TEST(TBitmapLoad, DamagedFilesAreRefusedAndLeaveNoImage)
{
    const std::vector<uint8_t> good = MakeBmp(24, 3, 2, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    const std::vector<uint8_t> palette8 = MakeBmp(8, 2, 1, {{0, 1}}, {0x111111, 0x222222});
    std::vector<uint8_t> cutRows = good;
    cutRows.pop_back();
    const HostileCase cases[] = {
        {"signature only", {'B', 'M'}},
        {"cut inside the information header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"information header larger than the file", Patched(good, 14, 4000)},
        {"core header", Patched(good, 14, 12)},
        {"zero width", Patched(good, 18, 0)},
        {"negative width", Patched(good, 18, static_cast<uint32_t>(-3))},
        {"zero height", Patched(good, 22, 0)},
        {"most negative height", Patched(good, 22, 0x80000000u)},
        {"7 bits per pixel", Patched(good, 28, 7, 2)},
        {"run-length compressed", Patched(good, 30, 1)},
        {"non-standard bit fields", Patched(good, 30, 3)},
        {"pixel offset past the end", Patched(good, 10, static_cast<uint32_t>(good.size() + 1))},
        {"pixel offset inside the header", Patched(good, 10, 20)},
        {"last row cut short", cutRows},
        {"huge width", Patched(good, 18, 0x7FFFFFFF)},
        {"huge height", Patched(good, 22, 0x7FFFFFFF)},
        {"palette larger than 8 bits allow", Patched(palette8, 46, 300)},
        {"palette running into the pixels", Patched(palette8, 46, 3)},
        {"pixel index past the palette", Patched(palette8, 46, 1)},
    };
    for (const HostileCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetWidth(2);
        bitmap.SetHeight(2);
        ASSERT_NE(bitmap.GetScanline(0, nullptr, nullptr), nullptr);
        EXPECT_FALSE(bitmap.LoadFromMemory(c.file.data(), c.file.size())) << c.name;
        EXPECT_EQ(bitmap.GetBlock(), nullptr) << c.name;
        EXPECT_EQ(bitmap.GetBlockSize(), 0u) << c.name;
    }
}

TEST(TBitmapLoad, StreamsWithoutSignatureLoadNothing)
{
    const std::vector<uint8_t> file = MakeBmp(32, 1, 1, {{1, 2, 3, 4}});
    TBitmap bitmap;

    CStream empty;
    EXPECT_FALSE(bitmap.LoadFromStream(&empty));
    EXPECT_FALSE(bitmap.LoadFromStream(nullptr));

    CStream other;
    other.WriteBytes("PNG", 3);
    other.WriteBytes(file.data() + 2, static_cast<int64_t>(file.size() - 2));
    other.SetPosition(0);
    EXPECT_FALSE(bitmap.LoadFromStream(&other));
    EXPECT_EQ(bitmap.GetBlock(), nullptr);

    // A file after a record: read from the position on.
    CStream stream;
    stream.WriteInteger(77);
    stream.WriteBytes(file.data(), static_cast<int64_t>(file.size()));
    stream.TrimToPosition();
    stream.SetPosition(4);
    ASSERT_TRUE(bitmap.LoadFromStream(&stream));
    EXPECT_EQ(Row(bitmap, 0), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(stream.Remaining(), 0);
}

struct StrideCase {
    int type;
    int width;
    int stride;
};

TEST(TBitmapLayout, StrideFollowsTypeAndWidthWithoutPadding)
{
    const StrideCase cases[] = {
        {kBitmapType24, 10, 30}, {kBitmapType32, 10, 40}, {kBitmapType8, 3, 3},
        {kBitmapType15, 10, 20}, {kBitmapType16, 3, 6},   {kBitmapType4, 3, 2},
        {kBitmapType1, 3, 1},    {kBitmapType1, 16, 2},   {0, 2, 8},  // unknown types count as 32-bit
    };
    for (const StrideCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetPixelType(c.type);
        bitmap.SetWidth(c.width);
        bitmap.SetHeight(4);
        uint8_t* row = nullptr;
        int stride = 0;
        uint8_t* pixels = bitmap.GetScanline(3, &row, &stride);
        ASSERT_NE(pixels, nullptr) << c.type;
        EXPECT_EQ(stride, c.stride) << c.type << " " << c.width;
        EXPECT_EQ(row, pixels + 3 * c.stride);
        EXPECT_EQ(bitmap.GetBlockSize(), kBitmapHeaderSize + 4u * c.stride);
        EXPECT_EQ(pixels, bitmap.GetBlock() + kBitmapHeaderSize);
        std::memset(row, 0xEE, static_cast<size_t>(stride));  // the last row is all inside the block
    }
}

TEST(TBitmapLayout, ScanlineOutsideTheImageGivesNoRow)
{
    TBitmap bitmap;
    uint8_t* row = reinterpret_cast<uint8_t*>(&bitmap);
    int stride = -1;
    EXPECT_EQ(bitmap.GetScanline(0, &row, &stride), nullptr);  // no size yet
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(stride, 0);

    bitmap.SetWidth(4);
    bitmap.SetHeight(2);
    for (int outside : {-1, 2, INT_MAX}) {
        EXPECT_NE(bitmap.GetScanline(outside, &row, &stride), nullptr);
        EXPECT_EQ(row, nullptr) << outside;
    }

    bitmap.SetWidth(0x7FFFFFFF);
    bitmap.SetHeight(0x7FFFFFFF);
    EXPECT_EQ(bitmap.GetScanline(0, &row, &stride), nullptr);
    EXPECT_EQ(row, nullptr);
}

TEST(TBitmapLayout, ResizingDropsTheImageMadeForTheOldSize)
{
    TBitmap bitmap;
    bitmap.SetWidth(2);
    bitmap.SetHeight(2);
    ASSERT_NE(bitmap.GetScanline(0, nullptr, nullptr), nullptr);
    const int before = bitmap.GetChangeCount();
    bitmap.SetWidth(50);
    bitmap.SetHeight(50);
    EXPECT_EQ(bitmap.GetBlock(), nullptr);
    EXPECT_EQ(bitmap.GetChangeCount(), before + 2);
    uint8_t* row = nullptr;
    int stride = 0;
    ASSERT_NE(bitmap.GetScanline(49, &row, &stride), nullptr);
    std::memset(row, 1, static_cast<size_t>(stride));  // would overflow the old block

    // Setting the same size keeps the image.
    bitmap.SetWidth(50);
    EXPECT_NE(bitmap.GetBlock(), nullptr);
}

TEST(TBitmapAssign, CopiesPixelsOfLoadedAndEngineBlocks)
{
    const std::vector<uint8_t> file = MakeBmp(24, 3, 2, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}});
    TBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromMemory(file.data(), file.size()));

    const uint32_t pixels[] = {0x11223344, 0x55667788};
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 2, 1));
    std::unique_ptr<TBitmap> made(loader->GetImage(0));
    ASSERT_NE(made, nullptr);

    for (TBitmap* source : {&loaded, made.get()}) {
        TBitmap copy;
        copy.Assign(source);
        EXPECT_NE(copy.GetBlock(), source->GetBlock());
        EXPECT_EQ(copy.GetPixelType(), source->GetPixelType());
        EXPECT_EQ(copy.GetWidth(), source->GetWidth());
        EXPECT_EQ(copy.GetHeight(), source->GetHeight());
        for (int r = 0; r < source->GetHeight(); ++r)
            EXPECT_EQ(Row(copy, r), Row(*source, r)) << r;
    }
    EXPECT_EQ(Row(*made, 0), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}));

    // A bitmap without an image gives its size and type.
    TBitmap empty;
    empty.SetPixelType(kBitmapType24);
    empty.SetWidth(5);
    empty.SetHeight(6);
    TBitmap copy;
    copy.Assign(made.get());
    copy.Assign(&empty);
    EXPECT_EQ(copy.GetBlock(), nullptr);
    EXPECT_EQ(copy.GetPixelType(), kBitmapType24);
    EXPECT_EQ(copy.GetStride(), 15);
    copy.Assign(&copy);
    EXPECT_EQ(copy.GetWidth(), 5);
}

TEST(TBitmapTakeBlock, BlocksNotMatchingTheirHeaderAreRefused)
{
    TBitmap bitmap;
    uint32_t size = 0;
    uint8_t* good = BitmapBlock_Create(kBitmapType32, 3, 2, 0, &size);
    ASSERT_TRUE(bitmap.TakeBlock(good, size));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetStride(), 12);

    uint8_t* shortBlock = BitmapBlock_Create(kBitmapType32, 3, 2, 0, &size);
    EXPECT_FALSE(bitmap.TakeBlock(shortBlock, size - 1));  // freed, or LeakSanitizer objects
    uint8_t* badOffset = BitmapBlock_Create(kBitmapType32, 3, 2, 0, &size);
    BitmapBlock_WriteU32(badOffset + 8, 8);
    EXPECT_FALSE(bitmap.TakeBlock(badOffset, size));
    EXPECT_FALSE(bitmap.TakeBlock(nullptr, 0));
    EXPECT_EQ(bitmap.GetWidth(), 3);  // the image it had stays
    EXPECT_NE(bitmap.GetBlock(), nullptr);
}

TEST(BitmapLoaderTest, OneImageOfWordsAsBlueGreenRedAlpha)
{
    const uint32_t pixels[] = {0xFF0000FF, 0x8000FF00, 0x00FF0000, 0x12345678, 1, 2};
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 3, 2));
    EXPECT_EQ(loader->GetImageCount(), 1);
    EXPECT_FALSE(loader->IsAnimated());
    EXPECT_EQ(loader->GetImage(1), nullptr);
    EXPECT_EQ(loader->GetImage(-1), nullptr);
    std::unique_ptr<TBitmap> image(loader->GetImage(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelType(), kBitmapType32);
    EXPECT_EQ(BitmapBlock_ReadU32(image->GetBlock() + 8), kBitmapHeaderSize);
    EXPECT_EQ(Row(*image, 0), (std::vector<uint8_t>{0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0}));
    EXPECT_EQ(Row(*image, 1), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 1, 0, 0, 0, 2, 0, 0, 0}));

    for (auto [p, w, h] : {std::tuple<const uint32_t*, int, int>{nullptr, 3, 2}, {pixels, 0, 2}, {pixels, 3, -1}}) {
        std::unique_ptr<BitmapLoader> none(BitmapLoader_Create(p, w, h));
        EXPECT_EQ(none->GetImageCount(), 0);
        EXPECT_EQ(none->GetImage(0), nullptr);
    }
}

}  // namespace
