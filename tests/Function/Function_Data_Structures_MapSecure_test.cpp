// The secure map files: the device tag against a replaced machine identifier, a map saved and
// loaded back, and damaged files, which load as -1 without a crash.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Function/FileTestSupport.h"
#include "Function/Function_Data_Structures_MapSecure.h"
#include "Function/Function_DeviceTag.h"
#include "Function/Function_MachineId.h"
#include "Support/Support_Base64.h"
#include "Support/Support_SHA1.h"
#include "Support/SupportTestFolder.h"

namespace {

// Checks how a map travels through a file bound to one machine, and what the load answers when
// that file is wrong. The fixture writes an identifier file and points the platform layer at it;
// the tests then save, read back or overwrite files in the save area. A saved file is 80
// characters of tag, then Base64 of the map's JSON with its closing zero byte. The tag depends on
// the identifier set last, so UseMachineId must run before a tag is computed or a file is saved or
// loaded.
class DsMapSecureTest : public FileFamilyTest {
protected:
    void SetUp() override
    {
        FileFamilyTest::SetUp();
        UseMachineId("4c4c4544-0042-3510-8052-b4c04f4d4e31\n");
    }
    void TearDown() override
    {
        // The source list was set through a free function and outlives the fixture, so it must
        // stop naming files under m_ids before that folder object is destroyed.
        Platform_SetMachineIdSources({});
        FileFamilyTest::TearDown();
    }
    // The machine identifier becomes the first line of a file of the test's own.
    void UseMachineId(const std::string& content)
    {
        CLoadSaveTestAreas::Put(m_ids.Path() + "/machine-id", content);
        Platform_SetMachineIdSources({m_ids.Path() + "/machine-id", m_ids.Path() + "/none"});
    }
    std::string SavedFile(const char* name) const
    {
        // A missing file reads as empty text, so a caller checks the size before cutting off the
        // tag.
        return CLoadSaveTestAreas::Get(m_areas.Save() + "/" + name).value_or("");
    }
    void PutSaved(const char* name, const std::string& bytes) const
    {
        CLoadSaveTestAreas::Put(m_areas.Save() + "/" + name, bytes);
    }

    CScratchFolder m_ids;
};

// The tag computed here step by step, independently of the code's loop: the identifier with the
// three-digit code inserted, and the code alone, digested and interleaved.
std::string ExpectedTag(const std::string& id, size_t selectorIndex, int oddMask, int evenMask)
{
    // Position and code both come from the identifier, which must not be empty. For the fixture's
    // 36 characters and index 5 the selector is '5', value 53, and 53 % 36 gives position 17; the
    // '0' found there, value 48, XORed with 0x5A because 17 is odd, gives 106. For "abc" the
    // position is 0 and the code 97 ^ 0xA7 = 198, so "198abc" is digested.
    const size_t position = static_cast<unsigned char>(id[selectorIndex % id.size()]) % id.size();
    const int code = static_cast<unsigned char>(id[position]) ^ (position % 2 == 1 ? oddMask : evenMask);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", code);
    const std::string joined = id.substr(0, position) + digits + id.substr(position);
    char a[41];
    char b[41];
    SHA1_Context context;
    SHA1_Init(&context);
    // The closing zero byte is digested too, as in the second digest, where 4 counts three digits
    // and the zero; leaving it out would change the tag.
    SHA1_Update(&context, joined.c_str(), joined.size() + 1);
    SHA1_Final(&context);
    SHA1_ToHex(&context, a);
    SHA1_Init(&context);
    SHA1_Update(&context, digits, 4);
    SHA1_Final(&context);
    SHA1_ToHex(&context, b);
    std::string tag;
    // Five rounds of 8 digits from each 40-digit digest make the 80 characters.
    for (int i = 0; i < 5; ++i)
        tag += std::string(a + 8 * i, 8) + std::string(b + 8 * i, 8);
    return tag;
}

TEST_F(DsMapSecureTest, TheTagFollowsTheMachineIdentifier)
{
    // The first line alone counts, with blanks around it removed; an empty file, a blank first
    // line and an absent file fall back to the same fixed text.
    const struct {
        const char* content;  // of the identifier file; nullptr: no file at all
        std::string identifier;
    } cases[] = {
        {"4c4c4544-0042-3510-8052-b4c04f4d4e31\n", "4c4c4544-0042-3510-8052-b4c04f4d4e31"},
        {"  abc  \r\nsecond line\n", "abc"},
        {"", "NOT SUPPORTED"},
        {"\n\n", "NOT SUPPORTED"},
        {nullptr, "NOT SUPPORTED"},
    };
    for (const auto& c : cases) {
        if (c.content != nullptr)
            UseMachineId(c.content);
        else
            Platform_SetMachineIdSources({m_ids.Path() + "/none"});
        EXPECT_EQ(Platform_GetMachineGuid(), c.identifier) << c.identifier;
        const std::string tag = MakeDeviceTag();
        EXPECT_EQ(tag, ExpectedTag(c.identifier, 5, 0x5A, 0xA7)) << c.identifier;
        ASSERT_EQ(tag.size(), 80u);
        for (const char digit : tag)
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(digit)) && !std::isupper(digit)) << tag;
    }
    EXPECT_NE(Device_MakeTag("machine-a"), Device_MakeTag("machine-b"));
    EXPECT_EQ(Device_MakeTag(""), Device_MakeTag("NOT SUPPORTED"));
}

TEST_F(DsMapSecureTest, ASavedMapLoadsBackOnTheSameMachineOnly)
{
    const double map = Real("json_decode", {Str("{\"name\": \"ann\", \"list\": [1, {\"k\": 2}]}")});
    EXPECT_EQ(Result("ds_map_secure_save", {Num(map), Str("secure.dat")}), "r:0");
    const std::string file = SavedFile("secure.dat");
    ASSERT_GT(file.size(), 80u);
    EXPECT_EQ(file.substr(0, 80), MakeDeviceTag());
    std::vector<uint8_t> decoded(file.size());
    const size_t length = Base64_Decode(file.c_str() + 80, decoded.size(), decoded.data(), false);
    const std::string json = Encode(map);
    ASSERT_EQ(length, json.size() + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.data()), length), json + std::string(1, '\0'));

    double loaded = -1;
    const std::string console = ConsoleOf([&] { loaded = Real("ds_map_secure_load", {Str("secure.dat")}); });
    ASSERT_GE(loaded, 0);
    // The load makes a new map beside the one still alive, so the equal JSON below does not come
    // from reading the saved map again.
    EXPECT_NE(loaded, map);
    EXPECT_EQ(Encode(loaded), json);
    EXPECT_NE(console.find("BILLING(R): Read stored json data (" + std::to_string(json.size() + 1) + " bytes)"),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("ann"), std::string::npos) << console;

    // The file stays as it was; the changed identifier alone makes its stored tag differ from the
    // computed one.
    UseMachineId("another-machine\n");
    EXPECT_EQ(Real("ds_map_secure_load", {Str("secure.dat")}), -1);
}

TEST_F(DsMapSecureTest, DamagedFilesLoadAsMinusOne)
{
    const std::string tag = MakeDeviceTag();
    std::string upper = tag;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string tampered = tag;
    // Picks a digit that differs from the present one in either case, so the tag is surely wrong
    // while its length stays 80.
    tampered[17] = tampered[17] == '0' ? '1' : '0';
    // Encodes the closing zero byte as well, as a saved file does. Returning the buffer as text
    // relies on the encoder ending its output with a zero.
    const auto base64 = [](const std::string& text) {
        std::vector<char> out(Base64_EncodedSize(text.size() + 1));
        Base64_Encode(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1, out.data());
        return std::string(out.data());
    };
    // An expected 0 stands for any map index from 0 up; -1 is compared exactly.
    const struct {
        const char* what;
        std::string bytes;
        double expected;
    } cases[] = {
        {"valid", tag + base64("{ \"a\": 1 }"), 0},
        {"empty", "", -1},
        {"20 bytes", std::string(20, 'a'), -1},
        {"80 bytes, the tag alone", tag, -1},
        {"the tag and one character", tag + "e", -1},
        {"a changed digit", tampered + base64("{ \"a\": 1 }"), -1},
        {"the tag in upper case", upper + base64("{ \"a\": 1 }"), -1},
        {"bad Base64", tag + "!!!!****", -1},
        {"Base64 of text that is not JSON", tag + base64("not json at all"), -1},
        {"Base64 of a JSON array", tag + base64("[1, 2]"), -1},
        {"Base64 of JSON nested too deep", tag + base64(std::string(100, '[') + std::string(100, ']')), -1},
        {"Base64 without its zero byte", tag + "eyAiYSI6IDEgfQ", 0},
        {"zero bytes after the tag", tag + std::string(50, '\0'), -1},
    };
    for (const auto& c : cases) {
        PutSaved("damaged.dat", c.bytes);
        const double loaded = Real("ds_map_secure_load", {Str("damaged.dat")});
        if (c.expected < 0)
            EXPECT_EQ(loaded, -1) << c.what;
        else
            EXPECT_GE(loaded, 0) << c.what;
        if (loaded >= 0)
            Call("ds_map_destroy", {Num(loaded)});
    }
    EXPECT_EQ(Real("ds_map_secure_load", {Str("missing.dat")}), -1);
    EXPECT_EQ(Real("ds_map_secure_load", {Str("../outside.dat")}), -1);
}

// A map that does not exist writes nothing; a refused name writes nothing anywhere.
TEST_F(DsMapSecureTest, SavingNothingWritesNoFile)
{
    // The answer is 0 with or without a write, so the folder has to show what happened.
    EXPECT_EQ(Result("ds_map_secure_save", {Num(12345), Str("none.dat")}), "r:0");
    EXPECT_FALSE(std::filesystem::exists(m_areas.Save() + "/none.dat"));
    const double map = Real("ds_map_create");
    EXPECT_EQ(Result("ds_map_secure_save", {Num(map), Str("../escape.dat")}), "r:0");
    EXPECT_FALSE(std::filesystem::exists(m_areas.DataHome() + "/escape.dat"));
    // An existing map with no entries is still written, unlike an index without a map.
    EXPECT_EQ(Result("ds_map_secure_save", {Num(map), Str("empty.dat")}), "r:0");
    const double loaded = Real("ds_map_secure_load", {Str("empty.dat")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Encode(loaded), "{ }");
}

}  // namespace
