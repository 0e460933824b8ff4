/*
 * Checks the operations that turn buffer content into another form or bring it back: Base64 text,
 * MD5 and SHA1 digests, and files. Encoders and digests take an offset and a size and put their
 * text into a script value, while decoding and loading write into the buffer at an offset. The
 * file tests work in the folders of a fixture, where a save folder takes precedence over a game
 * folder. Refused input leaves the buffer's bytes as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Buffer/BufferTestSupport.h"
#include "LoadSave/LoadSaveTestAreas.h"

namespace {

constexpr const char* kMD5OfNothing = "d41d8cd98f00b204e9800998ecf8427e";

TEST(BufferEncode, Base64RoundTripInsertsExactlyTheDecodedBytes)
{
    Buffer_Standard source(3, BUFFER_FIXED, 1);
    Put(source, "Man");
    CValue text;
    source.Base64Encode(text.get(), 0, -1);
    EXPECT_STREQ(text->text, "TWFu");

    Buffer_Standard decoded;  // a default buffer: empty, grow, alignment 1
    EXPECT_TRUE(decoded.Base64Decode(text->text, 0, -1));
    EXPECT_EQ(Bytes(decoded), (V{'M', 'a', 'n'}));

    // The text holds one byte, M, which replaces the a at offset 1; the n after it stays.
    decoded.Base64Decode("TQ==", 1, -1);  // into the middle, padding ends the text
    EXPECT_EQ(Bytes(decoded), (V{'M', 'M', 'n'}));
    // Three decoded bytes from offset 5 need a size of 8, and the skipped bytes 3 and 4 become
    // zero.
    decoded.Base64Decode("AAEC", 5, -1);  // past the end: a grow buffer grows
    EXPECT_EQ(Bytes(decoded), (V{'M', 'M', 'n', 0, 0, 0, 1, 2}));
    EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
    EXPECT_TRUE(decoded.Base64Decode("!!", 0, -1));  // nothing decodes: nothing changes
    EXPECT_EQ(decoded.size, 8);

    // Covers each byte value once. Since 256 is 85 * 3 + 1, the encoded text also ends in padding.
    Buffer_Standard all(256, BUFFER_FIXED, 1);
    for (int k = 0; k < 256; ++k)
        all.data[k] = static_cast<uint8_t>(k);
    all.Base64Encode(text.get(), 0, -1);
    Buffer_Standard back;
    back.Base64Decode(text->text, 0, -1);
    EXPECT_EQ(Bytes(back), Bytes(all));
    // A size of 0 still stores a result, an empty string that replaces the long text from before.
    all.Base64Encode(text.get(), 10, 0);
    EXPECT_STREQ(text->text, "");
}

TEST(BufferEncode, DigestsOfRanges)
{
    Buffer_Standard buffer(5, BUFFER_FIXED, 1);
    Put(buffer, "xabcx");
    CValue out;
    buffer.MD5(out.get(), 1, 3);
    EXPECT_STREQ(out->text, "900150983cd24fb0d6963f7d28e17f72");
    buffer.SHA1(out.get(), 1, 3);
    EXPECT_STREQ(out->text, "a9993e364706816aba3e25717850c26c9cd0d89d");
    buffer.MD5(out.get(), 2, 0);  // an empty range digests no bytes
    EXPECT_STREQ(out->text, kMD5OfNothing);

    CValue whole, clipped;
    buffer.MD5(whole.get(), 0, -1);
    // Offset -7 becomes 0 and size 99 is cut to the five bytes present, so both digests cover the
    // whole buffer.
    buffer.MD5(clipped.get(), -7, 99);  // brought into the buffer
    EXPECT_STREQ(whole->text, clipped->text);

    // A wrap buffer digests round its end: "cx" + "xab" + "cx" from byte 3, seven bytes.
    Buffer_Standard ring(5, BUFFER_WRAP, 1);
    Put(ring, "xabcx");
    Buffer_Standard flat(7, BUFFER_FIXED, 1);
    Put(flat, "cxxabcx");
    CValue a, b;
    // Offset 8 is byte 3, since 8 - 5 = 3.
    ring.MD5(a.get(), 8, 7);
    flat.MD5(b.get(), 0, -1);
    EXPECT_STREQ(a->text, b->text);

    Buffer_Standard empty;
    // A buffer without bytes writes no result at all, unlike an empty range of a filled buffer.
    // The -1 placed here must therefore survive both calls.
    CValue untouched(ScriptValue::Real(-1));
    empty.MD5(untouched.get(), 0, -1);
    empty.SHA1(untouched.get(), 0, -1);
    EXPECT_EQ(untouched->real, -1.0);
}

// Gives each test its own save and game folders, since the framework builds a new fixture object
// per test.
class BufferFileTest : public ::testing::Test {
protected:
    CLoadSaveTestAreas m_areas;
};

TEST_F(BufferFileTest, SavedBytesLoadBackRaw)
{
    Buffer_Standard buffer(4, BUFFER_FIXED, 1);
    Put(buffer, "\x01\x02\x03\x04");
    // Offset 1 and size 2 select the second and third bytes.
    EXPECT_TRUE(buffer.Save("sub/part.bin", 1, 2));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/sub/part.bin"), std::string("\x02\x03"));

    Buffer_Standard loaded;
    EXPECT_TRUE(loaded.Load("sub/part.bin", 0, -1, 0));
    EXPECT_EQ(Bytes(loaded), (V{2, 3}));
    EXPECT_TRUE(buffer.Load("sub/part.bin", 1, -1, 0));  // from the file's second byte
    // Only byte 0 is replaced, because one byte was left to read in the file.
    EXPECT_EQ(Bytes(buffer), (V{3, 2, 3, 4}));
}

TEST_F(BufferFileTest, LoadReadsTheSaveFolderFirstThenTheGameFolder)
{
    // The same name holds different text in each folder, so the loaded bytes tell which one was
    // read.
    CLoadSaveTestAreas::Put(m_areas.Game() + "/both.bin", "game");
    CLoadSaveTestAreas::Put(m_areas.Save() + "/both.bin", "save");
    CLoadSaveTestAreas::Put(m_areas.Game() + "/game.bin", "g");
    EXPECT_EQ(chdir(m_areas.Game().c_str()), 0);
    Buffer_Standard a, b;
    EXPECT_TRUE(a.Load("both.bin", 0, -1, 0));
    EXPECT_EQ(Bytes(a), (V{'s', 'a', 'v', 'e'}));
    EXPECT_TRUE(b.Load("game.bin", 0, -1, 0));
    EXPECT_EQ(Bytes(b), (V{'g'}));
}

TEST_F(BufferFileTest, WebAddressesAndMissingFilesAreRefused)
{
    // Puts a file where the address would lead if it were taken as a path, so the refusal must
    // come from the form of the name and not from a missing file.
    CLoadSaveTestAreas::Put(m_areas.Save() + "/http:/x", "no");
    Buffer_Standard buffer(2, BUFFER_FIXED, 1);
    Put(buffer, "ok");
    EXPECT_FALSE(buffer.Load("http://x", 0, -1, 0));
    EXPECT_FALSE(buffer.Load("HTTPS://example/file", 0, -1, 0));
    EXPECT_FALSE(buffer.Load("missing.bin", 0, -1, 0));
    EXPECT_FALSE(buffer.Load(nullptr, 0, -1, 0));
    EXPECT_EQ(Bytes(buffer), (V{'o', 'k'}));
}

}  // namespace
