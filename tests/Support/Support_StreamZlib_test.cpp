/*
 * Bytes go through zlib in both directions here, as bare zlib data and as records of a 4-byte
 * length followed by zlib bytes. Compression appends a record at the target's position, and
 * decompression reads one from the source's position, so a stream must be rewound between the two.
 * Decompression also logs to stdout, which the tests capture. Damaged records, an output limit and
 * a bad level cover the refusals, and bitmap reading uses the same records behind a flag.
 */
#include "Support/Support_StreamZlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_Bitmap.h"
#include "Support/Support_Stream.h"
#include "Support/StreamTestSupport.h"

namespace {

// Bytes that compress but not trivially: a repeating ramp with a varying stride.
std::vector<uint8_t> SampleBytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    // The fixed seed gives the same bytes on every run; unsigned arithmetic makes the overflow in
    // each step well defined.
    uint32_t state = 12345;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // The noise alters only the low four bits of the ramp, so repeats remain for the
        // compressor to find.
        bytes[i] = static_cast<uint8_t>((i % 251) ^ ((state >> 16) & 0x0F));
    }
    return bytes;
}

void Append(CStream& s, const std::vector<uint8_t>& bytes)
{
    s.WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// A sub-stream record (length, zlib bytes) of `bytes`, followed by the integer 77.
std::vector<uint8_t> CompressedRecord(const std::vector<uint8_t>& bytes)
{
    CStream source;
    Append(source, bytes);
    CStream record;
    EXPECT_TRUE(ZCompressStream(&record, &source));
    record.WriteInteger(77);
    // The copy ends at the position, not at GetSize(), because growth by doubling can leave spare
    // zero bytes behind the last write.
    return std::vector<uint8_t>(record.GetData(), record.GetData() + record.GetPosition());
}

// Writing leaves the position at the end, so it is set back to 0 for the reader; with no bytes the
// stream simply stays empty.
StreamPtr WrittenStream(const std::vector<uint8_t>& bytes)
{
    StreamPtr s(new CStream());
    Append(*s, bytes);
    s->SetPosition(0);
    return s;
}

TEST(StreamZlib, CompressThenDecompressGivesTheSameBytes)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{16384}, size_t{100000}}) {
        const std::vector<uint8_t> original = SampleBytes(size);
        CStream source;
        Append(source, original);
        // The modulus keeps the position inside short streams: 0 for size 0, 1 for size 1 and 5
        // for the larger ones. The whole source must be compressed even so, as the comparison with
        // the original shows.
        source.SetPosition(5 % (size + 1));
        const int32_t kept = source.GetPosition();

        CStream record;
        ASSERT_TRUE(ZCompressStream(&record, &source));
        EXPECT_EQ(source.GetPosition(), kept);  // the source's position is restored
        record.WriteInteger(77);
        record.SetPosition(0);
        const int32_t compressedLength = *reinterpret_cast<const int32_t*>(record.GetData());

        testing::internal::CaptureStdout();
        StreamPtr inflated(ZDecompressStream(&record));
        // The capture ends before the fatal check below: a failing ASSERT returns at once and
        // would leave stdout captured for the next test.
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(inflated, nullptr) << size;
        EXPECT_NE(log.find("ZDecompressStream " + std::to_string(compressedLength) + "\n"), std::string::npos);
        EXPECT_NE(log.find("Done ZDecompressStream\n"), std::string::npos);
        EXPECT_EQ(inflated->GetPosition(), 0);
        EXPECT_EQ(inflated->GetSize(), static_cast<int32_t>(size));  // sized to the bytes, not the capacity
        EXPECT_EQ(std::vector<uint8_t>(inflated->GetData(), inflated->GetData() + inflated->GetSize()), original);
        EXPECT_EQ(record.ReadInteger(), 77) << "the source continues after the record";
    }
}

TEST(StreamZlib, DamagedSubStreamsAreRefused)
{
    // Each damaged case starts from a copy of this record. Its zlib data begins at index 4, behind
    // the stored length.
    const std::vector<uint8_t> good = CompressedRecord(SampleBytes(5000));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> flipped = good;
        // Index 4 + 2 skips the stored length and the two-byte zlib header, so the header still
        // passes and the fault lies in the data itself.
        flipped[4 + 2] ^= 0xFF;  // the first bytes of the deflate data
        flipped[4 + 3] ^= 0x5A;
        cases.push_back({"corrupt data", flipped});
    }
    {
        std::vector<uint8_t> header = good;
        // The low four bits of this byte name the compression method; here they give 2, where
        // deflate is 8.
        header[4] = 0x12;  // not a zlib header
        cases.push_back({"bad header", header});
    }
    {
        // The stored length still promises the full data, but only 40 bytes of it follow.
        std::vector<uint8_t> cut(good.begin(), good.begin() + 4 + 40);
        cases.push_back({"cut short", cut});
    }
    {
        std::vector<uint8_t> lying = good;
        const int32_t shorter = 30;  // the stored length ends the data early
        std::memcpy(lying.data(), &shorter, 4);
        cases.push_back({"short length", lying});
    }
    {
        std::vector<uint8_t> negative = good;
        const int32_t length = -8;
        std::memcpy(negative.data(), &length, 4);
        cases.push_back({"negative length", negative});
    }
    {
        // A valid zlib stream that asks for a preset dictionary.
        const std::vector<uint8_t> dictionary = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
        // The length 8 in little-endian order, matching the eight bytes appended next.
        std::vector<uint8_t> record = {8, 0, 0, 0};
        record.insert(record.end(), dictionary.begin(), dictionary.end());
        cases.push_back({"dictionary", record});
    }
    cases.push_back({"garbage", {4, 0, 0, 0, 1, 2, 3, 4}});
    cases.push_back({"empty", {}});
    for (const Case& c : cases) {
        auto s = WrittenStream(c.bytes);
        testing::internal::CaptureStdout();
        StreamPtr inflated(ZDecompressStream(s.get()));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(inflated, nullptr) << c.name;
    }
}

TEST(StreamZlib, InflationStopsAtTheOutputLimit)
{
    // A megabyte of zeros deflates to about a kilobyte.
    CStream zeros(1 << 20);
    zeros.SetPosition(0);
    CStream compressed;
    ASSERT_EQ(ZDeflateStream(&zeros, &compressed, 9), Z_OK);
    // The source is read to its end and left there, unlike with ZCompressStream, which restores
    // the position.
    EXPECT_EQ(zeros.GetPosition(), 1 << 20);
    EXPECT_LT(compressed.GetPosition(), 4096);

    // Spare capacity behind the compressed bytes is dropped, so that the last check can ask for
    // input consumed exactly to the stream's end.
    compressed.TrimToPosition();
    compressed.SetPosition(0);
    CStream capped;
    // The output would be 1048576 bytes; passing the limit of 100000 gives an error instead of a
    // shortened success, and the output never exceeds the limit.
    EXPECT_EQ(ZInflateStream(&compressed, &capped, 100000), -1);
    EXPECT_LE(capped.GetPosition(), 100000);

    // The capped attempt moved the read position, so the input is rewound for the full one.
    compressed.SetPosition(0);
    CStream full;
    EXPECT_EQ(ZInflateStream(&compressed, &full), Z_OK);
    EXPECT_EQ(full.GetPosition(), 1 << 20);
    EXPECT_EQ(compressed.GetPosition(), compressed.GetSize());
}

TEST(StreamZlib, BadLevelIsZlibsError)
{
    CStream source(10);
    CStream out;
    // Levels end at 9; zlib's own code for 42 is handed back and nothing is written.
    EXPECT_EQ(ZDeflateStream(&source, &out, 42), Z_STREAM_ERROR);
    EXPECT_EQ(out.GetPosition(), 0);
    EXPECT_FALSE(ZCompressStream(nullptr, &source));
}

// A 2 x 1 BMP file, 32 bits per pixel.
std::vector<uint8_t> TinyBmp()
{
    // 54 bytes of headers (14 for the file, 40 for the image) and two pixels of 4 bytes. The
    // fields are set with memcpy because offsets such as 2 and 10 are not aligned for a 32-bit
    // store.
    std::vector<uint8_t> bmp(54 + 8, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bmp.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(bmp.data() + at, &v, 2); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 1);
    put16(26, 1);
    put16(28, 32);
    put32(34, 8);
    put32(54, 0xFF0000FF);
    put32(58, 0xFF00FF00);
    return bmp;
}

// The stream holds three entries in a row: flag 0 alone, flag 1 with a good record, and flag 1
// with a record of 4 bytes that cannot be inflated. Each ReadBitmap call starts where the one
// before stopped, so the order of the calls must match the order of the writes.
TEST(StreamZlib, BitmapsReadFromAFlagAndASubStream)
{
    CStream s;
    s.WriteInteger(0);
    s.WriteInteger(1);
    {
        CStream image;
        Append(image, TinyBmp());
        ASSERT_TRUE(ZCompressStream(&s, &image));
    }
    s.WriteInteger(1);
    s.WriteInteger(4);
    s.WriteInteger(0x01020304);  // not zlib data
    s.SetPosition(0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(s.ReadBitmap(), nullptr);  // flag 0
    std::unique_ptr<TBitmap> bitmap(s.ReadBitmap());
    EXPECT_EQ(s.ReadBitmap(), nullptr);  // a broken sub-stream
    testing::internal::GetCapturedStdout();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(bitmap->GetHeight(), 1);
}

}  // namespace
