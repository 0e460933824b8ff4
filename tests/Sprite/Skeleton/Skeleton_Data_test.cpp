/*
 * Reads skeleton JSON into CSkeletonData and checks the result: the fixture texts for what a good
 * read yields, and texts written in the tests for what is refused and why. Bones, slots, skins and
 * regions refer to each other by index, so the tests turn names into indices with the Find methods
 * and then follow them. The last test covers the scrambling that SkeletonPayload applies to its
 * texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "Sprite/Skeleton/Skeleton_Scramble.h"
#include "Sprite/Skeleton/SkeletonFixture.h"

namespace {

TEST(SkeletonData, ReadsTheArmSkeletonWithItsRegionsAndBoundingBox)
{
    SkeletonFixture f("arm");
    ASSERT_EQ(f.error, "");
    const CSkeletonData& d = f.data;
    ASSERT_EQ(d.bones.size(), 2u);
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(d.bones[1].rotation, 90);
    ASSERT_EQ(d.slots.size(), 2u);
    EXPECT_EQ(d.slots[1].attachment, "hitbox");
    // Checked before the cast below, where a negative index would turn into a huge one.
    ASSERT_GE(d.defaultSkin, 0);
    const SkeletonSkin& skin = d.skins[static_cast<size_t>(d.defaultSkin)];
    const SkeletonAttachment* blue = skin.Find(0, "arm_blue");
    ASSERT_NE(blue, nullptr);
    // An attachment holds only an index into the atlas regions, so it can be resolved only with
    // the atlas the data were read with.
    EXPECT_EQ(f.atlas.regions[static_cast<size_t>(blue->region)].x, 8);
    const SkeletonAttachment* box = skin.Find(1, "hitbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, ESkeletonAttachment::BoundingBox);
    // Four corners, each stored as an x and a y.
    EXPECT_EQ(box->vertices.size(), 8u);
    ASSERT_NE(d.FindAnimation("swing"), nullptr);
    EXPECT_FLOAT_EQ(d.FindAnimation("swing")->duration, 1);
    EXPECT_TRUE(d.ignored.empty());
}

TEST(SkeletonData, OrdersParentsFirstAndNamesWhatItIgnores)
{
    SkeletonFixture f("parts");
    ASSERT_EQ(f.error, "");
    const CSkeletonData& d = f.data;
    // "hand" is listed before its parent "body", which comes before its own parent "root".
    for (size_t i = 0; i < d.bones.size(); ++i)
        EXPECT_LT(d.bones[i].parent, static_cast<int>(i)) << d.bones[i].name;
    // Sorting the bones changes their positions, so indices are looked up by name instead of being
    // taken from the order in the file.
    EXPECT_EQ(d.bones[static_cast<size_t>(d.FindBone("hand"))].parent, d.FindBone("body"));
    EXPECT_EQ(d.slots[static_cast<size_t>(d.FindSlot("hand"))].bone, d.FindBone("hand"));
    // Unsupported features do not fail the read; they are listed here, and the comparison also
    // fixes their order.
    EXPECT_EQ(d.ignored, (std::vector<std::string>{"ik constraints", "mesh attachments"}));
    const SkeletonAttachment* blob = d.skins[static_cast<size_t>(d.defaultSkin)].Find(1, "blob");
    ASSERT_NE(blob, nullptr);
    // The ignored mesh keeps its entry in the skin, so looking it up by name still succeeds.
    EXPECT_EQ(blob->kind, ESkeletonAttachment::Other);
    const SkeletonAttachment* blueHand = d.skins[static_cast<size_t>(d.FindSkin("blue"))].Find(1, "hand");
    ASSERT_NE(blueHand, nullptr);
    // The attachment's name and its region's name may differ: under the "blue" skin, "hand" leads
    // to "hand_blue".
    EXPECT_EQ(f.atlas.regions[static_cast<size_t>(blueHand->region)].name, "hand_blue");
}

// Builds well-formed nested lists, "[[]]" for a depth of 2, so that only the depth can be the
// reason for a refusal.
std::string Nested(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(SkeletonData, RefusesDamagedTextsWithTheirReason)
{
    // A fragment without outer braces: the cases below add "{" before it and their own faulty part
    // after it, so the bones are valid and the fault lies in what follows.
    const std::string bones = R"("bones":[{"name":"root"},{"name":"a","parent":"root"}])";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"bones":[{"name":"root"})", "ends too early"},
        {"[1, 2]", "not a JSON object"},
        {"{\"a\":" + Nested(5000) + "}", "not JSON"},
        {R"({"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]})", "cycle"},
        {R"({"bones":[{"name":"a","parent":"a"}]})", "cycle"},
        {R"({"bones":[{"name":"a","parent":"nobody"}]})", "no bone is named \"nobody\""},
        {R"({"bones":[{"name":"a"},{"name":"a"}]})", "two bones"},
        {R"({"bones":[{"name":"a","x":1e999}]})", "not a finite number"},
        {R"({"bones":[{"name":"a","x":"left"}]})", "not a number"},
        {R"({"bones":7})", "not a list"},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"nobody"}]})", "no bone is named"},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"a","color":"red"}]})", "RRGGBBAA"},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"t":{}}}})", "no slot is named"},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"x":{}}}}})",
         "no region \"x\""},
        {"{" + bones + R"(,"animations":{"go":{"bones":{"z":{"rotate":[]}}}}})", "no bone is named \"z\""},
        {"{" + bones + R"(,"animations":{"go":{"bones":{"a":{"rotate":[{"time":-1}]}}}}})", "negative time"},
        {"{" + bones + R"(,"animations":{"go":{"bones":{"a":{"rotate":[{"curve":[1,2]}]}}}}})", "curve"},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"a"}],"animations":{"go":{"drawOrder":[)" +
             R"({"offsets":[{"slot":"s","offset":5}]}]}}})",
         "draw order"},
    };
    // Left without regions, so the attachment "x" can't be resolved.
    CSkeletonAtlas atlas;
    for (const auto& c : cases) {
        CSkeletonData data;
        std::string error;
        EXPECT_FALSE(data.Read(c.text.data(), c.text.size(), &atlas, error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused read leaves no bones behind, even in the cases where the bones were valid and
        // a later part failed.
        EXPECT_TRUE(data.bones.empty());
    }
}

// The first box claims 1000000000 corners but lists numbers for two, and the second claims -3. The
// read still succeeds, and both entries stay in the skin with the kind Other and no vertices, so
// neither the claimed count nor the partial list is kept.
TEST(SkeletonData, KeepsBoundingBoxesWhoseCountsDoNotMatchAsBoundingNothing)
{
    const std::string text = R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r"}],"skins":{"default":{"s":{)"
                             R"("a":{"type":"boundingbox","vertexCount":1000000000,"vertices":[0,0,1,1]},)"
                             R"("b":{"type":"boundingbox","vertexCount":-3,"vertices":[]}}}}})";
    CSkeletonData data;
    std::string error;
    // No atlas is needed here, as a bounding box names no region.
    ASSERT_TRUE(data.Read(text.data(), text.size(), nullptr, error)) << error;
    for (const char* name : {"a", "b"}) {
        const SkeletonAttachment* a = data.skins[0].Find(0, name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, ESkeletonAttachment::Other);
        EXPECT_TRUE(a->vertices.empty());
    }
}

TEST(SkeletonData, TruncatedFixtureTextsNeverRead)
{
    const std::string json = SkeletonFixtureText("parts.json");
    SkeletonFixture f("parts");
    // Every length stops before the last closing brace, so each prefix is incomplete, starting
    // with the empty text. Steps of 7 sample the cut positions without reading at each one.
    for (size_t length = 0; length < json.rfind('}'); length += 7) {
        CSkeletonData data;
        std::string error;
        EXPECT_FALSE(data.Read(json.data(), length, &f.atlas, error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SkeletonScramble, IsItsOwnInverseAndDependsOnTheLength)
{
    std::string text = SkeletonFixtureText("arm.json");
    const std::string original = text;
    // Works in place and keeps the length, which the second call needs in order to undo the first.
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_NE(text, original);
    // The first byte is XORed with the high byte of length * 1664525 + 1013904223.
    const uint32_t first = static_cast<uint32_t>(original.size()) * 1664525u + 1013904223u;
    // The arithmetic is unsigned and wraps at 32 bits. For a length of 1 the sum is 1015568748,
    // whose high byte is 60, so a text must be unscrambled with the same length it was scrambled
    // with.
    EXPECT_EQ(static_cast<uint8_t>(text[0]), static_cast<uint8_t>(original[0] ^ (first >> 24)));
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_EQ(text, original);
}

}  // namespace
