#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "Support/Support_CRC32.h"
#include "Support/Support_Digest.h"
#include "Support/Support_MD5.h"
#include "Support/Support_SHA1.h"
#include "SupportDigestHex.h"
#include "SupportTestFolder.h"

namespace {

std::string LongMessage()
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>('a' + i % 26);
    return message;
}

TEST(DigestMD5, Rfc1321Vectors)
{
    struct {
        const char* message;
        const char* digest;
    } const cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Hex(c.message), c.digest) << '"' << c.message << '"';
        EXPECT_EQ(Digest_Utf8Hex(DigestKind::MD5, c.message), c.digest) << '"' << c.message << '"';
    }
}

// The vectors of FIPS 180-1 and RFC 3174.
TEST(DigestSHA1, Rfc3174Vectors)
{
    struct {
        std::string message;
        const char* digest;
    } const cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {[] {
             std::string m;
             for (int i = 0; i < 10; ++i)
                 m += "0123456701234567012345670123456701234567012345670123456701234567";
             return m;
         }(),
         "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha1Hex(c.message), c.digest) << c.message.size() << " bytes";
        EXPECT_EQ(Digest_Utf8Hex(DigestKind::SHA1, c.message.c_str()), c.digest) << c.message.size() << " bytes";
    }
}

// A message of a megabyte and a ragged end.
std::string LargeMessage()
{
    std::string message(1024 * 1024 + 13, '\0');
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<char>((i * 2654435761u) >> 13);
    return message;
}

TEST(Digest, PiecesGiveTheWholeMessagesDigest)
{
    // Of the large message, computed independently (Python's hashlib).
    EXPECT_EQ(Md5Hex(LargeMessage()), "e3e0d1814583c656cd374271362446fb");
    EXPECT_EQ(Sha1Hex(LargeMessage()), "9bbcbef8b7496039ea54f12c8b498451dcdb780d");
    const std::vector<std::vector<size_t>> splits = {{1}, {63}, {64}, {1, 63, 64}, {65, 7}, {65537, 4093}};
    for (const std::string& message : {LongMessage(), LargeMessage()}) {
        for (const auto& split : splits) {
            EXPECT_EQ(Md5Hex(message, split), Md5Hex(message)) << message.size() << " bytes, split " << split[0];
            EXPECT_EQ(Sha1Hex(message, split), Sha1Hex(message)) << message.size() << " bytes, split " << split[0];
        }
    }
}

TEST(DigestMD5, AContextEndsAtTheFinalStepAndStartsOverOnInit)
{
    MD5_Context context;
    MD5_Init(&context);
    MD5_Update(&context, "ab", 2);
    ASSERT_TRUE(MD5_Final(&context));
    char hex[33];
    MD5_ToHex(&context, hex);
    EXPECT_STREQ(hex, "187ef4436122d1cc2f40dc2b92f0eba0");
    EXPECT_FALSE(MD5_Final(&context));  // nothing started: no digest
    MD5_ToHex(&context, hex);
    EXPECT_STREQ(hex, "00000000000000000000000000000000");

    MD5_Init(&context);  // the earlier bytes are gone
    MD5_Update(&context, "abc", 3);
    ASSERT_TRUE(MD5_Final(&context));
    MD5_ToHex(&context, hex);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DigestSHA1, AddingAfterTheFinalStepCorruptsTheContext)
{
    SHA1_Context context;
    SHA1_Init(&context);
    SHA1_Update(&context, "abc", 3);
    ASSERT_TRUE(SHA1_Final(&context));
    EXPECT_TRUE(SHA1_Final(&context));  // a second final step changes nothing
    char hex[41];
    SHA1_ToHex(&context, hex);
    EXPECT_STREQ(hex, "a9993e364706816aba3e25717850c26c9cd0d89d");

    SHA1_Update(&context, "d", 0);  // nothing to add: still fine
    EXPECT_TRUE(SHA1_Final(&context));
    SHA1_Update(&context, "d", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(SHA1_Final(&context));
}

TEST(DigestFile, FileDigestsEqualTheMemoryDigests)
{
    CScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::string content;
    for (int i = 0; i < 200001; ++i)  // several read chunks and a ragged end
        content += static_cast<char>((i * 131) & 0xFF);
    for (const std::string& c : {std::string(), std::string("abc"), content}) {
        const std::string path = folder / ("data" + std::to_string(c.size()));
        CScratchFolder::WriteFile(path, c);
        MD5_Context md5;
        ASSERT_TRUE(MD5_File(path.c_str(), &md5));
        char md5Hex[33];
        MD5_ToHex(&md5, md5Hex);
        EXPECT_EQ(md5Hex, Md5Hex(c)) << c.size();
        SHA1_Context sha1;
        ASSERT_TRUE(SHA1_File(path.c_str(), &sha1));
        char sha1Hex[41];
        SHA1_ToHex(&sha1, sha1Hex);
        EXPECT_EQ(sha1Hex, Sha1Hex(c)) << c.size();
    }
    MD5_Context md5;
    SHA1_Context sha1;
    EXPECT_FALSE(MD5_File((folder / "absent").c_str(), &md5));
    EXPECT_FALSE(SHA1_File(folder.Path().c_str(), &sha1));  // a folder is not a readable file
    EXPECT_FALSE(MD5_File(nullptr, &md5));
}

// The engine's CRC-32 starts from 0xFFFFFFFF and skips the final inversion, so it is the
// complement of the standard CRC-32 (values computed independently with zlib.crc32 ^ 0xFFFFFFFF).
TEST(DigestCRC32, ComplementOfTheStandardCrc)
{
    CRC32_InitTable();
    EXPECT_TRUE(CRC32_CheckTable());
    struct {
        const char* text;
        uint32_t crc;
    } const cases[] = {
        {"", 0xFFFFFFFF},
        {"abc", 0xCADBBE3D},
        {"123456789", 0x340BC6D9},
        {"The quick brown fox jumps over the lazy dog", 0xBEB05CC6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRC32_String(c.text), c.crc) << c.text;
        EXPECT_EQ(CRC32_Buffer(c.text, std::strlen(c.text)), c.crc) << c.text;
    }
    const double zero = 0.0;
    const double one = 1.0;
    EXPECT_EQ(CRC32_Buffer(&zero, sizeof zero), 0x9ADD2096u);
    EXPECT_EQ(CRC32_Buffer(&one, sizeof one), 0x3807EC16u);
    EXPECT_EQ(CRC32_UpdateString("world", CRC32_String("hello ")), 0xF2B5EE7Au);
    EXPECT_EQ(CRC32_UpdateBuffer("world", 5, 0x127E0609), 0xF2B5EE7Au);
    EXPECT_EQ(CRC32_UpdateString(nullptr, 0x1234), 0x1234u);
    EXPECT_EQ(CRC32_UpdateBuffer(nullptr, 8, 0x1234), 0x1234u);
    EXPECT_EQ(CRC32_String("\xFF\x80"), CRC32_Buffer("\xFF\x80", 2));  // bytes above 127 are unsigned
}

// Every length and every start within a word gives the CRC of a bit-at-a-time reference, for
// texts and blocks alike, also continuing from a CRC other than the start.
TEST(DigestCRC32, EveryLengthAndAlignmentMatchesTheBitwiseReference)
{
    const auto reference = [](const uint8_t* bytes, size_t n, uint32_t crc) {
        for (size_t i = 0; i < n; ++i) {
            crc ^= bytes[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc;
    };
    uint8_t data[80];
    uint32_t seed = 12345;
    for (uint8_t& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(1 + (seed >> 16) % 255);  // no zero byte: a text too
    }
    for (size_t start = 0; start < 8; ++start) {
        for (size_t n = 0; start + n < sizeof data; ++n) {
            const uint8_t* from = data + start;
            const std::string text(reinterpret_cast<const char*>(from), n);
            const uint32_t expected = reference(from, n, 0xFFFFFFFF);
            ASSERT_EQ(CRC32_Buffer(from, n), expected) << "start " << start << " length " << n;
            ASSERT_EQ(CRC32_String(text.c_str()), expected) << "start " << start << " length " << n;
            ASSERT_EQ(CRC32_UpdateBuffer(from, n, 0x1234ABCD), reference(from, n, 0x1234ABCD)) << "length " << n;
            size_t length = 99;
            ASSERT_EQ(CRC32_Text(text.c_str(), &length), expected) << "start " << start << " length " << n;
            ASSERT_EQ(length, n);
        }
    }
    size_t length = 99;
    EXPECT_EQ(CRC32_Text(nullptr, &length), 0xFFFFFFFFu);
    EXPECT_EQ(length, 0u);
    // A text in a block of its own, shorter than the word read: the bytes past the block are read
    // but never used, and the address sanitizer lets that read be.
    const auto heapText = std::make_unique<char[]>(2);
    heapText[0] = 'k';
    EXPECT_EQ(CRC32_Text(heapText.get(), &length), CRC32_String("k"));
    EXPECT_EQ(length, 1u);
}

// A short text measured and hashed in one pass reads no byte of the next page when it ends at the
// end of a page whose next page is not there (a fault would end the test).
TEST(DigestCRC32, ATextAtTheEndOfAPageIsReadWithinIt)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* block = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    auto* bytes = static_cast<char*>(block);
    ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
    for (size_t n = 0; n < 12; ++n) {
        char* text = bytes + page - n - 1;
        std::memset(text, 'k', n);
        text[n] = '\0';
        size_t length = 99;
        EXPECT_EQ(CRC32_Text(text, &length), CRC32_Buffer(text, n)) << "length " << n;
        EXPECT_EQ(length, n);
    }
    munmap(block, 2 * page);
}

}  // namespace
