/*
 * Checks a 32-bit bitmap class from loading to saving: stream records, copies, colour keying, edge
 * smoothing, alpha, resizing, bounds, platform bitmaps, gradients and PNG. Most cases build a
 * bitmap from literal words through the raw stream record, run one operation and compare the
 * resulting words, top row first, as 0xAARRGGBB. The factories tested with bad input answer with
 * an object whose IsValid() is false, not with null, so results are dereferenced without a check.
 * Those objects belong to the caller, hence the unique_ptr wrapper.
 */
#include "Graphics/Graphics_Bitmap32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Base_Bitmap.h"
#include "Graphics_API/ImageTestSupport.h"
#include "Graphics_API/Image_PNG.h"
#include "Support/SupportTestFolder.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"

namespace {

using Bitmap = std::unique_ptr<CBitmap32>;
using Words = std::vector<uint32_t>;

// GetData reports its size in bytes, hence the division by 4. Null data, which an invalid or
// zero-width bitmap has, becomes an empty vector, so tests can compare without a check of their
// own.
Words Pixels(const CBitmap32& bitmap)
{
    int32_t size = 0;
    const uint32_t* data = bitmap.GetData(&size);
    return data != nullptr ? Words(data, data + size / 4) : Words{};
}

// A bitmap holding the given words, w x h, made through a version-800 record.
Bitmap Make(int32_t w, int32_t h, const Words& words)
{
    // The record is version, width, height, byte count, then the raw words. The byte count comes
    // from the vector and not from w * h, so a caller must pass exactly w * h words to get a valid
    // bitmap.
    CStream stream;
    stream.WriteInteger(CBitmap32::kStreamVersionRaw);
    stream.WriteInteger(w);
    stream.WriteInteger(h);
    stream.WriteInteger(static_cast<int32_t>(words.size() * 4));
    stream.WriteBytes(words.data(), static_cast<int64_t>(words.size() * 4));
    // Loading starts at the current position, which is behind the record after writing.
    stream.SetPosition(0);
    return Bitmap(CBitmap32::CreateFromStream(&stream));
}

TEST(Bitmap32, StreamRoundTripOfVersion540)
{
    const Words words = {0x11223344u, 0xFF000000u, 0x00ABCDEFu, 0x80808080u, 1u, 2u};
    const Bitmap original = Make(3, 2, words);
    ASSERT_TRUE(original->IsValid());
    CStream stream;
    original->SaveToStream(&stream);
    Bitmap(new CBitmap32())->SaveToStream(&stream);  // an invalid one: 540 and false
    // A zero-width rectangle inside the source is accepted: the result is valid but has no pixels,
    // a state the format must keep apart from invalid.
    const Bitmap empty(CBitmap32::CreateSubRect(original.get(), 1, 1, 0, 1));
    ASSERT_TRUE(empty->IsValid());
    empty->SaveToStream(&stream);
    // Cuts the stream right behind the third record, so that Remaining() can reach 0 at the end
    // only if the loads consume exactly what was saved.
    stream.TrimToPosition();

    stream.SetPosition(0);
    // The header is read by hand first, so a change made to both writer and reader alike would
    // still be noticed here.
    EXPECT_EQ(stream.ReadInteger(), 540);
    EXPECT_TRUE(stream.ReadBoolean());
    EXPECT_EQ(stream.ReadInteger(), 3);
    EXPECT_EQ(stream.ReadInteger(), 2);
    stream.SetPosition(0);
    const Bitmap copy(CBitmap32::CreateFromStream(&stream));
    ASSERT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->GetWidth(), 3);
    EXPECT_EQ(copy->GetHeight(), 2);
    EXPECT_EQ(copy->GetByteSize(), 24);
    EXPECT_EQ(Pixels(*copy), words);
    // The second and third loads go on where the one before stopped. They work only if each load
    // ends exactly at its record's end, compressed pixels included.
    const Bitmap invalid(CBitmap32::CreateFromStream(&stream));
    EXPECT_FALSE(invalid->IsValid());
    const Bitmap emptyCopy(CBitmap32::CreateFromStream(&stream));
    EXPECT_TRUE(emptyCopy->IsValid());
    EXPECT_EQ(emptyCopy->GetWidth(), 0);
    EXPECT_EQ(emptyCopy->GetHeight(), 1);
    // Null data alone does not mean invalid: this bitmap is 0 x 1 and valid. IsValid() is the test
    // to use.
    EXPECT_EQ(emptyCopy->GetData(), nullptr);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(Bitmap32, ReadsVersion800)
{
    const Bitmap bitmap = Make(2, 1, {0xFF0000FFu, 0x7F00FF00u});
    ASSERT_TRUE(bitmap->IsValid());
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(Pixels(*bitmap), (Words{0xFF0000FFu, 0x7F00FF00u}));
}

// Unknown versions and damaged records give an invalid bitmap, never pixels from outside the data.
TEST(Bitmap32, BadRecordsGiveInvalidBitmaps)
{
    struct Record {
        const char* name;
        std::vector<int32_t> integers;
        bool zlibPixels;  // append a zlib sub-stream of 8 bytes
    };
    // Each row should fail for the reason in its name. The 799 row would be a complete 1 x 1 raw
    // record but for its version. A 3 x 1 image needs 12 bytes and the sub-stream has 8. 0x10000 x
    // 0x10000 is 2^32 pixels, which wraps to 0 in 32 bits, so a size check in that width would let
    // it pass. A height of -4 gives a negative size, which 0 bytes would seem to cover.
    const std::vector<Record> cases = {
        {"version 0", {0, 1, 1, 1}, true},
        {"version 541", {541, 1, 1, 1}, true},
        {"version 799", {799, 1, 1, 4, 0}, false},
        {"empty stream", {}, false},
        {"540 invalid flag", {540, 0, 1, 1}, true},
        {"540 negative width", {540, 1, -1, 2}, true},
        {"540 pixels shorter than the image", {540, 1, 3, 1}, true},
        {"540 cut before the pixels", {540, 1, 2, 1}, false},
        {"540 too large", {540, 1, 0x10000, 0x10000}, true},
        {"800 pixels shorter than the image", {800, 2, 2, 8, 1, 2}, false},
        {"800 negative height", {800, 1, -4, 0}, false},
        {"800 cut short", {800, 2}, false},
    };
    for (const Record& r : cases) {
        SCOPED_TRACE(r.name);
        CStream stream;
        for (int32_t value : r.integers)
            stream.WriteInteger(value);
        if (r.zlibPixels) {
            // Two integers make 8 bytes, enough for two pixels, so the 1 x 1 rows have more data
            // than they need and cannot fail for lack of it.
            CStream pixels;
            pixels.WriteInteger(1);
            pixels.WriteInteger(2);
            ASSERT_TRUE(ZCompressStream(&stream, &pixels));
        }
        stream.TrimToPosition();
        stream.SetPosition(0);
        const Bitmap bitmap(CBitmap32::CreateFromStream(&stream));
        EXPECT_FALSE(bitmap->IsValid());
        EXPECT_EQ(bitmap->GetData(), nullptr);
    }
    EXPECT_FALSE(Bitmap(CBitmap32::CreateFromStream(nullptr))->IsValid());
}

TEST(Bitmap32, CopiesAndRectangles)
{
    const Bitmap source = Make(3, 2, {1, 2, 3, 4, 5, 6});
    const Bitmap copy(CBitmap32::CreateCopy(source.get()));
    EXPECT_EQ(Pixels(*copy), Pixels(*source));
    // The copy has its own buffer, so changing one bitmap leaves the other alone.
    EXPECT_NE(copy->GetData(), source->GetData());
    EXPECT_FALSE(Bitmap(CBitmap32::CreateCopy(nullptr))->IsValid());

    // The source rows are 1 2 3 and 4 5 6; columns 1 and 2 of both give 2 3 and 5 6.
    const Bitmap inner(CBitmap32::CreateSubRect(source.get(), 1, 0, 2, 2));
    ASSERT_TRUE(inner->IsValid());
    EXPECT_EQ(Pixels(*inner), (Words{2, 3, 5, 6}));
    struct Rect {
        int32_t x, y, w, h;
    };
    // Rectangles that leave the source are refused, not clipped: 1 + 3 passes the width of 3 and 1
    // + 2 the height of 2. In the last one 2 + 0x7FFFFFFF overflows int32_t, so a bounds check
    // must not add x and w in that type.
    for (const Rect& r : {Rect{1, 0, 3, 2}, Rect{0, 1, 3, 2}, Rect{-1, 0, 1, 1}, Rect{0, -1, 1, 1}, Rect{0, 0, -1, 1},
                          Rect{2, 0, 0x7FFFFFFF, 1}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
        EXPECT_FALSE(Bitmap(CBitmap32::CreateSubRect(source.get(), r.x, r.y, r.w, r.h))->IsValid());
    }

    // Assign takes validity, size and pixels; an invalid bitmap makes the target invalid.
    const Bitmap target = Make(1, 1, {9});
    target->Assign(inner.get());
    EXPECT_EQ(target->GetWidth(), 2);
    EXPECT_EQ(Pixels(*target), (Words{2, 3, 5, 6}));
    // Null leaves the target as it was, unlike CreateCopy, where null gives an invalid bitmap.
    target->Assign(nullptr);
    EXPECT_TRUE(target->IsValid());
    const Bitmap invalid(new CBitmap32());
    target->Assign(invalid.get());
    EXPECT_FALSE(target->IsValid());
    EXPECT_EQ(target->GetByteSize(), 0);
}

TEST(Bitmap32, FilledTakesBgrColourWords)
{
    // The height of 0 is raised to 1. The colour word 0x00332211 has blue 0x33, green 0x22 and red
    // 0x11, so it is stored as 0xFF112233 with full alpha.
    const Bitmap filled(CBitmap32::CreateFilled(2, 0, 0x00332211u));
    ASSERT_TRUE(filled->IsValid());
    EXPECT_EQ(filled->GetWidth(), 2);
    EXPECT_EQ(filled->GetHeight(), 1);
    EXPECT_EQ(Pixels(*filled), (Words{0xFF112233u, 0xFF112233u}));
}

// Magenta in the bottom-left corner keys out every magenta pixel; each takes the colour of an
// opaque neighbour, left first, then right, above, below.
TEST(Bitmap32, KeyingOutTheCornerColourBleedsNeighbours)
{
    constexpr uint32_t M = 0xFFFF00FFu;
    // The key colour is read from index 6, the first pixel of the last row.
    const Bitmap bitmap = Make(3, 3,
                               {0xFF000001u, M, 0xFF000003u,  //
                                M, M, 0xFF000006u,            //
                                M, 0xFF000008u, M});
    bitmap->KeyOutCornerColour();
    // Keyed pixels get alpha 0 and only the colour of the neighbour. The middle pixel finds its
    // left neighbour keyed as well and takes 6 from the right; the one at index 3 has no left, a
    // keyed right, and so takes 1 from above.
    EXPECT_EQ(Pixels(*bitmap), (Words{0xFF000001u, 0x00000001u, 0xFF000003u,  //
                                      0x00000001u, 0x00000006u, 0xFF000006u,  //
                                      0x00000008u, 0xFF000008u, 0x00000008u}))
        << "left wins, then right, above, below; bled pixels are no source";
}

TEST(Bitmap32, SmoothingTakesAlphaBesideTransparentPixels)
{
    // A 4 x 3 opaque block with transparent pixels at (0,0), and a column at x = 3 rows 0..2.
    Words words(12, 0xFF102030u);
    for (size_t k : {size_t{0}, size_t{3}, size_t{7}, size_t{11}})
        words[k] = 0x00102030u;
    const Bitmap bitmap = Make(4, 3, words);
    bitmap->SmoothEdges();
    const Words out = Pixels(*bitmap);
    // Each transparent pixel among the eight neighbours costs 0x20 of alpha: one gives 0xFF - 0x20
    // = 0xDF, three give 0xFF - 0x60 = 0x9F. Index 8 lies in the bottom-left corner and keeps
    // 0xFF, so places outside the bitmap do not count as transparent.
    EXPECT_EQ(out[1] >> 24, 0xDFu) << "one transparent neighbour (0,0) besides the column two away";
    EXPECT_EQ(out[6] >> 24, 0x9Fu) << "three transparent neighbours";
    EXPECT_EQ(out[8] >> 24, 0xFFu) << "none";
    EXPECT_EQ(out[0], 0x00102030u);
}

TEST(Bitmap32, AlphaOperations)
{
    const Bitmap bitmap = Make(2, 2, {0xFF112233u, 0x10112233u, 0x80000000u, 0xFFFFFFFFu});
    bitmap->SetAlphaAll(0x40);
    EXPECT_EQ(Pixels(*bitmap), (Words{0x40112233u, 0x40112233u, 0x40000000u, 0x40FFFFFFu}));

    // Over the shared area (1 x 2): alpha = min(own, (r + g + b) / 3 of the other).
    const Bitmap target = Make(2, 2, {0xFF010203u, 0x20FFFFFFu, 0xFF000000u, 0xFFABCDEFu});
    // Only column 0 is shared. Its first mask word averages (0x30 + 0x60 + 0x90) / 3 = 0x60, below
    // the target's 0xFF, so 0x60 is taken; the mask's own alpha of 0 plays no part. The second
    // averages 0xFF and changes nothing.
    const Bitmap mask = Make(1, 2, {0x00306090u, 0xFFFFFFFFu});
    target->SetAlphaFrom(mask.get());
    EXPECT_EQ(Pixels(*target), (Words{0x60010203u, 0x20FFFFFFu, 0xFF000000u, 0xFFABCDEFu}));
    target->SetAlphaFrom(nullptr);
    EXPECT_EQ(Pixels(*target)[0], 0x60010203u);
}

TEST(Bitmap32, ResizeRepeatsNearestPixels)
{
    const Bitmap bitmap = Make(2, 2, {1, 2, 3, 4});
    bitmap->Resize(4, 4);
    EXPECT_EQ(bitmap->GetByteSize(), 64);
    // Going from 2 to 4, target columns 0 to 3 read source columns 0, 0, 1, 1, and rows do the
    // same.
    EXPECT_EQ(Pixels(*bitmap), (Words{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    // This starts from the 4 x 4 result, not the first bitmap: column 0 of rows 0 and 2 holds 1
    // and 3.
    bitmap->Resize(1, 2);
    EXPECT_EQ(Pixels(*bitmap), (Words{1, 3}));
    // Sizes that are zero, negative or too large are ignored, and the old size and pixels stay.
    for (auto [w, h] : {std::pair{0, 3}, std::pair{3, -1}, std::pair{0x10000, 0x10000}}) {
        bitmap->Resize(w, h);
        EXPECT_EQ(bitmap->GetWidth(), 1);
        EXPECT_EQ(Pixels(*bitmap), (Words{1, 3}));
    }
}

TEST(Bitmap32, OpaqueBounds)
{
    const Bitmap clear = Make(10, 10, Words(100, 0x00FFFFFFu));
    // With no opaque pixel the result is inverted, left 9 and right 0, so a caller can tell by
    // left > right. The pixels are white with alpha 0, which shows that colour does not count.
    const IntRect none = clear->GetOpaqueBounds();
    EXPECT_EQ(none.left, 9);
    EXPECT_EQ(none.top, 9);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);

    Words words(12, 0);
    // Pixels (2,1) and (1,2) are set. An alpha of 1 is enough to count, and right and bottom are
    // inclusive.
    words[1 * 4 + 2] = 0x01000000u;
    words[2 * 4 + 1] = 0xFF000000u;
    const IntRect some = Make(4, 3, words)->GetOpaqueBounds();
    EXPECT_EQ(some.left, 1);
    EXPECT_EQ(some.top, 1);
    EXPECT_EQ(some.right, 2);
    EXPECT_EQ(some.bottom, 2);

    const IntRect invalid = CBitmap32().GetOpaqueBounds();
    // The OR is 0 only if all four sides are 0.
    EXPECT_EQ(invalid.left | invalid.top | invalid.right | invalid.bottom, 0);
}

TEST(Bitmap32, PlatformBitmapConversions)
{
    const Bitmap bitmap = Make(2, 1, {0x80112233u, 0xFF445566u});
    // The new platform bitmap belongs to the caller.
    std::unique_ptr<TBitmap> rgba(bitmap->ToTBitmap());
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->GetPixelType(), kBitmapType32);
    // The 32-bit form stores red, green, blue, alpha, while the 24-bit one below stores blue,
    // green, red. That is why only the 24-bit way back restores the colours unchanged.
    const uint8_t* bytes = rgba->GetScanline(0, nullptr, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
              (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0xFF}));
    // Back with alpha: red and blue come back exchanged; keyed: opaque.
    EXPECT_EQ(Pixels(*Bitmap(CBitmap32::CreateFromTBitmapAlpha(rgba.get(), false, false))),
              (Words{0x80332211u, 0xFF665544u}));
    EXPECT_EQ(Pixels(*Bitmap(CBitmap32::CreateFromTBitmapChoose(rgba.get(), false, false, false))),
              (Words{0xFF332211u, 0xFF665544u}));

    std::unique_ptr<TBitmap> rgb(bitmap->ToTBitmapRGB());
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixelType(), kBitmapType24);
    bytes = rgb->GetScanline(0, nullptr, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x66, 0x55, 0x44}));
    EXPECT_EQ(Pixels(*Bitmap(CBitmap32::CreateFromTBitmap(rgb.get(), false, false))),
              (Words{0xFF112233u, 0xFF445566u}));
    // Only 24-bit and 32-bit sources are taken; the alpha path only 32-bit ones.
    EXPECT_FALSE(Bitmap(CBitmap32::CreateFromTBitmapAlpha(rgb.get(), false, false))->IsValid());
    TBitmap paletted;
    paletted.SetPixelType(kBitmapType8);
    paletted.SetWidth(2);
    paletted.SetHeight(2);
    EXPECT_FALSE(Bitmap(CBitmap32::CreateFromTBitmap(&paletted, false, false))->IsValid());
    EXPECT_FALSE(Bitmap(CBitmap32::CreateFromTBitmap(nullptr, false, false))->IsValid());
    EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
}

TEST(Bitmap32, FromPlatformBitmapKeyedAndSmoothed)
{
    // 24-bit 3 x 1: blue, the key colour, blue; key colour in the bottom-left corner too.
    TBitmap source;
    source.SetPixelType(kBitmapType24);
    source.SetWidth(3);
    source.SetHeight(2);
    // The size and pixel type must be set before the rows are reached. The copy writes both rows
    // at once, 9 bytes each, and so relies on the second following the first without padding.
    uint8_t* bytes = source.GetScanline(0, nullptr, nullptr);
    const uint8_t rows[18] = {255, 0, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0};
    std::copy(rows, rows + 18, bytes);
    const Bitmap keyed(CBitmap32::CreateFromTBitmapKeyed(&source, true, false));
    // The fourth pixel is the bottom-left corner and sets the key. Both keyed pixels end with
    // alpha 0 and the blue of a neighbour.
    EXPECT_EQ(Pixels(*keyed), (Words{0xFF0000FFu, 0x000000FFu, 0xFF0000FFu, 0x000000FFu, 0xFF0000FFu, 0xFF0000FFu}));
    const Bitmap smoothed(CBitmap32::CreateFromTBitmapKeyed(&source, true, true));
    // Smoothing runs after keying: two transparent neighbours give 0xFF - 0x40 = 0xBF, one gives
    // 0xDF.
    EXPECT_EQ(Pixels(*smoothed)[4] >> 24, 0xBFu);  // beside both transparent pixels
    EXPECT_EQ(Pixels(*smoothed)[2] >> 24, 0xDFu);
}

TEST(Bitmap32, Gradients)
{
    const Bitmap horizontal(CBitmap32::CreateGradient(256, 1, 0x000000u, 0xFFFFFFu, CBitmap32::kGradientHorizontal));
    const Words h = Pixels(*horizontal);
    ASSERT_EQ(h.size(), 256u);
    for (uint32_t x : {0u, 1u, 2u, 128u, 255u}) {
        // The position is divided by the width, not by the width less one, so the last pixel stops
        // at 255 * 255 / 256, about 254, short of the second colour. At 128 the value is 127.5,
        // which nearbyint takes to the even 128 in the default rounding mode.
        const uint32_t v = static_cast<uint32_t>(std::nearbyint(255.0 * x / 256.0));
        EXPECT_EQ(Hex(h[x]), Hex(0xFF000000u | v << 16 | v << 8 | v)) << x;
    }
    // Colour words are BGR: red 0x0000FF becomes ARGB 0xFFFF0000.
    const Words v =
        Pixels(*Bitmap(CBitmap32::CreateGradient(1, 2, 0x0000FFu, 0xFF0000u, CBitmap32::kGradientVertical)));
    // The second of two rows is at 1 / 2, so red and blue are each 127.5, rounded to 0x80.
    EXPECT_EQ(v, (Words{0xFFFF0000u, 0xFF800080u}));

    // Rectangle: colour 1 on the border, towards colour 2 inside (t = distance / (min side / 2)).
    const Words r = Pixels(*Bitmap(CBitmap32::CreateGradient(5, 5, 0, 0xFFFFFFu, CBitmap32::kGradientRectangle)));
    EXPECT_EQ(r[0], 0xFF000000u);
    EXPECT_EQ(r[6], 0xFF666666u);   // 1 / 2.5 of 255 is 102
    EXPECT_EQ(r[12], 0xFFCCCCCCu);  // 2 / 2.5 of 255 is 204

    // Ellipse: centred on (w / 2, h / 2), so the pixels right of and below the middle fall inside first.
    const Words e = Pixels(*Bitmap(CBitmap32::CreateGradient(5, 5, 0, 0xFFFFFFu, CBitmap32::kGradientEllipse)));
    EXPECT_EQ(e[0], 0xFF000000u);
    EXPECT_EQ(e[12], 0xFF666666u) << "(2,2) lies outside the ellipse of the box inset by 2";
    EXPECT_EQ(e[6], 0xFF000000u) << "(1,1) lies outside the ellipse of the box inset by 1";
    // (3,3) already gets the first step while its mirror image (1,1) is still in the border
    // colour.
    EXPECT_EQ(e[18], 0xFF666666u);

    const Words dh =
        Pixels(*Bitmap(CBitmap32::CreateGradient(4, 1, 0, 0xFFFFFFu, CBitmap32::kGradientDoubleHorizontal)));
    // The share is the distance to the nearer end over half the width: 0, 1/2, 1/2, 0. The second
    // colour is not reached in full.
    EXPECT_EQ(dh, (Words{0xFF000000u, 0xFF808080u, 0xFF808080u, 0xFF000000u}));
    const Words dv = Pixels(*Bitmap(CBitmap32::CreateGradient(1, 4, 0, 0xFFFFFFu, CBitmap32::kGradientDoubleVertical)));
    EXPECT_EQ(dv, dh);
    // An unknown kind uses neither colour and gives opaque black; the width of 0 is raised to 1.
    const Bitmap unknown(CBitmap32::CreateGradient(0, 2, 0x123456u, 0xFFFFFFu, 9));
    EXPECT_EQ(Pixels(*unknown), (Words{0xFF000000u, 0xFF000000u}));
}

// The file holds the bitmap's true colours: its blue-first words are written as red, green, blue,
// alpha, so decoding the file gives the same words back.
TEST(Bitmap32, SavedPngDecodesToTheSamePixels)
{
    CScratchFolder folder;
    // The alphas differ and one is 0 over a green pixel, so a writer that multiplied or dropped
    // colour by alpha would be caught.
    const Words words = {0xFF0000FFu, 0x80FF0000u, 0x0000FF00u, 0x12345678u};
    const Bitmap bitmap = Make(2, 2, words);
    const std::string path = folder / "bitmap.png";
    ASSERT_TRUE(bitmap->SavePNG(path.c_str()));
    // An absent value means the file could not be opened, which stays distinct from an empty file.
    const std::optional<std::string> file = [&]() -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_TRUE(file.has_value());
    int32_t w = 0;
    int32_t h = 0;
    uint32_t* pixels = PNG_Decode(file->data(), file->size(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(Words(pixels, pixels + 4), words);
    // The decoder's buffer must go back through its own release function.
    PNG_FreeDecoder(pixels);
    EXPECT_FALSE(bitmap->SavePNG((folder / "missing/folder.png").c_str()));
}

TEST(Bitmap32, InvalidBitmapIgnoresEveryOperation)
{
    CBitmap32 bitmap;
    // A valid source, so that SetAlphaFrom can be stopped only by the invalid target.
    const Bitmap other = Make(1, 1, {0xFFFFFFFFu});
    bitmap.KeyOutCornerColour();
    bitmap.BleedColour();
    bitmap.SmoothEdges();
    bitmap.SetAlphaAll(3);
    bitmap.SetAlphaFrom(other.get());
    // Resizing does not bring an invalid bitmap to life, even with a good size.
    bitmap.Resize(4, 4);
    EXPECT_FALSE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.ToTBitmapRGB(), nullptr);
    EXPECT_FALSE(bitmap.SavePNG("/nonexistent/never.png"));
}

}  // namespace
