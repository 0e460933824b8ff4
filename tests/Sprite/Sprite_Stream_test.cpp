// The stream forms of a sprite (tags 542 and 800) and of the sprite table (tags 400 and 800):
// round trips, and damaged streams that must leave the sprite empty and the table as it was.
#include "Sprite/Sprite_Table.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/TextureTestSupport.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Width and height differ so that a reader that swaps them is caught. A frame has 3 * 2 = 6
// pixels.
constexpr int32_t kW = 3;
constexpr int32_t kH = 2;

// A kW x kH frame: opaque where `solid` has a 1 (row by row), the rest transparent.
std::unique_ptr<CBitmap32> Frame(const std::vector<int>& solid, uint32_t colour)
{
    // The unique_ptr takes over the bitmap that CreateFilled returns. The pattern may hold at most
    // kW * kH values, since the loop below writes one pixel for each of them without a bounds
    // check.
    std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFilled(kW, kH, 0));
    for (size_t i = 0; i < solid.size(); ++i)
        bitmap->GetData()[i] = solid[i] != 0 ? colour : 0;
    return bitmap;
}

// Index 4 is column 1 of row 1 (4 = 1 * 3 + 1). The first frame is opaque at (1, 0), (1, 1) and
// (2, 1), the second only at (0, 0), so a box around both runs from 0 to 2 across and from 0 to 1
// down.
const std::vector<int> kSolid0 = {0, 1, 0, 0, 1, 1};
const std::vector<int> kSolid1 = {1, 0, 0, 0, 0, 0};

void WriteInts(CStream& s, const std::vector<int32_t>& values)
{
    for (int32_t v : values)
        s.WriteInteger(v);
}

// The second frame has alpha 0x80, so the tests also cover a pixel that is only partly opaque. Any
// width other than kW gives two plain white frames, for streams that are meant to be refused.
void WriteFrames(CStream& s, int32_t frameWidth = kW)
{
    if (frameWidth == kW) {
        Frame(kSolid0, 0xFF102030u)->SaveToStream(&s);
        Frame(kSolid1, 0x80405060u)->SaveToStream(&s);
    } else {
        std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(frameWidth, kH, 0xFFFFFFFFu))->SaveToStream(&s);
        std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(frameWidth, kH, 0xFFFFFFFFu))->SaveToStream(&s);
    }
}

// Tag 542: size, box (left, right, bottom, top), transparent, smooth, preload, box mode 2, precise,
// origin (1, 1), two frames.
void WriteSprite542(CStream& s, int32_t tag = 542, int32_t frameWidth = kW)
{
    // The size written here stays kW x kH whatever frameWidth is, so another width makes the
    // frames contradict the header.
    WriteInts(s, {tag, kW, kH, 0, 2, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2});
    WriteFrames(s, frameWidth);
}

// A mask record; the solid pattern is its own, not the frames' pixels.
void WriteMask(CStream& s, const std::vector<int>& solid, int32_t w = kW, int32_t h = kH, int32_t tag = 800)
{
    // The four sevens after the size lie outside a 3 x 2 frame. The tag 800 test expects the box
    // 0, 0, 2, 1, so a reader that took these numbers for the sprite's box would fail there.
    WriteInts(s, {tag, w, h, 7, 7, 7, 7});
    // The pattern starts over when the mask has more pixels than it does: {1} fills a 40000 x 1
    // mask, and six values cover the eight pixels of a 4 x 2 one. An empty pattern would divide by
    // zero.
    for (int32_t i = 0; i < w * h; ++i)
        s.WriteBoolean(solid[static_cast<size_t>(i) % solid.size()] != 0);
}

// Tag 800: origin (2, 0), two frames, then one mask per frame or one for both.
void WriteSprite800(CStream& s, bool perFrame, int32_t maskWidth = kW, int32_t maskTag = 800)
{
    // No size is written in this form, so the width and height the test expects can come only from
    // the frames and masks that follow.
    WriteInts(s, {800, 2, 0, 2});
    WriteFrames(s);
    s.WriteBoolean(perFrame);
    WriteMask(s, {1, 1, 0, 0, 0, 1}, maskWidth, kH, maskTag);
    if (perFrame)
        WriteMask(s, {0, 0, 1, 1, 0, 0}, maskWidth, kH, maskTag);
}

using SpriteWriter = std::function<void(CStream&)>;

// A table stream: null writers leave the index empty. Tag 800 puts each index in a zlib record.
void WriteTable(CStream& s, int32_t tag, const std::vector<std::pair<const char*, SpriteWriter>>& entries)
{
    WriteInts(s, {tag, static_cast<int32_t>(entries.size())});
    for (const auto& [name, writer] : entries) {
        CStream record;
        // Both tags write through the same reference: for tag 800 into a record that is compressed
        // afterwards, for other tags straight into the table stream.
        CStream& out = tag == 800 ? record : s;
        // An empty index consists of this false flag alone. No name follows, which is why a null
        // name is allowed beside a null writer.
        out.WriteBoolean(writer != nullptr);
        if (writer != nullptr) {
            out.WriteString(name);
            writer(out);
        }
        if (tag == 800) {
            // The record must end where writing stopped before it is compressed, so that no bytes
            // past that point go into the table.
            record.TrimToPosition();
            ZCompressStream(&s, &record);
        }
    }
    // The stream is left positioned at its end, so callers have to rewind it before they load from
    // it.
    s.TrimToPosition();
}

// Gives an empty vector when the frame has no mask, which keeps a missing mask distinct from one
// that is all zeros. It reads kW * kH bytes, so it suits only sprites of the test size.
std::vector<uint8_t> Mask(const CSprite& sprite, int32_t frame)
{
    const uint8_t* mask = sprite.FrameMask(frame);
    return mask == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(mask, mask + kW * kH);
}

// A missing frame throws from at() instead of reading past the end.
std::vector<uint32_t> Pixels(const CSprite& sprite, size_t frame)
{
    const uint32_t* p = sprite.frameBitmaps.at(frame)->GetData();
    return std::vector<uint32_t>(p, p + kW * kH);
}

class SpriteStream : public TextureDrawTest {
protected:
    void TearDown() override
    {
        // The table is emptied before the base fixture tears down, so that sprites holding texture
        // slots are gone first.
        Sprite_FreeTable();
        TextureDrawTest::TearDown();
    }

    // Writes a stream, rewinds it and loads the sprite from it. The stream dies on return, so
    // whatever a test then finds in the sprite must not depend on the stream's memory.
    static bool Load(CSprite& sprite, const SpriteWriter& writer)
    {
        CStream s;
        writer(s);
        s.TrimToPosition();
        s.SetPosition(0);
        return sprite.LoadFromStream(&s);
    }
};

TEST_F(SpriteStream, Tag542KeepsItsFieldsAndMakesMasksFromTheFrames)
{
    CSprite sprite;
    ASSERT_TRUE(Load(sprite, [](CStream& s) { WriteSprite542(s); }));
    EXPECT_EQ(sprite.width, kW);
    EXPECT_EQ(sprite.height, kH);
    EXPECT_EQ((std::vector<int32_t>{sprite.bboxLeft, sprite.bboxRight, sprite.bboxBottom, sprite.bboxTop}),
              (std::vector<int32_t>{0, 2, 1, 0}));
    EXPECT_EQ(sprite.transparent, 1);
    EXPECT_EQ(sprite.smooth, 1);
    EXPECT_EQ(sprite.preload, 0);
    EXPECT_EQ(sprite.bboxMode, CSprite::kBboxManual);
    EXPECT_EQ(sprite.precise, 1);
    EXPECT_EQ(sprite.xOrigin, 1);
    EXPECT_EQ(sprite.yOrigin, 1);
    ASSERT_EQ(sprite.frameCount, 2);
    EXPECT_EQ(Pixels(sprite, 0), (std::vector<uint32_t>{0, 0xFF102030u, 0, 0, 0xFF102030u, 0xFF102030u}));
    // Tag 542 stores no masks, so these come from the pixels. The second frame's alpha of 0x80
    // still counts as solid.
    EXPECT_EQ(Mask(sprite, 0), std::vector<uint8_t>(kSolid0.begin(), kSolid0.end()));
    EXPECT_EQ(Mask(sprite, 1), std::vector<uint8_t>(kSolid1.begin(), kSolid1.end()));
    EXPECT_GT(sprite.boundingRadius, 0);
    // Drawable: each frame has its texture and page entry.
    ASSERT_EQ(sprite.textureSlots.size(), 2u);
    EXPECT_TRUE(GR_Texture_Exists(sprite.textureSlots[1]));
    EXPECT_NE(sprite.GetPageEntry(1), nullptr);
}

TEST_F(SpriteStream, Tag800TakesItsStoredMasksAndMeasuresTheBox)
{
    for (bool perFrame : {true, false}) {
        SCOPED_TRACE(perFrame ? "a mask per frame" : "one mask");
        CSprite sprite;
        ASSERT_TRUE(Load(sprite, [&](CStream& s) { WriteSprite800(s, perFrame); }));
        EXPECT_EQ(sprite.width, kW);
        EXPECT_EQ(sprite.height, kH);
        EXPECT_EQ(sprite.xOrigin, 2);
        EXPECT_EQ(sprite.frameCount, 2);
        EXPECT_EQ(Pixels(sprite, 1), (std::vector<uint32_t>{0x80405060u, 0, 0, 0, 0, 0}));
        ASSERT_EQ(sprite.MaskCount(), perFrame ? 2 : 1);
        // The stored mask differs from kSolid0, so this fails if the masks are made from the
        // frames instead.
        EXPECT_EQ(Mask(sprite, 0), (std::vector<uint8_t>{1, 1, 0, 0, 0, 1}));
        // With a single stored mask, asking for frame 1 gives the mask of frame 0.
        EXPECT_EQ(Mask(sprite, 1), (perFrame ? std::vector<uint8_t>{0, 0, 1, 1, 0, 0} : Mask(sprite, 0)));
        // The automatic box covers the opaque pixels of both frames.
        EXPECT_EQ((std::vector<int32_t>{sprite.bboxLeft, sprite.bboxTop, sprite.bboxRight, sprite.bboxBottom}),
                  (std::vector<int32_t>{0, 0, 2, 1}));
        EXPECT_GT(sprite.boundingRadius, 0);
    }
}

TEST_F(SpriteStream, TableRoundTripWithBothTags)
{
    for (int32_t tag : {400, 800}) {
        SCOPED_TRACE(tag);
        CStream s;
        WriteTable(s, tag,
                   {{"spr_full", [](CStream& o) { WriteSprite542(o); }},
                    {nullptr, nullptr},
                    {"spr_raw", [](CStream& o) { WriteSprite800(o, true); }}});
        s.SetPosition(0);
        // Puts something in the table that the load has to replace. The count below must be 3, not
        // the old count plus 3, and on the second pass the sprites of the first pass are there as
        // well.
        Sprite_AddEmpty();
        ASSERT_TRUE(Sprite_LoadFromStream(&s));
        ASSERT_EQ(Sprite_Count(), 3);
        EXPECT_STREQ(Sprite_GetName(0), "spr_full");
        // The empty entry still uses up an index, which is why spr_raw is found at 2.
        EXPECT_FALSE(Sprite_Exists(1));
        EXPECT_STREQ(Sprite_GetName(2), "spr_raw");
        EXPECT_EQ(Sprite_Find("spr_raw"), 2);
        EXPECT_EQ(Sprite_Get(0)->bboxMode, CSprite::kBboxManual);
        EXPECT_EQ(Sprite_Get(2)->MaskCount(), 2);
        EXPECT_EQ(Sprite_Get(2)->index, 2);
    }
}

// Every damaged stream answers false; the table keeps the sprite it had, and a sprite loaded
// directly is left empty.
TEST_F(SpriteStream, DamagedStreamsChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(CStream&)> write;
    };
    auto table = [](int32_t tag, SpriteWriter writer) {
        // Captured by value, because the returned function runs long after the arguments of this
        // call are gone.
        return [tag, writer](CStream& s) { WriteTable(s, tag, {{"spr_new", writer}}); };
    };
    const std::vector<Case> cases = {
        {"table tag", table(401, [](CStream& o) { WriteSprite542(o); })},
        {"sprite tag", table(400, [](CStream& o) { WriteSprite542(o, 543); })},
        {"frame of another size", table(400, [](CStream& o) { WriteSprite542(o, 542, kW + 1); })},
        {"mask of another size", table(400, [](CStream& o) { WriteSprite800(o, true, kW - 1); })},
        {"mask tag", table(800, [](CStream& o) { WriteSprite800(o, false, kW, 801); })},
        {"frame wider than a page entry can state",
         table(400,
               [](CStream& o) {
                   // Frame and mask agree on 40000 x 1, so the width itself is the reason for
                   // refusal, not a mismatch between them.
                   constexpr int32_t kWide = 40000;
                   WriteInts(o, {800, 0, 0, 1});
                   std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(kWide, 1, 0xFFFFFFFFu))->SaveToStream(&o);
                   o.WriteBoolean(false);
                   WriteMask(o, {1}, kWide, 1);
               })},
        {"count beyond the data",
         [](CStream& s) {
             // A million entries are announced and a single integer follows.
             WriteInts(s, {400, 1000000, 0});
         }},
        {"negative count",
         [](CStream& s) {
             WriteInts(s, {400, -1, 0});
         }},
        {"zlib record damaged",
         [](CStream& s) {
             WriteTable(s, 800, {{"spr_new", [](CStream& o) { WriteSprite542(o); }}});
             // XOR with a non-zero value is certain to change the byte, and the middle of the
             // stream lies well past the table's tag and count.
             s.GetData()[s.GetSize() / 2] ^= 0x55;
         }},
    };
    // Installed once for all cases. Each refused load must leave it in place, so a load that
    // clears the table first is caught by the next check.
    Sprite_Install(0, std::make_unique<CSprite>(), "spr_keep");
    auto tableKept = [] { return Sprite_Count() == 1 && std::string(Sprite_GetName(0)) == "spr_keep"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStream s;
        c.write(s);
        s.TrimToPosition();
        s.SetPosition(0);
        EXPECT_FALSE(Sprite_LoadFromStream(&s));
        EXPECT_TRUE(tableKept());
    }

    // Cut short at every length, for both sprite forms in both table forms.
    for (int32_t tag : {400, 800}) {
        for (const SpriteWriter& writer : {SpriteWriter([](CStream& o) { WriteSprite542(o); }),
                                           SpriteWriter([](CStream& o) { WriteSprite800(o, true); })}) {
            CStream whole;
            WriteTable(whole, tag, {{"spr_new", writer}});
            // Stops one byte short of the full length, since the whole stream would load.
            // WriteTable has trimmed the stream, so its size counts only bytes that were written.
            for (int32_t length = 0; length < whole.GetSize(); ++length) {
                CStream cut;
                cut.WriteBytes(whole.GetData(), length);
                cut.TrimToPosition();
                cut.SetPosition(0);
                // An assertion, not an expectation: a load that wrongly succeeds would replace
                // spr_keep and make the later lengths fail for the wrong reason.
                ASSERT_FALSE(Sprite_LoadFromStream(&cut)) << "table " << tag << ", length " << length;
                ASSERT_TRUE(tableKept());
            }
        }
    }

    // A sprite refilled from a bad stream is left empty, not half loaded.
    CSprite sprite;
    ASSERT_TRUE(Load(sprite, [](CStream& s) { WriteSprite542(s); }));
    // The masks come after both frames in the stream, so the mismatch shows up only when much of
    // the sprite has been read. What was read, and what the first load left, must both be gone.
    EXPECT_FALSE(Load(sprite, [](CStream& s) { WriteSprite800(s, true, kW + 1); }));
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_TRUE(sprite.frameBitmaps.empty());
    EXPECT_FALSE(sprite.HasMasks());
    EXPECT_FALSE(sprite.LoadFromStream(nullptr));
}

}  // namespace
