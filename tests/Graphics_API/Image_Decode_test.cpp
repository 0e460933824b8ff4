#include "Graphics_API/Image_Decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "Platform/MemoryManager.h"
#include "ImageTestSupport.h"

namespace {

struct DecodeCase {
    const char* name;
    Bytes bytes;
    int32_t width;  // -1: no image
    int32_t height;
    uint32_t firstPixel;
};

TEST(ImageDecode, FormatIsToldBySignature)
{
    PngImage png;
    png.width = 2;
    png.height = 1;
    png.colourType = PNG_COLOR_TYPE_RGB;
    png.rows = {{10, 20, 30, 40, 50, 60}};
    GifImage gif;
    gif.screenWidth = gif.width = 3;
    gif.screenHeight = gif.height = 2;
    gif.globalMap = {1, 2, 3, 4, 5, 6};
    gif.indices = {1, 0, 0, 0, 0, 0};
    const Bytes jpeg = MakeJpeg(8, 8, 1, Bytes(64, 255));
    Bytes jpegWithoutSignature = jpeg;
    jpegWithoutSignature[2] = 0;

    const std::vector<DecodeCase> cases = {
        {"png", MakePng(png), 2, 1, 0xFF0A141Eu},
        {"gif", MakeGif(gif), 3, 2, 0xFF040506u},
        {"jpeg", jpeg, 8, 8, 0xFFFFFFFFu},
        {"bmp is not read here", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, 0},
        {"too short for any signature", {0x89, 'P'}, -1, -1, 0},
        {"empty", {}, -1, -1, 0},
        {"jpeg without its signature", jpegWithoutSignature, -1, -1, 0},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t w = 0;
        int32_t h = 0;
        uint32_t* pixels = Image_Decode(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        if (c.width < 0) {
            EXPECT_EQ(pixels, nullptr);
        } else {
            ASSERT_NE(pixels, nullptr);
            EXPECT_EQ(Hex(pixels[0]), Hex(c.firstPixel));
            EXPECT_EQ(MemoryManager::GetSize(pixels), static_cast<size_t>(w) * h * 4);
        }
        MEM_FREE(pixels);
    }
}

}  // namespace
