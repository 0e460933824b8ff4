/*
 * Describes small images as raw PNG rows, encodes them in memory with MakePng and checks what the
 * decoder, the header readers and the size limit make of them. Pixels are compared as 0xAARRGGBB
 * words, with values written out by hand or with a formula that mirrors the generated pattern. The
 * refusal tests cut or alter the bytes of a good file, so they lean on exact chunk offsets: an
 * 8-byte signature, a 25-byte header chunk, then the pixel data chunk at byte 33. Blocks taken
 * straight from PNG_Decode go back through PNG_FreeDecoder.
 */
#include "Graphics_API/Image_PNG.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Image_Pixels.h"
#include "ImageTestSupport.h"

namespace {

// Samples of `bits` bits packed from the high end of each byte, as PNG rows hold them.
Bytes Pack(int bits, const std::vector<int>& values)
{
    // Rounds up to whole bytes, so four 1-bit samples still get one. The bytes must start at zero
    // because the samples are ORed in.
    Bytes out((values.size() * bits + 7) / 8, 0);
    for (size_t k = 0; k < values.size(); ++k) {
        const size_t bit = k * bits;
        // With 2 bits, {0, 1, 2, 3} is shifted by 6, 4, 2 and 0 and gives 0x1B. `bits` must divide
        // 8, or a sample would straddle two bytes and the shift could go negative; a value wider
        // than `bits` would spill into its neighbour.
        out[bit / 8] |= static_cast<uint8_t>(values[k] << (8 - bits - bit % 8));
    }
    return out;
}

// Nothing is masked: a part above 255 would run into the channel above it, so callers pass bytes.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

std::vector<uint32_t> DecodePng(const Bytes& png, int32_t* width = nullptr, int32_t* height = nullptr)
{
    // The lambda fits PNG_Decode to the four-argument callback by fixing its last argument at
    // false.
    Decoded decoded = DecodeWith(
        [](const void* bytes, size_t length, int32_t* w, int32_t* h) { return PNG_Decode(bytes, length, w, h, false); },
        png);
    // Callers that only want the pixels leave the size pointers null.
    if (width != nullptr)
        *width = decoded.width;
    if (height != nullptr)
        *height = decoded.height;
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(decoded.words);
}

struct PngCase {
    const char* name;
    PngImage image;
    std::vector<uint32_t> expected;  // one row of 4 pixels
};

// `row` holds the packed bytes as the file stores them, and its length is not checked here: four
// pixels of 16-bit RGBA need 4 * 4 * 2 = 32 bytes. `trns` holds one alpha byte per palette entry,
// or for grey and RGB one transparent colour in 16-bit big-endian samples.
PngImage Row4(int colourType, int bitDepth, Bytes row, Bytes palette = {}, Bytes trns = {})
{
    PngImage image;
    image.width = 4;
    image.height = 1;
    image.colourType = colourType;
    image.bitDepth = bitDepth;
    image.rows = {std::move(row)};
    image.palette = std::move(palette);
    image.trns = std::move(trns);
    return image;
}

// Four RGB triples, so index 3 is (10, 20, 30).
const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};

// Every kind of image comes out as 4 bytes per pixel: blue, green, red, alpha.
TEST(ImagePNG, EveryKindDecodesToEightBitBgra)
{
    // Rules the expected words pin down: palette entries past the end of a short tRNS are opaque
    // ({0, 128} leaves entries 2 and 3 at 255); a transparent colour for grey or RGB is ignored,
    // so matching pixels keep alpha 255; 16-bit samples keep their high byte without rounding
    // (0x00FF becomes 0); narrow grey is stretched to the full range (2-bit 1 becomes 85, 4-bit 14
    // becomes 14 * 17 = 238).
    const std::vector<PngCase> cases = {
        {"rgba8",
         Row4(PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 255, 12, 13, 14, 128}),
         {Argb(4, 1, 2, 3), Argb(0, 5, 6, 7), Argb(255, 9, 10, 11), Argb(128, 12, 13, 14)}},
        {"rgb8 opaque",
         Row4(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         {Argb(255, 1, 2, 3), Argb(255, 4, 5, 6), Argb(255, 7, 8, 9), Argb(255, 10, 11, 12)}},
        {"rgb8 transparent colour not used",
         Row4(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 1, 2, 3, 0, 0, 0}, {}, {0, 1, 0, 2, 0, 3}),
         {Argb(255, 1, 2, 3), Argb(255, 4, 5, 6), Argb(255, 1, 2, 3), Argb(255, 0, 0, 0)}},
        {"palette8 with tRNS keeps entry alpha",
         Row4(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3}, kPalette, {0, 128}),
         {Argb(0, 255, 0, 0), Argb(128, 0, 255, 0), Argb(255, 0, 0, 255), Argb(255, 10, 20, 30)}},
        {"palette8 without tRNS opaque",
         Row4(PNG_COLOR_TYPE_PALETTE, 8, {3, 2, 1, 0}, kPalette),
         {Argb(255, 10, 20, 30), Argb(255, 0, 0, 255), Argb(255, 0, 255, 0), Argb(255, 255, 0, 0)}},
        {"palette2 without tRNS fully opaque",
         Row4(PNG_COLOR_TYPE_PALETTE, 2, Pack(2, {0, 1, 2, 3}), kPalette),
         {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 0, 255), Argb(255, 10, 20, 30)}},
        {"palette1 with tRNS",
         Row4(PNG_COLOR_TYPE_PALETTE, 1, Pack(1, {0, 1, 1, 0}), {255, 0, 0, 0, 255, 0}, {7}),
         {Argb(7, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 255, 0), Argb(7, 255, 0, 0)}},
        {"rgba16 cut to 8 bits",
         Row4(PNG_COLOR_TYPE_RGB_ALPHA, 16,
              {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0,    1, 0,    2, 0,    3, 0x80, 0,
               1,    1,    2,    2,    3,    3,    4,    4,    0xFE, 0, 0xFD, 0, 0xFC, 0, 0,    0}),
         {Argb(0xFF, 0x12, 0x56, 0x9A), Argb(0x80, 0, 0, 0), Argb(4, 1, 2, 3), Argb(0, 0xFE, 0xFD, 0xFC)}},
        {"rgb16 opaque",
         Row4(PNG_COLOR_TYPE_RGB, 16,
              {0xAA, 1, 0xBB, 2, 0xCC, 3, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         {Argb(255, 0xAA, 0xBB, 0xCC), Argb(255, 0, 0, 0), Argb(255, 1, 2, 3), Argb(255, 255, 255, 255)}},
        {"grey1",
         Row4(PNG_COLOR_TYPE_GRAY, 1, Pack(1, {0, 1, 1, 0})),
         {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255), Argb(255, 255, 255, 255), Argb(255, 0, 0, 0)}},
        {"grey2",
         Row4(PNG_COLOR_TYPE_GRAY, 2, Pack(2, {0, 1, 2, 3})),
         {Argb(255, 0, 0, 0), Argb(255, 85, 85, 85), Argb(255, 170, 170, 170), Argb(255, 255, 255, 255)}},
        {"grey4",
         Row4(PNG_COLOR_TYPE_GRAY, 4, Pack(4, {0, 1, 14, 15})),
         {Argb(255, 0, 0, 0), Argb(255, 17, 17, 17), Argb(255, 238, 238, 238), Argb(255, 255, 255, 255)}},
        {"grey8 with transparent grey not used",
         Row4(PNG_COLOR_TYPE_GRAY, 8, {0, 9, 200, 255}, {}, {0, 9}),
         {Argb(255, 0, 0, 0), Argb(255, 9, 9, 9), Argb(255, 200, 200, 200), Argb(255, 255, 255, 255)}},
        {"grey16",
         Row4(PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x99, 0, 0xFF, 0xFF, 0, 0x80, 0x80}),
         {Argb(255, 0x12, 0x12, 0x12), Argb(255, 0, 0, 0), Argb(255, 255, 255, 255), Argb(255, 0x80, 0x80, 0x80)}},
        {"grey alpha8",
         Row4(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 0, 20, 50, 30, 255, 40, 128}),
         {Argb(0, 10, 10, 10), Argb(50, 20, 20, 20), Argb(255, 30, 30, 30), Argb(128, 40, 40, 40)}},
        {"grey alpha16",
         Row4(PNG_COLOR_TYPE_GRAY_ALPHA, 16, {10, 1, 0, 0, 20, 2, 50, 3, 30, 3, 255, 4, 40, 4, 128, 5}),
         {Argb(0, 10, 10, 10), Argb(50, 20, 20, 20), Argb(255, 30, 30, 30), Argb(128, 40, 40, 40)}},
    };
    for (const PngCase& c : cases) {
        // Every case fails on the same source lines, so the trace is what names the one at fault.
        SCOPED_TRACE(c.name);
        const Bytes png = MakePng(c.image);
        ASSERT_FALSE(png.empty());
        int32_t w = 0;
        int32_t h = 0;
        const std::vector<uint32_t> words = DecodePng(png, &w, &h);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 1);
        // Has to be an ASSERT: the loop below indexes `expected` by the decoded count and would
        // run past its end if there were more words.
        ASSERT_EQ(words.size(), c.expected.size());
        for (size_t k = 0; k < words.size(); ++k)
            EXPECT_EQ(Hex(words[k]), Hex(c.expected[k])) << "pixel " << k;
    }
}

// A pattern whose pixels all differ, so any row or column mixed up by the interlace passes shows.
PngImage Pattern(int width, int height, bool interlaced)
{
    PngImage image;
    image.width = width;
    image.height = height;
    image.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    image.interlaced = interlaced;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            // Red is the column and green the row, which keeps pixels distinct while both sides
            // stay within 256. The casts wrap larger results modulo 256.
            const uint8_t parts[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * 7 + y),
                                      static_cast<uint8_t>(255 - x - y)};
            row.insert(row.end(), parts, parts + 4);
        }
        image.rows.push_back(row);
    }
    return image;
}

// Repeats the formulas of Pattern() in word order, so the two must change together. Pixel (1, 1)
// has red 1, green 1, blue 8 and alpha 253: 0xFD010108.
uint32_t PatternWord(int x, int y)
{
    return Argb(static_cast<uint8_t>(255 - x - y), static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                static_cast<uint8_t>(x * 7 + y));
}

TEST(ImagePNG, InterlacedImageMatchesItsPlainTwin)
{
    // Neither side is a multiple of 8, the size of the Adam7 interlace block, so the passes also
    // have to cope with partial blocks at the right and bottom edges.
    const int w = 11;
    const int h = 9;
    const std::vector<uint32_t> plain = DecodePng(MakePng(Pattern(w, h, false)));
    const std::vector<uint32_t> interlaced = DecodePng(MakePng(Pattern(w, h, true)));
    ASSERT_EQ(plain.size(), static_cast<size_t>(w * h));
    EXPECT_EQ(interlaced, plain);
    // Equality alone would also hold if both decodes were wrong in the same way; checking the
    // plain one against the formula rules that out.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(Hex(plain[y * w + x]), Hex(PatternWord(x, y))) << x << "," << y;
}

// Each call decodes the bytes it is given, even while an earlier block is still held.
TEST(ImagePNG, DecodingIsPerCall)
{
    const Bytes first = MakePng(Pattern(3, 2, false));
    const Bytes second = MakePng(Row4(PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4}));
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // Both blocks are held at once and the images differ in size and kind, so a buffer or size
    // shared between calls would show up in the checks below.
    uint32_t* a = PNG_Decode(first.data(), first.size(), &w1, &h1, false);
    uint32_t* b = PNG_Decode(second.data(), second.size(), &w2, &h2, true);
    // These stop the test before the null pointers could be indexed below.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(w1, 3);
    EXPECT_EQ(h1, 2);
    EXPECT_EQ(w2, 4);
    EXPECT_EQ(h2, 1);
    // In a row of 3 pixels, index 4 is x = 1, y = 1.
    EXPECT_EQ(a[4], PatternWord(1, 1));
    EXPECT_EQ(b[3], Argb(255, 4, 4, 4));
    PNG_FreeDecoder(a);
    PNG_FreeDecoder(b);
    // Freeing null must be harmless; TruncatedImagesAreRefusedAtEveryLength relies on it for
    // refused images.
    PNG_FreeDecoder(nullptr);
}

TEST(ImagePNG, GetSizeReadsOnlyTheHeader)
{
    Bytes png = MakePng(Pattern(5, 3, false));
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_TRUE(PNG_GetSize(png.data(), png.size(), &w, &h, false));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // The header alone is enough: the pixel data may be missing.
    EXPECT_TRUE(PNG_GetSize(png.data(), 33 + 8, &w, &h, false));
    // Twenty bytes end right after the width field (bytes 16 to 19), inside the header chunk. Both
    // outputs still hold 5 and 3 from the calls above, so the -1 values prove that a failure
    // overwrites them.
    EXPECT_FALSE(PNG_GetSize(png.data(), 20, &w, &h, false));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

// Cut at every length, nothing is read beyond the bytes given (ASan watches a block of exactly
// that size): the answer is no image, or the whole image when only bytes after the pixel data
// (checksums, the end chunk) are missing.
TEST(ImagePNG, TruncatedImagesAreRefusedAtEveryLength)
{
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const Bytes png = MakePng(Pattern(6, 5, interlaced));
        const std::vector<uint32_t> whole = DecodePng(png);
        // The sum holds only while the pixel data is one IDAT chunk directly followed by the
        // 12-byte end chunk. From this length on, all the compressed pixels are present.
        const size_t pixelDataEnd = png.size() - 12 - 4 - 4;  // end chunk, IDAT crc, zlib checksum
        for (size_t length = 0; length < png.size(); ++length) {
            // A fresh copy for each length puts the end of the heap block at the cut; passing a
            // shorter length over the full buffer would hide reads past it.
            const Bytes cut(png.begin(), png.begin() + static_cast<ptrdiff_t>(length));
            int32_t w = 0;
            int32_t h = 0;
            // data() of an empty vector may or may not be null, so the zero-length case passes
            // null explicitly.
            uint32_t* pixels = PNG_Decode(cut.empty() ? nullptr : cut.data(), cut.size(), &w, &h, false);
            // Refusal is accepted at any length, even past pixelDataEnd; only success is tied to a
            // minimum length.
            if (pixels == nullptr) {
                EXPECT_EQ(w, -1);
                EXPECT_EQ(h, -1);
            } else {
                EXPECT_GE(length, pixelDataEnd);
                EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + whole.size()), whole) << "length " << length;
            }
            PNG_FreeDecoder(pixels);
        }
    }
}

TEST(ImagePNG, DamagedImagesAreRefused)
{
    const Bytes good = MakePng(Pattern(4, 4, false));
    // A chunk is a 4-byte length, a 4-byte type, its data and a CRC. From kIhdr, the width is
    // therefore at +8, the height at +12 and the colour type at +17.
    constexpr size_t kIhdr = 8;  // the header chunk follows the signature
    struct Damage {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; kIhdr is a
        // constant expression and needs no capture.
        void (*apply)(Bytes&);
    };
    const std::vector<Damage> cases = {
        {"signature", [](Bytes& b) { b[1] = 'Q'; }},
        {"header crc", [](Bytes& b) { b[kIhdr + 8] ^= 1; }},
        {"too large to hold",
         [](Bytes& b) {
             // 0xEA60 is 60000, written to the low two bytes of each big-endian field. At 4 bytes
             // a pixel the image would need 14.4 GB.
             for (size_t k : {kIhdr + 8, kIhdr + 12}) {  // width and height 60000, within libpng's limits
                 b[k + 2] = 0xEA;
                 b[k + 3] = 0x60;
             }
             // With a stale CRC the file would be refused for its checksum and the size would
             // never be tested; the other header cases repair it for the same reason.
             FixPngCrc(b, kIhdr);
         }},
        {"beyond libpng's limits",
         [](Bytes& b) {
             // This is the second-highest byte of the width, taking it past one million, libpng's
             // default limit for a side.
             b[kIhdr + 9] = 0x10;  // width 0x00100000
             FixPngCrc(b, kIhdr);
         }},
        {"zero width",
         [](Bytes& b) {
             for (size_t k = 0; k < 4; ++k)
                 b[kIhdr + 8 + k] = 0;
             FixPngCrc(b, kIhdr);
         }},
        {"bad colour type",
         [](Bytes& b) {
             // PNG defines colour types 0, 2, 3, 4 and 6 only.
             b[kIhdr + 17] = 5;
             FixPngCrc(b, kIhdr);
         }},
        {"pixel data garbage",
         [](Bytes& b) {
             const size_t idat = 33;
             // Skips the chunk's length and type and overwrites the start of the zlib stream. The
             // low four bits of its first byte must be 8 for deflate, and 0xA5 has 5 there.
             for (size_t k = idat + 8; k < idat + 20; ++k)
                 b[k] = 0xA5;
             FixPngCrc(b, idat);
         }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // Each case damages its own copy, so no damage carries over to the next.
        Bytes png = good;
        d.apply(png);
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(PNG_Decode(png.data(), png.size(), &w, &h, false), nullptr);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
    // Null data with a nonzero length, and null size pointers, must not be dereferenced.
    EXPECT_EQ(PNG_Decode(nullptr, 100, nullptr, nullptr, false), nullptr);
}

// The header fills the format and the packed size and keeps the mip-level bits; anything that
// cannot be read, or a side the 13-bit fields cannot hold, leaves the record alone.
TEST(ImagePNG, GetInfoFillsTheTextureRecord)
{
    const Bytes png = MakePng(Pattern(5, 3, false));
    D3DTexture texture;
    // The levels are stored less one from bit 26 up, so 2 reads back as 3.
    texture.packedSize = 2u << 26;  // three mip levels
    ASSERT_TRUE(PNG_GetInfo(png.data(), png.size(), &texture));
    EXPECT_EQ(texture.format, 6);
    EXPECT_EQ(texture.Width(), 5);
    EXPECT_EQ(texture.Height(), 3);
    EXPECT_EQ(texture.Levels(), 3);

    // Rewrites the big-endian width at bytes 16 to 19: 8192 becomes 00 00 20 00. The pixel data no
    // longer fits the header, which does not matter to a call that reads only the header.
    auto withWidth = [&](uint32_t width) {
        Bytes wide = png;
        for (int k = 0; k < 4; ++k)
            wide[16 + k] = static_cast<uint8_t>(width >> (24 - 8 * k));
        FixPngCrc(wide, 8);
        return wide;
    };
    // Thirteen bits reach 8191, so 8192 fits only because the side is stored less one; 8193 is the
    // first width to be refused.
    const Bytes widest = withWidth(8192);
    ASSERT_TRUE(PNG_GetInfo(widest.data(), widest.size(), &texture));
    EXPECT_EQ(texture.Width(), 8192);

    const Bytes garbage(64, 0xA5);
    const Bytes tooWide = withWidth(8193);
    const struct {
        const char* name;
        const Bytes bytes;
    } bad[] = {{"garbage", garbage}, {"header cut short", Bytes(png.begin(), png.begin() + 20)}, {"too wide", tooWide}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // Recognisable values set beforehand show whether a failed call wrote to the record.
        D3DTexture record;
        record.format = 3;
        record.packedSize = 0x1234;
        EXPECT_FALSE(PNG_GetInfo(c.bytes.data(), c.bytes.size(), &record));
        EXPECT_EQ(record.format, 3);
        EXPECT_EQ(record.packedSize, 0x1234u);
    }
    EXPECT_FALSE(PNG_GetInfo(png.data(), png.size(), nullptr));
}

TEST(ImagePixels, SizeLimits)
{
    EXPECT_TRUE(Image_SizeFits(1, 1));
    // The limit is on the pixel count: this and 65536 x 1024 are both exactly 2^26 pixels, and one
    // more row of 8192 is too many.
    EXPECT_TRUE(Image_SizeFits(8192, 8192));
    EXPECT_TRUE(Image_SizeFits(65536, 1024));
    EXPECT_FALSE(Image_SizeFits(8192, 8193));
    EXPECT_FALSE(Image_SizeFits(0, 5));
    EXPECT_FALSE(Image_SizeFits(5, -1));
    // The product is 2^32, which would wrap to 0 in 32-bit arithmetic and look small.
    EXPECT_FALSE(Image_SizeFits(65536, 65536));
    EXPECT_FALSE(Image_SizeFits(int64_t{1} << 40, 1));
    EXPECT_EQ(Image_AllocPixels(0, 1, true), nullptr);
}

}  // namespace
