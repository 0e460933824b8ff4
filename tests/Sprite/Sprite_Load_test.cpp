// The "SPRT" chunk reader over hand-made chunks: fields, frames, masks, payload kinds, and damaged
// entries, which refuse the chunk and leave the table as it was.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "Graphics/Graphics_Interface.h"
#include "Sprite/Skeleton/SkeletonFixture.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/SpriteChunk.h"

namespace {

// The sprite table is shared by the whole program, so it is emptied after each test; otherwise one
// test's sprites would show up in the next one's counts and name lookups.
class SpriteLoadTest : public ::testing::Test {
protected:
    void TearDown() override { Sprite_FreeTable(); }

    // Loads quietly; the printed lines land in m_output.
    bool Load(CSpriteChunk& chunk)
    {
        // The capture is closed before returning, whatever the result, because only one can be
        // open at a time. Tests stream m_output into their assertions to show why a load failed.
        testing::internal::CaptureStdout();
        const bool ok = chunk.Load();
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }

    std::string m_output;
};

TEST_F(SpriteLoadTest, EntriesKeepTheirFieldsNamesAndEmptySlots)
{
    SpriteEntryDesc a;
    a.name = "spr_hero";
    a.width = 16;
    a.height = 12;
    a.left = 2, a.right = 13, a.bottom = 10, a.top = 1;
    // 7 stands for a flag that is neither 0 nor 1; it must come out as 1 below.
    a.transparent = 0, a.smooth = 7, a.preload = 0;
    a.bboxMode = 2;
    a.precise = 0;
    a.xOrigin = 8, a.yOrigin = -3;
    a.frameCount = 3;
    // Offset 0 means no page entry. Left out, the builder would point these frames at its own
    // entry.
    a.frameEntries = {0, 0, 0};
    SpriteEntryDesc b;
    b.name = "spr_dot";
    b.frameCount = 2;
    CSpriteChunk chunk({&a, nullptr, &b});
    // The frame list starts at byte 60 of an entry, after fourteen fixed words and the frame count
    // at 56; 4 more bytes reach frame 1.
    chunk.bytes.Set(chunk.at[0].entry + 60 + 4, static_cast<uint32_t>(chunk.pageEntry));  // frame 1 has an entry
    ASSERT_TRUE(Load(chunk)) << m_output;

    // The empty slot counts, so later sprites keep their index and "spr_dot" is 2.
    ASSERT_EQ(3, Sprite_Count());
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_STREQ("<undefined>", Sprite_GetName(1));
    EXPECT_EQ(0, Sprite_Find("spr_hero"));
    EXPECT_EQ(2, Sprite_Find("spr_dot"));
    // Names are matched with their case.
    EXPECT_EQ(-1, Sprite_Find("SPR_DOT"));

    const CSprite* hero = Sprite_Get(0);
    ASSERT_NE(nullptr, hero);
    EXPECT_STREQ("spr_hero", hero->name);
    EXPECT_EQ(0, hero->index);
    EXPECT_EQ(16, hero->width);
    EXPECT_EQ(12, hero->height);
    EXPECT_EQ(2, hero->bboxLeft);
    EXPECT_EQ(1, hero->bboxTop);
    EXPECT_EQ(13, hero->bboxRight);
    EXPECT_EQ(10, hero->bboxBottom);
    EXPECT_EQ(0, hero->transparent);
    EXPECT_EQ(1, hero->smooth);
    EXPECT_EQ(0, hero->preload);
    EXPECT_EQ(2, hero->bboxMode);
    EXPECT_EQ(0, hero->precise);
    EXPECT_EQ(8, hero->xOrigin);
    EXPECT_EQ(-3, hero->yOrigin);
    EXPECT_EQ(3, hero->frameCount);
    EXPECT_EQ(CSprite::kKindBitmap, hero->kind);
    EXPECT_FALSE(hero->HasMasks());
    // Farthest corner from (8, -3) is (0, 12) or (16, 12): sqrt(64 + 225) = 17.
    EXPECT_EQ(17, hero->boundingRadius) << "the radius is computed also without masks";
    EXPECT_EQ(nullptr, hero->GetPageEntry(0));
    // The page entry isn't copied: the sprite points into the chunk's bytes, so the chunk has to
    // outlive every use of the entry.
    EXPECT_EQ(reinterpret_cast<TexturePageEntry*>(chunk.Address(chunk.pageEntry)), hero->GetPageEntry(1));
    // -2 wraps to 1 with three frames.
    EXPECT_EQ(hero->GetPageEntry(1), hero->GetPageEntry(-2)) << "frames wrap, negative ones too";

    // The page entry's words are (1 + 0x10000 * 1), (2 + ...): x = 0, y = 1, w = 1, h = 2,
    // xoffset = 2, yoffset = 3.
    const IntRect bounds = hero->GetFrameBounds(1);
    // Left and top are the entry's offsets, and its size is added for the other edges: 2 + 1 = 3
    // and 3 + 2 = 5. Right and bottom are therefore exclusive, unlike the sprite's inclusive bbox.
    EXPECT_EQ(2, bounds.left);
    EXPECT_EQ(3, bounds.top);
    EXPECT_EQ(3, bounds.right);
    EXPECT_EQ(5, bounds.bottom);
    // Frame numbers don't wrap here as they do in GetPageEntry; 3 of 3 gives an empty rectangle.
    EXPECT_EQ(0, hero->GetFrameBounds(3).right) << "out of range";
}

TEST_F(SpriteLoadTest, MasksExpandFromBitRowsAndServeEveryFrame)
{
    // Width 9: two bytes a row; pixel 8 is bit 7 of the second byte.
    SpriteEntryDesc d;
    d.width = 9;
    d.height = 2;
    d.frameCount = 3;
    // 0x81 sets pixels 0 and 7 and the 0x80 after it sets pixel 8; the other 7 bits of that byte
    // are padding. The second row is clear.
    d.maskBits = {{0x81, 0x80, 0x00, 0x00}};
    CSpriteChunk chunk({&d});
    ASSERT_TRUE(Load(chunk)) << m_output;
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_TRUE(sprite->HasMasks());
    EXPECT_EQ(1, sprite->MaskCount());
    const uint8_t expected[18] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // In memory a mask takes one byte a pixel without row padding, 9 * 2 = 18, and all three
    // frames share the one that was stored.
    for (int32_t frame = 0; frame < 3; ++frame) {
        const uint8_t* mask = sprite->FrameMask(frame);
        ASSERT_NE(nullptr, mask);
        EXPECT_EQ(std::vector<uint8_t>(expected, expected + 18), std::vector<uint8_t>(mask, mask + 18))
            << "frame " << frame;
    }
}

TEST_F(SpriteLoadTest, MasksFollowEachOtherWithoutPadding)
{
    SpriteEntryDesc d;
    d.width = 3;
    d.height = 1;
    d.frameCount = 2;
    // Three pixels take one byte a row. 0xA0 is 1010 0000, so 1, 0, 1, and 0x40 gives 0, 1, 0. The
    // second mask starts at the very next byte; aligning it to a word would read the wrong bits.
    d.maskBits = {{0xA0}, {0x40}};
    CSpriteChunk chunk({&d});
    ASSERT_TRUE(Load(chunk)) << m_output;
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_EQ(2, sprite->MaskCount());
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1}), std::vector<uint8_t>(sprite->FrameMask(0), sprite->FrameMask(0) + 3));
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0}), std::vector<uint8_t>(sprite->FrameMask(1), sprite->FrameMask(1) + 3));
    // -1 wraps to the last frame, whose mask is the second.
    EXPECT_EQ(sprite->FrameMask(1), sprite->FrameMask(-1));
}

TEST_F(SpriteLoadTest, PayloadEntriesTakeTheirKind)
{
    SpriteEntryDesc skeleton;
    skeleton.name = "spr_bones";
    // A frame count of -1 marks a payload entry: a skipped word, the kind word and the payload
    // follow in place of the frame list and masks.
    skeleton.frameCount = -1;
    skeleton.payloadKind = 2;
    skeleton.payload = SkeletonArmPayload();
    SpriteEntryDesc vector;
    vector.name = "spr_shape";
    vector.frameCount = -1;
    vector.payloadKind = 1;
    // A skipped word, then the smallest vector payload: no tables, no items, no frames, no masks.
    vector.payload.assign(4 * 12, 0);
    CSpriteChunk chunk({&skeleton, &vector});
    ASSERT_TRUE(Load(chunk)) << m_output;
    const CSprite* bones = Sprite_Get(0);
    EXPECT_EQ(CSprite::kKindSkeleton, bones->kind);
    // Practically any frame number is in range for a skeleton, but it has no page entries, so
    // GetPageEntry must answer null instead of indexing the empty list.
    EXPECT_EQ(INT_MAX, bones->frameCount);
    EXPECT_TRUE(bones->pageEntries.empty());
    EXPECT_EQ(nullptr, bones->GetPageEntry(0));
    ASSERT_NE(nullptr, bones->skeleton);
    EXPECT_TRUE(bones->skeleton->IsLoaded());
    const CSprite* shape = Sprite_Get(1);
    EXPECT_EQ(CSprite::kKindVector, shape->kind);
    // The count comes from the payload, replacing the -1 that marked the entry.
    EXPECT_EQ(0, shape->frameCount);
    EXPECT_EQ(1, shape->fromDataFile);
}

TEST_F(SpriteLoadTest, EmptyFramesKeepNoMasks)
{
    SpriteEntryDesc d;
    d.width = 0;
    d.height = 5;
    // A row of width 0 takes no bytes, so three masks are announced and none of them has data. The
    // chunk is still accepted.
    d.maskBits = {{}, {}, {}};
    CSpriteChunk chunk({&d});
    ASSERT_TRUE(Load(chunk)) << m_output;
    EXPECT_FALSE(Sprite_Get(0)->HasMasks());
}

// One way to spoil a sound chunk. `damage` runs on the finished bytes, so each case changes only
// the words it names.
struct DamageCase {
    const char* name;
    std::function<void(CSpriteChunk&)> damage;
    const char* printed;  // part of the failure line
};

TEST_F(SpriteLoadTest, DamagedEntriesRefuseTheChunkAndKeepTheTable)
{
    // Makes a setter for the word at a byte offset in entry 0: 0 is the name, 4 the width, 8 the
    // height, 56 the frame count, 60 the first frame and 64 a payload's kind.
    const auto word = [](size_t field) {
        return [field](CSpriteChunk& c, uint32_t value) { c.bytes.Set(c.at[0].entry + field, value); };
    };
    // Some values are picked to slip past careless arithmetic: 0x40000000 frames of 4 bytes make
    // 0x100000000, which is 0 in 32 bits, and 0xFFFFFFFF masks of 8 bytes wrap as well. Others
    // leave too little room: an entry 8 bytes before the end can't hold its fixed words, and a
    // page entry 4 bytes before the end of the file can't hold its 22 bytes.
    const DamageCase cases[] = {
        {"entry past the chunk", [](CSpriteChunk& c) { c.bytes.Set(c.countAt + 4, static_cast<uint32_t>(c.end)); },
         "sprite entry"},
        {"entry inside the count",
         [](CSpriteChunk& c) { c.bytes.Set(c.countAt + 4, static_cast<uint32_t>(c.end - 8)); }, "sprite entry"},
        {"name outside the file", [&](CSpriteChunk& c) { word(0)(c, 0x7FFFFFF0u); }, "sprite name"},
        {"negative width", [&](CSpriteChunk& c) { word(4)(c, static_cast<uint32_t>(-4)); }, "negative"},
        {"negative height", [&](CSpriteChunk& c) { word(8)(c, 0x80000000u); }, "negative"},
        {"frame count below -1", [&](CSpriteChunk& c) { word(56)(c, static_cast<uint32_t>(-2)); }, "frame count"},
        {"frames past the chunk", [&](CSpriteChunk& c) { word(56)(c, 0x40000000u); }, "sprite frame list"},
        {"page entry outside the file",
         [&](CSpriteChunk& c) { word(60)(c, static_cast<uint32_t>(c.bytes.Here() - 4)); }, "page entry"},
        {"more masks than bytes", [](CSpriteChunk& c) { c.bytes.Set(c.at[0].maskCount, 2); }, "masks"},
        {"mask count wraps", [](CSpriteChunk& c) { c.bytes.Set(c.at[0].maskCount, 0xFFFFFFFFu); }, "masks"},
        {"unknown payload kind",
         [&](CSpriteChunk& c) {
             // The entry must become a payload one first; otherwise the word at 64 would not be
             // read as a kind.
             word(56)(c, static_cast<uint32_t>(-1));
             word(64)(c, 7);
         },
         "payload kind"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite_FreeTable();
        // Takes index 0, the same as the chunk's only entry, so a load that stored sprites before
        // checking everything would replace it.
        Sprite_Install(0, std::make_unique<CSprite>(), "keep");
        SpriteEntryDesc d;
        // One solid mask for the default 8 x 8 frame, which gives the mask count cases 8 real
        // bytes to exceed.
        d.maskBits = {std::vector<uint8_t>(8, 0xFF)};
        CSpriteChunk chunk({&d});
        c.damage(chunk);
        EXPECT_FALSE(Load(chunk));
        EXPECT_NE(std::string::npos, m_output.find(c.printed)) << m_output;
        // The printed line has to name the chunk as well as the cause.
        EXPECT_NE(std::string::npos, m_output.find("SPRT")) << m_output;
        EXPECT_EQ(0, Sprite_Find("keep"));
        EXPECT_EQ(1, Sprite_Count());
    }
}

TEST_F(SpriteLoadTest, MaskBytesMustFitBeforeTheChunkEnds)
{
    // The last mask ends exactly at the chunk end (no name text after it): accepted; one byte
    // shorter: refused.
    SpriteEntryDesc d;
    d.width = 8;
    d.height = 4;
    d.maskBits = {{1, 2, 3, 4}};
    CSpriteChunk chunk({&d});
    CImageReader reader(chunk.bytes.bytes.data(), chunk.bytes.bytes.size());
    // The first 4 skips the mask-count word, the second the four rows of one byte each.
    const size_t maskEnd = chunk.at[0].maskCount + 4 + 4;
    testing::internal::CaptureStdout();
    // The reader still spans the whole buffer; only the chunk length is cut, by the last mask
    // byte. The limit is thus the chunk's end and not the file's.
    EXPECT_FALSE(Sprite_LoadChunk(reader, chunk.Address(chunk.first), maskEnd - 1 - chunk.first));
    const bool whole = Sprite_LoadChunk(reader, chunk.Address(chunk.first), chunk.end - chunk.first);
    m_output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(whole) << m_output;
}

}  // namespace
