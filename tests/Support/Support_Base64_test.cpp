/*
 * Checks Base64 encoding, decoding and character lookup against known vectors, odd inputs and
 * random bytes. Decoding runs through DecodeChecked, which puts canary bytes behind the buffer, so
 * the table test and the round trip also notice writes past the given size. Sizes count a
 * terminator on both sides: encoding fills its buffer to the last byte, and decoding into n bytes
 * yields at most n - 1.
 */
#include "Support/Support_Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const uint8_t* Bytes(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

// Not zero, so a terminator written past the end changes it.
constexpr uint8_t kCanary = 0xAA;

// Decodes into a buffer of `size` bytes followed by canaries, and checks the canaries survive.
std::string DecodeChecked(const char* text, size_t size, bool terminate, size_t* decoded)
{
    std::vector<uint8_t> buffer(size + 16, kCanary);
    *decoded = Base64_Decode(text, size, buffer.data(), terminate);
    for (size_t k = size; k < buffer.size(); ++k)
        EXPECT_EQ(buffer[k], kCanary) << "overrun at " << k;
    // Size 0 has no room for even a terminator. For other sizes one byte stays unused by data,
    // whether or not a terminator is asked for.
    if (size == 0) {
        EXPECT_EQ(*decoded, 0u);
    } else {
        EXPECT_LT(*decoded, size);
        if (terminate) {
            EXPECT_EQ(buffer[*decoded], 0);
        }
    }
    // Built from the count and not up to the first zero, because random data may contain zero
    // bytes.
    return std::string(buffer.begin(), buffer.begin() + static_cast<long>(*decoded));
}

TEST(Base64, EncodesStandardVectors)
{
    struct {
        const char* data;
        const char* encoded;
    } const cases[] = {{"", ""},
                       {"f", "Zg=="},
                       {"fo", "Zm8="},
                       {"foo", "Zm9v"},
                       {"foob", "Zm9vYg=="},
                       {"fooba", "Zm9vYmE="},
                       {"foobar", "Zm9vYmFy"},
                       {"abc", "YWJj"},
                       {"ab", "YWI="},
                       {"\xFF\xFE", "//4="}};
    for (const auto& c : cases) {
        size_t length = std::strlen(c.data);
        // The X filling makes the text comparison depend on a terminator that Base64_Encode wrote
        // itself. Its return value leaves that terminator out: "foob" gives 8 characters in a
        // buffer of 9.
        std::vector<char> out(Base64_EncodedSize(length), 'X');
        EXPECT_EQ(Base64_Encode(Bytes(c.data), length, out.data()), std::strlen(c.encoded));
        EXPECT_STREQ(out.data(), c.encoded);
        EXPECT_EQ(out.size(), std::strlen(c.encoded) + 1);  // the size helper is exact
    }
}

TEST(Base64, DecodeRespectsSize)
{
    // "YWJj" holds three bytes, so with the terminator it needs size 4, and size 3 leaves "ab". In
    // "YW!j" the two characters before the stop carry 12 bits: one whole byte, "a", and four bits
    // that are dropped.
    struct {
        const char* text;
        size_t size;
        bool terminate;
        const char* expected;
    } const cases[] = {
        {"YWJj", 4, true, "abc"},
        {"YWJj", 3, true, "ab"},
        {"YWJj", 3, false, "ab"},
        {"YWJj", 1, true, ""},
        {"YWJj", 0, true, ""},
        {"Zm9vYmFy", 100, true, "foobar"},
        {"Zm9vYg==", 100, true, "foob"},
        {"Zm9vYmE=", 100, true, "fooba"},
        {"YWI", 100, true, "ab"},  // padding may be missing
        {"Y", 100, true, ""},      // a lone character carries no byte
        {"====", 100, true, ""},
        {"YW!j", 100, true, "a"},  // stops at a foreign character
        {"YW Jj", 100, true, "a"},
        {"\xC3\xA9YWJj", 100, true, ""},
        {"", 100, true, ""},
        {nullptr, 100, true, ""},
    };
    for (const auto& c : cases) {
        size_t decoded = 0;
        std::string result = DecodeChecked(c.text, c.size, c.terminate, &decoded);
        EXPECT_EQ(result, c.expected) << (c.text ? c.text : "(null)") << " size " << c.size;
    }
}

TEST(Base64, RandomBytesRoundTrip)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. Lengths 0 to
    // 69 cover each remainder of a division by 3, and with it each form of padding.
    std::mt19937 engine(20240607);
    for (size_t length = 0; length < 70; ++length) {
        std::vector<uint8_t> data(length);
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(engine());
        std::vector<char> text(Base64_EncodedSize(length));
        size_t chars = Base64_Encode(data.data(), length, text.data());
        ASSERT_EQ(chars + 1, text.size());

        size_t decoded = 0;
        // length + 1 is the smallest size that takes all the data and the terminator.
        std::string back = DecodeChecked(text.data(), length + 1, true, &decoded);
        ASSERT_EQ(decoded, length);
        ASSERT_EQ(std::vector<uint8_t>(back.begin(), back.end()), data) << length;
    }
}

TEST(Base64, AlphabetMembership)
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The counter is an int because a char could not reach 128 to end the loop.
    for (int value = -128; value < 128; ++value) {
        char c = static_cast<char>(value);
        // strchr also finds the terminator of the alphabet, which would make '\0' a member with
        // index 64.
        const char* at = c == '\0' ? nullptr : std::strchr(alphabet, c);
        int expected = at == nullptr ? -1 : static_cast<int>(at - alphabet);
        EXPECT_EQ(Base64_IndexOf(c), expected) << value;
        EXPECT_EQ(Base64_IsChar(c), expected >= 0) << value;
    }
}

}  // namespace
