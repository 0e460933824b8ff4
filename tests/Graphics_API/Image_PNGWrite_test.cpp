#include "Graphics_API/Image_PNGWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Graphics_API/Image_PNG.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "ImageTestSupport.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// 3 x 2 pixels as the writer takes them: red, green, blue, alpha.
const Bytes kRgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 10, 20, 30, 40, 200, 100, 50, 255};
// The same pixels decoded: words 0xAARRGGBB.
const std::vector<uint32_t> kWords = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x04010203u, 0x280A141Eu, 0xFFC86432u};

std::vector<uint32_t> DecodeFile(const std::string& path)
{
    const std::optional<std::string> file = CLoadSaveTestAreas::Get(path);
    if (!file)
        return {};
    int32_t w = 0;
    int32_t h = 0;
    uint32_t* pixels = PNG_Decode(file->data(), file->size(), &w, &h, false);
    if (pixels == nullptr)
        return {};
    std::vector<uint32_t> words(pixels, pixels + static_cast<size_t>(w) * h);
    PNG_FreeDecoder(pixels);
    return words;
}

TEST(ImagePNGWrite, EncodesRgbaThatDecodesBack)
{
    Bytes png;
    ASSERT_TRUE(PNG_EncodeRGBA(kRgba.data(), 3, 2, &png, true));
    int32_t w = 0;
    int32_t h = 0;
    uint32_t* pixels = PNG_Decode(png.data(), png.size(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 6), kWords);
    PNG_FreeDecoder(pixels);
    // 8-bit RGBA without interlace: bit depth, colour type and interlace bytes of the header.
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
    EXPECT_EQ(png[28], 0);
}

TEST(ImagePNGWrite, NothingToWriteIsRefused)
{
    Bytes png = {1, 2, 3};
    EXPECT_FALSE(PNG_EncodeRGBA(nullptr, 3, 2, &png, true));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(PNG_EncodeRGBA(kRgba.data(), 0, 2, &png, true));
    EXPECT_FALSE(PNG_EncodeRGBA(kRgba.data(), 3, -2, &png, true));
    EXPECT_FALSE(PNG_EncodeRGBA(kRgba.data(), 3, 2, nullptr, true));
}

TEST(ImagePNGWrite, WritesInTheSaveFolderMakingItsFolders)
{
    CLoadSaveTestAreas areas;
    ASSERT_TRUE(write_png_file("shots\\new/one.png", kRgba.data(), 3, 2));
    EXPECT_EQ(DecodeFile(areas.Save() + "/shots/new/one.png"), kWords);
    EXPECT_FALSE(std::filesystem::exists(areas.Game() + "/shots"));

    // A failed write leaves the earlier file as it was.
    EXPECT_FALSE(write_png_file("shots/new/one.png", nullptr, 3, 2));
    EXPECT_EQ(DecodeFile(areas.Save() + "/shots/new/one.png"), kWords);
    // A name leading out of the save folder is refused.
    EXPECT_FALSE(write_png_file("../../outside.png", kRgba.data(), 3, 2));
    EXPECT_FALSE(std::filesystem::exists(areas.DataHome() + "/../outside.png"));
}

}  // namespace
