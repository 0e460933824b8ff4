// Skeleton payloads of "SPRT" entries: read and unscrambled, or refused when their lengths do not
// fit the entry; texts that do not read leave a sprite that draws nothing.
#include <gtest/gtest.h>

#include <string>

#include "Sprite/Skeleton/SkeletonFixture.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/SpriteChunk.h"

namespace {

// One row of the table below. Both flags are expected answers: chunkLoads for chunk.Load(), and
// skeletonLoads for the skeleton's IsLoaded(), which is looked at only when the chunk loads. The
// printed text need only occur somewhere in the captured output.
struct PayloadCase {
    const char* name;
    std::vector<uint8_t> payload;
    bool chunkLoads;
    bool skeletonLoads;
    const char* printed;
};

// Works on its own copy. A length above the current size would pad with zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Overwrites four bytes at an offset, low byte first, so 0x80000000 becomes 00 00 00 80. The
// offset plus 3 must lie inside the bytes.
std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(SpriteSkeletonPayload, LoadsSoundPayloadsAndRefusesOrEmptiesDamagedOnes)
{
    const std::string json = SkeletonFixtureText("arm.json");
    const std::string atlas = SkeletonFixtureText("arm.atlas");
    const std::string png = SkeletonFixtureText("arm.png");
    const std::vector<uint8_t> sound = SkeletonArmPayload();
    // The wrapping row gives two lengths of 0x80000000 each. Their sum is 0x100000000, which is 0
    // in 32 bits, so a check that adds them in 32 bits would let them pass.
    const PayloadCase cases[] = {
        {"sound", sound, true, true, "Default skin name: default"},
        {"no header", {}, false, false, "skeleton sprite payload"},
        {"header cut short", Cut(sound, 16), false, false, "skeleton sprite payload"},
        {"texts cut short", Cut(sound, 200), false, false, "texts and page"},
        {"huge JSON length", WithWord(sound, 4, 0xFFFFFFF0u), false, false, "texts and page"},
        {"lengths that wrap together", WithWord(WithWord(sound, 4, 0x80000000u), 8, 0x80000000u), false, false,
         "texts and page"},
        {"negative page width", WithWord(sound, 16, 0x80000000u), false, false, "page size"},
        {"not JSON", SkeletonPayload("{\"bones\": [", atlas, png), true, false, "Error: "},
        {"parent cycle",
         SkeletonPayload(R"({"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]})", atlas, png), true,
         false, "cycle"},
        {"page that does not decode", SkeletonPayload(json, atlas, "not a png"), true, true, "Default skin"},
    };
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteEntryDesc d;
        d.frameCount = -1;
        d.payloadKind = 2;
        d.payload = c.payload;
        CSpriteChunk chunk({&d});
        // Only the load is captured, and the text is fetched before any check can leave the test,
        // because gtest allows one stdout capture at a time.
        testing::internal::CaptureStdout();
        const bool loaded = chunk.Load();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, c.chunkLoads) << output;
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
        // A chunk that loads can still hold a skeleton that did not: the sprite and its skeleton
        // object exist, and only IsLoaded() tells the two apart.
        if (loaded) {
            const CSprite* sprite = Sprite_Get(0);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->kind, CSprite::kKindSkeleton);
            ASSERT_NE(sprite->skeleton, nullptr);
            EXPECT_EQ(sprite->skeleton->IsLoaded(), c.skeletonLoads);
        }
        // Drops this row's sprite while its chunk still exists, so that the next row starts from
        // an empty table.
        Sprite_FreeTable();
    }
}

}  // namespace
