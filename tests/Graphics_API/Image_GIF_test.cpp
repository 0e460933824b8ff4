#include "Graphics_API/Image_GIF.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ImageTestSupport.h"

namespace {

const Bytes kMap = {255, 0, 0, 0, 255, 0, 0, 0, 255, 40, 50, 60};  // red, green, blue, grey-ish
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kFourth = 0xFF28323Cu;

GifImage Full(int w, int h, Bytes indices)
{
    GifImage image;
    image.screenWidth = w;
    image.screenHeight = h;
    image.globalMap = kMap;
    image.width = w;
    image.height = h;
    image.indices = std::move(indices);
    return image;
}

Decoded DecodeGif(const Bytes& gif)
{
    return DecodeWith(
        [](const void* bytes, size_t length, int32_t* w, int32_t* h) { return GIF_Decode(bytes, length, w, h); }, gif);
}

struct GifCase {
    const char* name;
    GifImage image;
    std::vector<uint32_t> expected;
};

TEST(ImageGIF, FirstImageOnTheScreen)
{
    GifImage transparent = Full(4, 1, {0, 1, 2, 1});
    transparent.gcbFlags = 0x01;
    transparent.transparentIndex = 1;
    GifImage flagClear = transparent;
    flagClear.gcbFlags = 0x00;
    // A frame smaller than the screen lands at its place; the rest of the screen is transparent.
    GifImage placed;
    placed.screenWidth = 3;
    placed.screenHeight = 2;
    placed.globalMap = kMap;
    placed.left = 1;
    placed.top = 1;
    placed.width = 2;
    placed.height = 1;
    placed.indices = {2, 3};
    // Without a global map the frame's own map is used; a local map wins over the global one.
    GifImage localOnly = Full(2, 1, {3, 0});
    localOnly.globalMap.clear();
    localOnly.localMap = kMap;
    GifImage localWins = Full(2, 1, {0, 1});
    localWins.localMap = {9, 9, 9, 8, 8, 8};
    GifImage interlaced = Full(1, 9, {0, 1, 2, 3, 0, 1, 2, 3, 0});
    interlaced.interlaced = true;

    const std::vector<GifCase> cases = {
        {"plain", Full(4, 1, {0, 1, 2, 3}), {kRed, kGreen, kBlue, kFourth}},
        {"transparent index", transparent, {kRed, 0, kBlue, 0}},
        {"transparency bit clear", flagClear, {kRed, kGreen, kBlue, kGreen}},
        {"frame placed", placed, {0, 0, 0, 0, kBlue, kFourth}},
        {"no global map", localOnly, {kFourth, kRed}},
        {"local map wins", localWins, {0xFF090909u, 0xFF080808u}},
        {"interlaced", interlaced, {kRed, kGreen, kBlue, kFourth, kRed, kGreen, kBlue, kFourth, kRed}},
    };
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = MakeGif(c.image);
        ASSERT_FALSE(gif.empty());
        const Decoded d = DecodeGif(gif);
        EXPECT_EQ(d.width, c.image.screenWidth);
        EXPECT_EQ(d.height, c.image.screenHeight);
        ASSERT_EQ(d.words.size(), c.expected.size());
        for (size_t k = 0; k < d.words.size(); ++k)
            EXPECT_EQ(Hex(d.words[k]), Hex(c.expected[k])) << "pixel " << k;
    }
}

// Indices the map does not hold are transparent, not read from beyond the map. giflib's encoder
// masks indices to the map's size, so the global map of a 4-colour file is cut to 2 entries.
TEST(ImageGIF, IndexBeyondTheMapIsTransparent)
{
    Bytes gif = MakeGif(Full(4, 1, {0, 1, 2, 3}));
    ASSERT_EQ(gif[10] & 0x87, 0x81);  // global map of 2^(1 + 1) entries
    gif[10] = static_cast<uint8_t>(gif[10] & ~0x07);
    gif.erase(gif.begin() + 13 + 6, gif.begin() + 13 + 12);
    const Decoded d = DecodeGif(gif);
    EXPECT_EQ(d.words, (std::vector<uint32_t>{kRed, kGreen, 0, 0}));
}

// A frame reaching past the screen is clipped to it.
TEST(ImageGIF, FrameOutsideTheScreenIsClipped)
{
    GifImage image = Full(2, 2, {0, 1, 2, 3, 0, 1, 2, 3, 0});
    image.left = 1;
    image.top = 1;
    image.width = 3;
    image.height = 3;
    const Decoded d = DecodeGif(MakeGif(image));
    ASSERT_EQ(d.words.size(), 4u);
    EXPECT_EQ(d.words, (std::vector<uint32_t>{0, 0, 0, kRed}));
}

TEST(ImageGIF, ImagesWithoutColoursOrPixelsAreRefused)
{
    GifImage noMap = Full(2, 1, {0, 1});
    noMap.globalMap.clear();
    EXPECT_TRUE(DecodeGif(MakeGif(noMap)).words.empty());

    // A screen description and the trailer but no image.
    const Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3B};
    const Decoded d = DecodeGif(noImage);
    EXPECT_TRUE(d.words.empty());
    EXPECT_EQ(d.width, -1);
}

TEST(ImageGIF, TruncatedAndDamagedFilesAreRefused)
{
    GifImage image = Full(4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1});
    image.gcbFlags = 1;
    image.transparentIndex = 2;
    const Bytes gif = MakeGif(image);
    const std::vector<uint32_t> whole = DecodeGif(gif).words;
    ASSERT_EQ(whole.size(), 12u);
    for (size_t length = 0; length + 1 < gif.size(); ++length) {  // the trailer alone may go
        const Bytes cut(gif.begin(), gif.begin() + static_cast<ptrdiff_t>(length));
        const Decoded d = DecodeGif(cut);
        EXPECT_TRUE(d.words.empty()) << "length " << length;
        EXPECT_EQ(d.width, -1);
    }

    // The image descriptor follows the header (13), the global map (12 bytes padded to 4
    // entries) and the graphic-control extension (8).
    const size_t descriptor = 13 + 12 + 8;
    ASSERT_EQ(gif[descriptor], 0x2C);
    struct Damage {
        const char* name;
        size_t at;
        Bytes bytes;
    };
    const std::vector<Damage> cases = {
        {"unknown block", descriptor, {0x99}},
        {"lzw code size 13", descriptor + 10, {13}},
        {"screen size 0", 6, {0, 0, 0, 0}},
        {"screen too large to hold", 6, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"frame too large to hold", descriptor + 5, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"frame size 0", descriptor + 5, {0, 0, 0, 0}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = gif;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<ptrdiff_t>(c.at));
        const Decoded d = DecodeGif(damaged);
        EXPECT_TRUE(d.words.empty());
        EXPECT_EQ(d.width, -1);
    }
}

}  // namespace
