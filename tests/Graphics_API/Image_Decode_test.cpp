#include "Graphics_API/Image_Decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "Graphics_API/Image_Pixels.h"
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

// The size check is asked with the size the header declares before a pixel is decoded, also when
// that size is beyond the decoder's own bound (so the check can say why it is refused): refusing it
// decodes nothing, taking it decodes as without a check, and the decoder's own bound still holds
// after. A GIF asks for its screen and then for its first image, which may overhang the screen.
TEST(ImageDecode, SizeCheckIsAskedWithTheDeclaredSizeBeforeAnyPixel)
{
    using Size = std::pair<int32_t, int32_t>;
    std::vector<Size> asked;
    bool take = false;
    const ImageSizeCheck check = [&](int32_t w, int32_t h) {
        asked.emplace_back(w, h);
        return take;
    };
    GifImage overhang;
    overhang.screenWidth = overhang.screenHeight = 2;
    overhang.globalMap = {0, 0, 0, 255, 255, 255};
    overhang.width = overhang.height = 3;
    overhang.indices = Bytes(9, 1);
    PngImage png;
    png.width = 3;
    png.height = 2;
    png.colourType = PNG_COLOR_TYPE_RGB;
    png.rows = {Bytes(9, 7), Bytes(9, 9)};
    struct Case {
        std::string name;
        Bytes bytes;
        std::vector<Size> askedWhenTaken;  // each size asked, in order, when every one is taken
        int64_t decodedWhenTaken;          // pixels whose decoding starts then
        bool decodes;                      // taken, the image decodes whole into its own size
    };
    std::vector<Case> cases = {
        {"png", MakePng(png), {{3, 2}}, 6, true},
        {"jpeg", MakeJpeg(5, 3, 3, Bytes(5 * 3 * 3, 90)), {{5, 3}}, 15, true},
        {"gif image overhanging its screen", MakeGif(overhang), {{2, 2}, {3, 3}}, 9, true},
    };
    // Declared sizes within the decoders' own bound start decoding when taken (and fail, their
    // bytes being far short); 16000 x 16000 is beyond it, so taken it still decodes nothing.
    const Size within(8192, 8192), beyond(16000, 16000);
    for (const Size& size : {within, beyond}) {
        for (DeclaredImage& declared : ImagesDeclaring(size.first, size.second)) {
            std::vector<Size> askedWhenTaken = {size};
            if (declared.format == std::string("gif") && size == within)
                askedWhenTaken.push_back(size);  // the screen is taken, so the image is asked for
            const int64_t pixels = size == within ? int64_t{size.first} * size.second : 0;
            cases.push_back({std::string(declared.format) + " declaring " + std::to_string(size.first),
                             std::move(declared.bytes), askedWhenTaken, pixels, false});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageFormat format = Image_FormatOf(c.bytes.data(), c.bytes.size());
        ASSERT_NE(format, ImageFormat::None);
        int64_t decoded = Image_DecodedPixels();
        asked.clear();
        take = false;
        const DecodedImage refused = Image_DecodeAs(format, c.bytes.data(), c.bytes.size(), check);
        EXPECT_EQ(refused.pixels, nullptr);
        EXPECT_EQ(refused.width, -1);
        EXPECT_EQ(Image_DecodedPixels(), decoded) << "refused before any pixel";
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], c.askedWhenTaken[0]);
        asked.clear();
        take = true;
        decoded = Image_DecodedPixels();
        const DecodedImage taken = Image_DecodeAs(format, c.bytes.data(), c.bytes.size(), check);
        EXPECT_EQ(asked, c.askedWhenTaken);
        EXPECT_EQ(Image_DecodedPixels() - decoded, c.decodedWhenTaken);
        if (c.decodedWhenTaken == 0) {
            EXPECT_EQ(taken.pixels, nullptr) << "the decoder's own bound holds";
            continue;
        }
        if (!c.decodes)
            continue;  // cut short: how much of it a decoder delivers is its own
        ASSERT_NE(taken.pixels, nullptr);
        EXPECT_EQ(Size(taken.width, taken.height), c.askedWhenTaken[0]) << "the image's own size (a GIF's screen)";
    }
    // A GIF's screen alone is a few bytes any file may hold: one whose records do not read up to an
    // image is damaged, not large, and the check is not asked.
    for (const char* after : {"", "garbage", "\x2C\x00"}) {
        SCOPED_TRACE(after);
        Bytes garbled = {'G', 'I', 'F', '8', '9', 'a', 0x80, 0x3E, 0x80, 0x3E, 0x00, 0x00, 0x00};
        garbled.insert(garbled.end(), after, after + std::char_traits<char>::length(after));
        asked.clear();
        const DecodedImage none = Image_DecodeAs(ImageFormat::Gif, garbled.data(), garbled.size(), check);
        EXPECT_EQ(none.pixels, nullptr);
        EXPECT_TRUE(asked.empty());
    }
}

}  // namespace
