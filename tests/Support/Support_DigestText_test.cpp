#include "Support/Support_Digest.h"

#include <gtest/gtest.h>

#include <string>

#include "LoadSave/LoadSaveTestAreas.h"
#include "SupportDigestHex.h"

namespace {

// The bytes written as hexadecimal digits ("6100" is 61 00).
std::string FromHex(const std::string& digits)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

// Both digests of `text` as UTF-16LE equal those of the expected bytes.
void ExpectUnicodeDigests(const char* text, const std::string& expected, const std::string& label)
{
    EXPECT_EQ(Digest_UnicodeHex(DigestKind::MD5, text), Md5Hex(expected)) << label;
    EXPECT_EQ(Digest_UnicodeHex(DigestKind::SHA1, text), Sha1Hex(expected)) << label;
}

TEST(DigestUnicode, KnownDigestsOfLittleEndianUnits)
{
    // Computed independently (Python's hashlib over the UTF-16LE bytes).
    struct {
        const char* text;
        const char* md5;
        const char* sha1;
    } const cases[] = {
        {"abc", "ce1473cf80c6b3fda8e3dfc006adc315", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},  // 61 00 62 00 63 00
        {"\xF0\x9F\x98\x80", "713b431f5caa0d142bea157989c96852", "bd4b6549a78e142a44eb9a0a512f83a787e96967"},
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest_UnicodeHex(DigestKind::MD5, c.text), c.md5) << c.text;
        EXPECT_EQ(Digest_UnicodeHex(DigestKind::SHA1, c.text), c.sha1) << c.text;
    }
    EXPECT_EQ(Digest_UnicodeHex(DigestKind::MD5, nullptr), "");
    EXPECT_EQ(Digest_Utf8Hex(DigestKind::SHA1, nullptr), "");
}

TEST(DigestUnicode, CharactersBecomeUnitsAndIllFormedPartsReplacementCharacters)
{
    struct {
        const char* text;
        const char* units;  // the expected bytes in hexadecimal
    } const cases[] = {
        {"abc", "610062006300"},
        {"\xC3\xA9", "e900"},                   // U+00E9
        {"\xE2\x82\xAC", "ac20"},               // U+20AC
        {"\xEF\xBF\xBF", "ffff"},               // U+FFFF, the last single unit
        {"\xF0\x90\x80\x80", "00d800dc"},       // U+10000: the first surrogate pair
        {"\xF0\x9F\x98\x80", "3dd800de"},       // U+1F600
        {"\xF4\x8F\xBF\xBF", "ffdbffdf"},       // U+10FFFF: the last
        {"x\xF0\x9F\x98\x80y", "78003dd800de7900"},
        // Cut at the end: the part that could have begun a character is one U+FFFD.
        {"a\xC3", "6100fdff"},
        {"a\xE2\x82", "6100fdff"},
        {"a\xF0\x9F\x98", "6100fdff"},
        // Cut inside: the byte that broke the sequence starts the next character.
        {"\xE2\x82x", "fdff7800"},
        {"\xF0\x9F" "a", "fdff6100"},
        // Bytes that cannot begin a character: one U+FFFD each.
        {"\xFF", "fdff"},
        {"\x80\xBF", "fdfffdff"},
        {"\xC0\xAF", "fdfffdff"},                  // overlong
        {"\xED\xA0\x80", "fdfffdfffdff"},          // an encoded surrogate
        {"\xF4\x90\x80\x80", "fdfffdfffdfffdff"},  // above U+10FFFF
    };
    for (const auto& c : cases)
        ExpectUnicodeDigests(c.text, FromHex(c.units), c.units);
}

TEST(DigestUnicode, NothingPastTheTerminatorIsRead)
{
    // The bytes after the zero would complete the cut character.
    const char fourByte[] = {'a', '\xF0', '\0', '\x9F', '\x98', '\x80', '\0'};
    const char threeByte[] = {'a', '\xE2', '\x82', '\0', '\xAC', '\0'};
    for (const char* text : {fourByte, threeByte})
        ExpectUnicodeDigests(text, FromHex("6100fdff"), text);
}

TEST(DigestUnicode, LongTextsEqualTheirUnitsWholeAcrossChunks)
{
    // Repeated enough to fill many of the digest's gathering chunks, with characters of an odd
    // number of bytes and surrogate pairs falling across chunk ends.
    struct {
        const char* text;
        const char* units;
    } const cases[] = {
        {"a\xF0\x9F\x98\x80", "61003dd800de"},
        {"\xE2\x82\xAC\xC3\xA9z", "ac20e9007a00"},
        {"\xF0\x90\x80\x80", "00d800dc"},
        {"\xE2\x82", "fdff"},  // a cut character that the next repetition's first byte breaks
    };
    for (const auto& c : cases) {
        std::string text;
        std::string units;
        const std::string one = FromHex(c.units);
        for (int i = 0; i < 5001; ++i) {
            text += c.text;
            units += one;
        }
        ExpectUnicodeDigests(text.c_str(), units, c.units);
    }
}

// The save folder is asked first, then the game folder.
TEST(DigestFile, GameFilesAreDigestedWhereTheyAreReadFrom)
{
    CLoadSaveTestAreas areas;
    std::string large;
    for (int i = 0; i < 200001; ++i)  // several read chunks and a ragged end
        large += static_cast<char>((i * 131) & 0xFF);
    CLoadSaveTestAreas::Put(areas.Save() + "/saved.txt", "abc");
    CLoadSaveTestAreas::Put(areas.Game() + "/data/large.bin", large);
    CLoadSaveTestAreas::Put(areas.Game() + "/both.txt", "game");
    CLoadSaveTestAreas::Put(areas.Save() + "/both.txt", "save");
    CLoadSaveTestAreas::Put(areas.Game() + "/empty.txt", "");

    struct {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"saved.txt", "abc"}, {"data/large.bin", large}, {"both.txt", "save"}, {"empty.txt", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest_FileHex(DigestKind::MD5, c.name), Md5Hex(c.bytes)) << c.name;
        EXPECT_EQ(Digest_FileHex(DigestKind::SHA1, c.name), Sha1Hex(c.bytes)) << c.name;
    }
    EXPECT_EQ(Digest_FileHex(DigestKind::MD5, "saved.txt"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest_FileHex(DigestKind::SHA1, "saved.txt"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestFile, WhatIsNoReadableGameFileDigestsToNothing)
{
    CLoadSaveTestAreas areas;
    std::filesystem::create_directories(areas.Save() + "/folder");
    CLoadSaveTestAreas::Put(areas.DataHome() + "/outside.txt", "beside the save folder");
    for (const char* name : {"absent.txt", "folder", "", "/etc/passwd", "../outside.txt"}) {
        EXPECT_EQ(Digest_FileHex(DigestKind::MD5, name), "") << name;
        EXPECT_EQ(Digest_FileHex(DigestKind::SHA1, name), "") << name;
    }
    EXPECT_EQ(Digest_FileHex(DigestKind::MD5, nullptr), "");
}

}  // namespace
