/*
 * A CStream is a growable byte block with one position that reads and writes share, and these
 * tests fix its byte layout, growth, clamping and copying. Most build a stream from literal bytes,
 * run one operation and check the result together with the position, since the next record is read
 * from there. Damaged lengths and truncated records must give short or empty results without
 * reading past the end. Text and blocks handed out by the stream belong to the caller, who frees
 * them with MEM_FREE.
 */
#include "Support/Support_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/StreamTestSupport.h"

namespace {

// Frees a text received from a stream at the end of the scope, also when a check fails before
// then.
struct TextGuard {
    char* text = nullptr;
    ~TextGuard() { MEM_FREE(text); }
};

// A stream holding exactly these bytes, at position 0.
StreamPtr FilledStream(const std::vector<uint8_t>& bytes)
{
    // The block is created at full size and filled directly, so the position never leaves 0 and
    // the size is exactly the number of bytes.
    StreamPtr s(new CStream(static_cast<int64_t>(bytes.size())));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(s->GetData(), bytes.data(), bytes.size());
    return s;
}

// Counts from the start of the block whatever the position is; count must not exceed the stream's
// size.
std::vector<uint8_t> BytesOf(const CStream& s, int64_t count)
{
    return std::vector<uint8_t>(s.GetData(), s.GetData() + count);
}

std::vector<uint8_t> Int32(int32_t v)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StreamRecords, TypedValuesRoundTripLittleEndian)
{
    CStream s;
    EXPECT_TRUE(s.WriteInteger(-2));
    EXPECT_TRUE(s.WriteReal(0.5));
    EXPECT_TRUE(s.WriteBoolean(true));
    EXPECT_TRUE(s.WriteBoolean(false));
    EXPECT_TRUE(s.WriteString("hello"));
    EXPECT_TRUE(s.WriteString(""));
    EXPECT_TRUE(s.WriteString(nullptr));
    EXPECT_TRUE(s.WriteInteger(0x01020304));
    const int32_t written = s.GetPosition();
    // A boolean takes 4 bytes like an integer. "hello" takes 9, a 4-byte length and 5 characters
    // with no terminator; an empty or null text is the length alone. The sum is 41.
    EXPECT_EQ(written, 4 + 8 + 4 + 4 + 9 + 4 + 4 + 4);
    EXPECT_EQ(BytesOf(s, 4), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    // 0.5 is 0x3FE0000000000000 as a double, so its two nonzero bytes come last.
    EXPECT_EQ(BytesOf(s, 12), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_EQ(s.ReadReal(), 0.5);
    EXPECT_TRUE(s.ReadBoolean());
    EXPECT_FALSE(s.ReadBoolean());
    TextGuard hello, empty, null;
    s.ReadString(&hello.text);
    s.ReadString(&empty.text);
    s.ReadString(&null.text);
    EXPECT_STREQ(hello.text, "hello");
    EXPECT_EQ(empty.text, nullptr);  // an empty text is stored as length 0 and reads back as none
    EXPECT_EQ(null.text, nullptr);
    EXPECT_EQ(s.ReadInteger(), 0x01020304);
    // Reading ends exactly where writing did, so no record takes more or fewer bytes than were
    // stored for it.
    EXPECT_EQ(s.GetPosition(), written);
}

TEST(StreamRecords, GrowthDoublesAndZeroesNewBytes)
{
    CStream empty;
    // From size 0 the doubled size is still 0, so the 4 bytes needed decide; the next write needs
    // 8, which doubling also gives.
    empty.WriteInteger(7);
    EXPECT_EQ(empty.GetSize(), 4);
    empty.WriteInteger(7);
    EXPECT_EQ(empty.GetSize(), 8);
    EXPECT_EQ(empty.GetPosition(), 8);

    CStream s(10);
    // The filler tells old bytes from new ones: after the write, 0 to 7 keep 0xAA, 8 to 11 hold
    // the integer and 12 to 19 must be zero.
    std::memset(s.GetData(), 0xAA, 10);
    s.SetPosition(8);
    EXPECT_EQ(s.WriteInteger(-1), true);
    EXPECT_EQ(s.GetSize(), 20);  // max(2 * 10, 8 + 4)
    EXPECT_EQ(BytesOf(s, 20),
              Concat(std::vector<uint8_t>(8, 0xAA), Concat(std::vector<uint8_t>(4, 0xFF), std::vector<uint8_t>(8, 0))));
    s.SetPosition(20);
    const std::vector<uint8_t> big(100, 1);
    EXPECT_EQ(s.WriteBytes(big.data(), 100), 100);
    // Doubling 20 gives only 40, while 20 + 100 needs 120.
    EXPECT_EQ(s.GetSize(), 120);  // position + n beats doubling
}

TEST(StreamRecords, WritingItsOwnBytesWhileGrowing)
{
    auto s = FilledStream({1, 2, 3, 4});
    s->SetPosition(4);
    // The source pointer lies inside the block that has to grow from 4 to 8 bytes. Copying through
    // the old pointer after the block is released would read freed memory.
    EXPECT_EQ(s->WriteBytes(s->GetData(), 4), 4);  // the block moves while being copied
    EXPECT_EQ(BytesOf(*s, 8), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(StreamRecords, RefusedWritesLeaveTheStream)
{
    CStream s;
    const uint8_t byte = 1;
    EXPECT_EQ(s.WriteBytes(nullptr, 4), 0);
    EXPECT_EQ(s.WriteBytes(&byte, 0), 0);
    EXPECT_EQ(s.WriteBytes(&byte, -5), 0);
    // Only one byte exists behind the pointer, so the size must be refused before anything is
    // read.
    EXPECT_EQ(s.WriteBytes(&byte, CStream::kMaxSize + 1), 0);  // beyond what a stream may hold
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    CStream negative(-3);
    EXPECT_EQ(negative.GetSize(), 0);
    EXPECT_EQ(negative.GetData(), nullptr);
}

TEST(StreamPosition, SeekAndSetPositionClampToTheStream)
{
    // Origin 0 counts from the start, 1 from the position and 2 from the end; an unknown origin
    // such as 3 or -1 leaves the position alone. Targets are clamped to 0 and 10: -4 from the end
    // gives 6, and -20 from position 5 gives 0. The INT64_MAX row starts at 9, where a plain
    // addition would overflow, and must still end at 10.
    struct Case {
        int64_t start;
        int64_t offset;
        int origin;
        int32_t expected;
    } const cases[] = {
        {0, -4, 2, 6}, {0, 3, 0, 3},  {5, 2, 1, 7},  {5, -20, 1, 0},        {0, 50, 0, 10},       {0, 5, 2, 10},
        {4, 1, 3, 4},  {4, 1, -1, 4}, {0, -1, 0, 0}, {9, INT64_MAX, 1, 10}, {1, INT64_MIN, 1, 0},
    };
    CStream s(10);
    for (const Case& c : cases) {
        s.SetPosition(c.start);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
        EXPECT_EQ(s.GetPosition(), c.expected);
    }
    // The older form moves the same way and answers where it was.
    for (const Case& c : cases) {
        s.SetPosition(c.start);
        EXPECT_EQ(s.SeekLegacy(c.offset, c.origin), c.start) << c.offset << " from " << c.origin;
        EXPECT_EQ(s.GetPosition(), c.expected);
    }
    s.SetPosition(-5);
    EXPECT_EQ(s.GetPosition(), 0);
    s.SetPosition(100);
    EXPECT_EQ(s.GetPosition(), 10);
}

TEST(StreamPosition, SkipMovesByAStoredDistanceWithinTheStream)
{
    // The distance counts from behind the 4 bytes that store it: 4 leads to 8, -8 would lead to -4
    // and stops at 0, and 1000 stops at the size, 24.
    struct Case {
        int32_t distance;
        int32_t expected;
    } const cases[] = {{4, 8}, {-100, 0}, {1000, 24}, {-8, 0}};
    for (const Case& c : cases) {
        auto s = FilledStream(Concat(Int32(c.distance), std::vector<uint8_t>(20, 0)));
        s->Skip();
        EXPECT_EQ(s->GetPosition(), c.expected) << c.distance;
    }
}

// A record cut short by the end reads as 0 and ends the stream, so later records cannot start in
// the middle of the broken one.
TEST(StreamHostile, TruncatedRecordsReadAsZeroAndEndTheStream)
{
    auto three = FilledStream({1, 2, 3});
    EXPECT_EQ(three->ReadInteger(), 0);
    EXPECT_EQ(three->GetPosition(), 3);
    EXPECT_FALSE(three->ReadBoolean());

    auto seven = FilledStream({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(seven->ReadReal(), 0.0);
    EXPECT_EQ(seven->GetPosition(), 7);
    EXPECT_EQ(seven->ReadInteger(), 0);

    CStream empty;
    EXPECT_EQ(empty.ReadInteger(), 0);
    EXPECT_EQ(empty.ReadReal(), 0.0);
    EXPECT_EQ(empty.GetPosition(), 0);
    // The 9 shows that a read at the end leaves the caller's buffer untouched.
    uint8_t byte = 9;
    EXPECT_EQ(empty.ReadBytes(&byte, 1), 0);
    EXPECT_EQ(byte, 9);
}

TEST(StreamHostile, StoredTextLengthsAreClippedOrRefused)
{
    // A positive length is clipped to the bytes left, so with nothing left the result is an empty
    // text and not null. Zero and negative lengths give null and consume only the length itself.
    // In the last row the length is itself truncated, reads as 0 and leaves the position at the
    // end.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* text;  // nullptr: no text
        int32_t position;
    } const cases[] = {
        {"fits", Concat(Int32(3), {'a', 'b', 'c', 'd'}), "abc", 7},
        {"5 stored, 3 left", Concat(Int32(5), {'x', 'y', 'z'}), "xyz", 7},
        {"huge length", Concat(Int32(0x7FFFFFFF), {'q'}), "q", 5},
        {"nothing left", Int32(4), "", 4},
        {"negative", Concat(Int32(-1), {'a', 'b'}), nullptr, 4},
        {"most negative", Concat(Int32(INT32_MIN), {'a'}), nullptr, 4},
        {"zero", Concat(Int32(0), {'a'}), nullptr, 4},
        {"length cut short", {2, 0}, nullptr, 2},
    };
    for (const Case& c : cases) {
        auto s = FilledStream(c.bytes);
        TextGuard text;
        s->ReadString(&text.text);
        if (c.text == nullptr) {
            EXPECT_EQ(text.text, nullptr) << c.name;
        } else {
            EXPECT_STREQ(text.text, c.text) << c.name;
            // The row that stores 0x7FFFFFFF with one byte left would fail here if the block were
            // sized by the stored length; the 16 bytes allow for the terminator and some allocator
            // rounding.
            EXPECT_LE(MemoryManager::GetSize(text.text), std::strlen(c.text) + 16) << c.name;  // no huge block
        }
        EXPECT_EQ(s->GetPosition(), c.position) << c.name;
    }
}

TEST(StreamHostile, ReadBlockReportsTheBytesItRead)
{
    // Ten bytes are promised and three are left. The length reports 3, and the block holds one
    // more byte, a zero behind the data, which makes reading block + 4 valid below.
    auto s = FilledStream(Concat(Int32(10), {1, 2, 3}));
    int32_t length = -1;
    uint8_t* block = s->ReadBlock(&length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
    MEM_FREE(block);
    // At the end of the stream there is no block, and length is set to 0 so that the earlier 3
    // does not linger.
    EXPECT_EQ(s->ReadBlock(&length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(StreamCopies, BorrowedViewIsClippedAndNeverWritesTheSource)
{
    auto source = FilledStream({10, 11, 12, 13, 14, 15});
    source->SetPosition(2);
    CStream view;
    EXPECT_EQ(view.CopyFrom(source.get(), 100, true), 4);  // clipped to what is left
    EXPECT_TRUE(view.IsBorrowing());
    EXPECT_EQ(view.GetSize(), 4);
    EXPECT_EQ(view.GetPosition(), 4);
    // The view points into the source's own block, starting at the source's position when it was
    // taken, so the source must keep that block for as long as the view borrows it.
    EXPECT_EQ(view.GetData(), source->GetData() + 2);
    EXPECT_EQ(source->GetPosition(), 6);

    view.SetPosition(0);
    // The bytes 12, 13, 14 and 15 read as a little-endian integer.
    EXPECT_EQ(view.ReadInteger(), 0x0F0E0D0C);
    view.SetPosition(0);
    view.WriteInteger(0);  // takes a private copy first
    EXPECT_FALSE(view.IsBorrowing());
    EXPECT_EQ(BytesOf(*source, 6), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(BytesOf(view, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(StreamCopies, CopyAppendsAndZeroCopiesTheWholeSource)
{
    auto source = FilledStream({1, 2, 3, 4, 5});
    source->SetPosition(3);
    CStream copy;
    // From position 3 of 5 only two bytes are left, though ten are asked for.
    EXPECT_EQ(copy.CopyFromStream(source.get(), 10), 2);
    EXPECT_EQ(source->GetPosition(), 5);
    EXPECT_EQ(copy.GetPosition(), 2);

    source->SetPosition(1);
    EXPECT_EQ(copy.CopyFrom(source.get(), 0, true), 5);  // n = 0: a copy of everything, never a view
    EXPECT_FALSE(copy.IsBorrowing());
    EXPECT_EQ(source->GetPosition(), 5);
    // Both copies append at the target's position: first 4 and 5, then all five source bytes,
    // although the source stood at 1.
    EXPECT_EQ(BytesOf(copy, 7), (std::vector<uint8_t>{4, 5, 1, 2, 3, 4, 5}));

    // Copying a stream onto itself, from null or with a negative count does nothing and answers 0.
    EXPECT_EQ(copy.CopyFrom(&copy, 0, false), 0);
    EXPECT_EQ(copy.CopyFrom(nullptr, 3, false), 0);
    EXPECT_EQ(copy.CopyFrom(source.get(), -1, false), 0);
}

TEST(StreamCopies, SubStreamsAreClippedCopies)
{
    // A stored 0 takes the whole source, including the 4 length bytes just read, so 7 bytes come
    // out. A negative length still gives a stream, but an empty one, and the source stays behind
    // the length.
    struct Case {
        const char* name;
        int32_t stored;
        std::vector<uint8_t> expected;
        int32_t sourceEnd;
    } const cases[] = {
        {"two bytes", 2, {7, 8}, 6},
        {"more than left", 50, {7, 8, 9}, 7},
        {"zero copies all", 0, Concat(Int32(0), {7, 8, 9}), 7},
        {"negative", -4, {}, 4},
    };
    for (const Case& c : cases) {
        auto source = FilledStream(Concat(Int32(c.stored), {7, 8, 9}));
        StreamPtr sub(source->ReadSubStream());
        ASSERT_NE(sub, nullptr) << c.name;
        EXPECT_EQ(sub->GetPosition(), 0) << c.name;
        EXPECT_EQ(BytesOf(*sub, sub->GetSize()), c.expected) << c.name;
        EXPECT_EQ(source->GetPosition(), c.sourceEnd) << c.name;
        EXPECT_FALSE(sub->IsBorrowing());
    }
}

TEST(StreamHexText, RendersAndDecodesPairs)
{
    auto s = FilledStream({0x00, 0xAB, 0x12});
    TextGuard text;
    // Only the bytes before the position are rendered, so at position 0 there is no text at all.
    EXPECT_EQ(s->ToHexText(&text.text), 0);
    EXPECT_EQ(text.text, nullptr);
    s->SetPosition(2);
    EXPECT_EQ(s->ToHexText(&text.text), 2);
    EXPECT_STREQ(text.text, "00AB");

    // Digits are taken two at a time: "4A0" loses its unpaired last digit, and "4AZZ0F" drops the
    // middle pair and continues with the next.
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"4A0F", {0x4A, 0x0F}},
        {"4a0f", {0x4A, 0x0F}},
        {"4A0", {0x4A}},
        {"4AZZ0F", {0x4A, 0x0F}},  // a pair that is not hexadecimal is skipped
        {"G", {}},
        {"65000000", {0x65, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CStream decoded;
        // Earlier content shows that decoding replaces what the stream held: "G" yields no bytes
        // and must leave the size at 0.
        decoded.WriteInteger(99);
        decoded.FromHexText(c.text);
        EXPECT_EQ(decoded.GetPosition(), 0) << c.text;
        EXPECT_EQ(BytesOf(decoded, decoded.GetSize()), c.bytes) << c.text;
    }
    CStream kept;
    kept.WriteInteger(5);
    // An empty or null text is no request to decode, so contents and position stay as they were.
    kept.FromHexText("");
    kept.FromHexText(nullptr);
    EXPECT_EQ(kept.GetPosition(), 4);
    EXPECT_EQ(kept.GetSize(), 4);
}

TEST(StreamSubstitution, ReverseThenForwardRestoresARange)
{
    uint8_t table[256];
    CStream_BuildSubstitutionTable(1234, table);
    std::vector<bool> seen(256, false);
    for (uint8_t entry : table)
        seen[entry] = true;
    // Each byte value must occur exactly once, since otherwise two values would map to the same
    // one and the reverse pass could not restore them.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);  // a permutation
    uint8_t other[256];
    CStream_BuildSubstitutionTable(1235, other);
    EXPECT_NE(std::memcmp(table, other, 256), 0);

    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    auto s = FilledStream(bytes);
    // Bytes 10 to 29 change and those on either side must not. The flag selects the inverse of the
    // table, so looking a scrambled byte up in the table gives the original back.
    s->ApplySubstitution(1234, 10, 20, true);
    const std::vector<uint8_t> scrambled = BytesOf(*s, 64);
    EXPECT_NE(scrambled, bytes);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 10, scrambled.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + 30, bytes.end(), scrambled.begin() + 30));
    EXPECT_EQ(table[scrambled[10]], bytes[10]);  // the table itself unscrambles
    s->ApplySubstitution(1234, 10, 20);
    EXPECT_EQ(BytesOf(*s, 64), bytes);

    s->ApplySubstitution(5, 60, 1000, true);  // clipped to the stream
    s->ApplySubstitution(5, -3, 0, false);    // whole stream from its start
    // The calls cancel out: bytes 60 to 63 were reversed and then restored by the forward pass
    // over the whole stream, which also substituted bytes 0 to 59; this call reverses those.
    s->ApplySubstitution(5, 0, 60, true);
    EXPECT_EQ(BytesOf(*s, 64), bytes);
}

}  // namespace
