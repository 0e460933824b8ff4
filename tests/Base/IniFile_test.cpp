#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/IniFile.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Platform/MemoryManager.h"

namespace {

struct TextFree {
    void operator()(char* p) const { MEM_FREE(p); }
};
using Text = std::unique_ptr<char, TextFree>;

// Parses exactly `bytes` from a block of that size (no terminator after it), so a read past the
// end is caught.
void ParseExact(IniFile& ini, const std::string& bytes)
{
    std::vector<char> exact(bytes.begin(), bytes.end());
    ini.OpenFromString(exact.data(), exact.size());
}

int CountSections(const IniFile& ini)
{
    int count = 0;
    for (const IniSection* section = ini.Sections(); section != nullptr; section = section->next)
        ++count;
    return count;
}

TEST(IniFileTest, ParsesTrickyTexts)
{
    struct Case {
        std::string text;
        const char* section;
        const char* key;
        const char* value;  // nullptr: the key is absent
        int sections;
    };
    const std::string hugeValue(1 << 20, 'v');
    const Case cases[] = {
        {"a=1\r\n[s]\r\na = hello world  ; note\r\n", "s", "a", "hello world", 1},
        {"a=1\r\n[s]\r\n", "s", "a", nullptr, 1},
        {"[s]\nk=\"x;y\"\n", "s", "k", "x;y", 1},
        {"[s]\nk=x;y\n", "s", "k", "x", 1},
        {"[s]\nk=\nj=2\n", "s", "k", nullptr, 1},
        {"[s]\nk=\"\"\n", "s", "k", "", 1},
        {"[s]\nk=1\nk=2\n", "s", "k", "2", 1},
        {"# comment\n[s]\nk=v\n", "s", "k", "v", 1},
        {"; [fake]\n[s]\nk=v\n", "s", "k", "v", 1},
        {"[ s ]\nk=v\n", " s ", "k", "v", 1},
        {"[ s ]\nk=v\n", "s", "k", nullptr, 1},
        {"\xEF\xBB\xBF[s]\nk=v", "s", "k", "v", 1},
        {"[s]\nk=#1\n", "s", "k", nullptr, 1},
        {"[s]\nk=\"#1\"\n", "s", "k", "#1", 1},
        {"[s]\n=v\n", "s", "", "v", 1},
        {"[s]\nk='a b'  junk ; more\n", "s", "k", "a b", 1},
        {"[s]\nk=\"abc  \r\nj=1\n", "s", "k", "abc", 1},
        {"[s]\nk=\"  edge  \"\n", "s", "k", "  edge  ", 1},
        {"[s]\nk = v # c", "s", "k", "v", 1},
        {"[s]\nk=  ; c\nj=2\n", "s", "k", nullptr, 1},
        {"[s]\nk=  ; c\nj=2\n", "s", "j", "2", 1},
        {"[s] k=v", "s", "k", "v", 1},
        {"[s]\nkey with  spaces ;#=v", "s", "key with  spaces", "v", 1},
        {"[s]\r\nk=v\r\n", "s", "k", "v", 1},
        {"[s]\nk=v", "s", "k", "v", 1},
        {"[s]\nk=", "s", "k", nullptr, 1},
        {"[s]\nk", "s", "k", nullptr, 1},
        // A line without "=" is skipped, never joined to the next key.
        {"[s]\njunk line\nk=v\n", "s", "k", "v", 1},
        // A header without "]" on its line: its lines belong to no section.
        {"[broken\nk=v\n[t]\nj=1", "t", "j", "1", 1},
        {"[broken\nk=v\n[t]\nj=1", "t", "k", nullptr, 1},
        {"[s]\n[", "s", "k", nullptr, 1},
        {"[", "s", "k", nullptr, 0},
        {"", "s", "k", nullptr, 0},
        {"\xEF\xBB\xBF", "s", "k", nullptr, 0},
        {"k=v\nno sections", "s", "k", nullptr, 0},
        {std::string("[s]\nk=a\0b\nj=2", 13), "s", "j", "2", 1},
        {std::string("[s\0]\nk=v", 8), "s", "k", nullptr, 1},
        {"[s]\nk=" + hugeValue, "s", "k", hugeValue.c_str(), 1},
        {"[s]\n" + std::string(100000, ' ') + "k=v", "s", "k", "v", 1},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ParseExact(ini, c.text);
        const std::string shown = c.text.substr(0, 60);
        EXPECT_EQ(CountSections(ini), c.sections) << shown;
        const IniKey* key = ini.FindKey(c.section, c.key);
        if (c.value == nullptr) {
            EXPECT_EQ(key, nullptr) << shown;
        } else {
            ASSERT_NE(key, nullptr) << shown;
            EXPECT_EQ(key->value, c.value) << shown;
        }
        EXPECT_FALSE(ini.IsDirty());
    }
}

TEST(IniFileTest, EmbeddedZeroStaysInTheValue)
{
    IniFile ini;
    ParseExact(ini, std::string("[s]\nk=a\0b\n", 10));
    const IniKey* key = ini.FindKey("s", "k");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value, std::string("a\0b", 3));
}

TEST(IniFileTest, RepeatedKeysReverseOnEachCycle)
{
    IniFile ini;
    ini.OpenFromString("[s]\r\nk=1\r\nk=2\r\n");
    Text once(ini.Serialise());
    EXPECT_STREQ(once.get(), "[s]\r\nk=2\r\nk=1\r\n");
    IniFile again;
    again.OpenFromString(once.get());
    Text twice(again.Serialise());
    EXPECT_STREQ(twice.get(), "[s]\r\nk=1\r\nk=2\r\n");
}

TEST(IniFileTest, NumbersReadLikeTheCRuntime)
{
    IniFile ini;
    ini.OpenFromString("[n]\na=12abc\nb=abc\nc=99999999999\nd=-99999999999\ne= -7\nf=1.5x\n");
    EXPECT_EQ(ini.ReadInt("n", "a", 5), 12);
    EXPECT_EQ(ini.ReadInt("n", "b", 5), 0);
    EXPECT_EQ(ini.ReadInt("n", "c", 5), INT_MAX);
    EXPECT_EQ(ini.ReadInt("n", "d", 5), INT_MIN);
    EXPECT_EQ(ini.ReadInt("n", "e", 5), -7);
    EXPECT_EQ(ini.ReadInt("n", "missing", 5), 5);
    EXPECT_EQ(ini.ReadInt("missing", "a", 5), 5);
    EXPECT_FLOAT_EQ(ini.ReadReal("n", "f", 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(ini.ReadReal("n", "b", 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.ReadReal("n", "none", 2.0f), 2.0f);
    EXPECT_STREQ(ini.ReadString("n", "none", "dflt"), "dflt");
    EXPECT_STREQ(ini.ReadString(nullptr, nullptr, "dflt"), "dflt");
}

TEST(IniFileTest, AwkwardValuesReadBackIdentically)
{
    const char* values[] = {
        "",
        ";",
        "#",
        "a;b # c",
        "\"quoted\"",
        "'single'",
        " lead",
        "trail ",
        "\ttab\t",
        "   ",
        "say \"hi\" it's",
        "x \"y\";",
        "it's; ok",
        "=eq=",
        "[notsection]",
        "J\xC3\xBCrgen \xE2\x9C\x93",
        "plain",
    };
    IniFile ini;
    int index = 0;
    for (const char* value : values)
        ASSERT_TRUE(ini.WriteString("vals", ("k" + std::to_string(index++)).c_str(), value)) << value;
    ASSERT_TRUE(ini.WriteString("odd [name ; # =", "", "empty key"));

    size_t size = 0;
    Text text(ini.Serialise(&size));
    EXPECT_EQ(size, strlen(text.get()));
    EXPECT_EQ(size, ini.GetTextSize());

    IniFile back;
    back.OpenFromString(text.get());
    index = 0;
    for (const char* value : values)
        EXPECT_STREQ(back.ReadString("vals", ("k" + std::to_string(index++)).c_str(), "<missing>"), value)
            << text.get();
    EXPECT_STREQ(back.ReadString("odd [name ; # =", "", "<missing>"), "empty key");
}

TEST(IniFileTest, EntriesNoTextCanHoldAreRefused)
{
    IniFile ini;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ini.WriteString("s", "k", "two\nlines"));
    EXPECT_FALSE(ini.WriteString("s", "k", "both \" and ' ; need quotes"));
    EXPECT_FALSE(ini.WriteString("s", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("s", "#k", "v"));
    EXPECT_FALSE(ini.WriteString("s", "[k", "v"));
    EXPECT_FALSE(ini.WriteString("s", "k ", "v"));
    EXPECT_FALSE(ini.WriteString("a]b", "k", "v"));
    EXPECT_FALSE(ini.WriteString("a\r\n[b", "k", "v"));
    EXPECT_FALSE(ini.WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(ini.WriteString("s", nullptr, "v"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot be written"), std::string::npos);
    EXPECT_EQ(ini.Sections(), nullptr);
    EXPECT_TRUE(ini.IsDirty());

    EXPECT_TRUE(ini.WriteString("s", "k", nullptr));
    EXPECT_STREQ(ini.ReadString("s", "k", "x"), "");
    EXPECT_TRUE(ini.WriteString("s", "k", ini.ReadString("s", "k", "")));  // the value itself
}

TEST(IniFileTest, DeletionsAndSizes)
{
    IniFile ini;
    ini.OpenFromString("[a]\nx=1\ny=2\n[b]\nz=3\n[a]\nw=4\n");
    EXPECT_EQ(ini.FindKey("a", "x"), nullptr);  // the later [a] hides the first
    EXPECT_TRUE(ini.DeleteSection("a"));
    EXPECT_STREQ(ini.ReadString("a", "x", "-"), "1");
    EXPECT_TRUE(ini.DeleteKey("a", "x"));
    EXPECT_FALSE(ini.DeleteKey("a", "x"));
    EXPECT_FALSE(ini.DeleteKey("nope", "x"));
    EXPECT_FALSE(ini.DeleteSection("nope"));
    EXPECT_TRUE(ini.IsDirty());
    Text text(ini.Serialise());
    EXPECT_STREQ(text.get(), "[b]\r\nz=3\r\n[a]\r\ny=2\r\n");
    EXPECT_EQ(ini.GetTextSize(), strlen(text.get()));
}

class IniFileFileTest : public ::testing::Test {
protected:
    CLoadSaveTestAreas m_areas;
};

TEST_F(IniFileFileTest, OpenFileReadsTheSaveCopyFirstAndLogsOnRequest)
{
    CLoadSaveTestAreas::Put(m_areas.Game() + "/options.ini", "[DEFAULT]\nv=game\n");
    IniFile ini;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ini.OpenFile("options.ini", true));
    // The contents are a file's bytes: shown escaped, line ends too.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("options.ini file contents: [DEFAULT]\\x0av=game\\x0a\n"),
              std::string::npos);
    EXPECT_STREQ(ini.ReadString("DEFAULT", "v", ""), "game");

    CLoadSaveTestAreas::Put(m_areas.Save() + "/options.ini", "[DEFAULT]\nv=save\n");
    EXPECT_TRUE(ini.OpenFile("options.ini", false));
    EXPECT_STREQ(ini.ReadString("DEFAULT", "v", ""), "save");

    EXPECT_FALSE(ini.OpenFile("missing.ini", false));
    EXPECT_EQ(ini.Sections(), nullptr);
    EXPECT_EQ(ini.FileName(), "missing.ini");
}

TEST_F(IniFileFileTest, FlushCommandWritesAtOnceOnlyForNow)
{
    IniFile ini;
    EXPECT_FALSE(ini.OpenFile("cfg\\game.ini", false));
    ASSERT_TRUE(ini.WriteString("s", "k", " spaced ; value "));
    const std::string path = m_areas.Save() + "/cfg/game.ini";

    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "now"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(ini.IsDirty());

    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(CLoadSaveTestAreas::Get(path), "[s]\r\nk=\" spaced ; value \"\r\n");

    IniFile back;
    EXPECT_TRUE(back.OpenFile("cfg/game.ini", false));
    EXPECT_STREQ(back.ReadString("s", "k", ""), " spaced ; value ");
}

TEST_F(IniFileFileTest, AFailedWriteKeepsTheChangesDirty)
{
    // A folder where the file should be: the write cannot succeed.
    std::filesystem::create_directories(m_areas.Save() + "/blocked.ini");
    IniFile ini;
    EXPECT_FALSE(ini.OpenFile("blocked.ini", false));
    ASSERT_TRUE(ini.WriteString("s", "k", "v"));
    testing::internal::CaptureStdout();
    Text text(ini.Serialise());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error! could not write INI file 'blocked.ini'"),
              std::string::npos);
    EXPECT_STREQ(text.get(), "[s]\r\nk=v\r\n");
    EXPECT_TRUE(ini.IsDirty());

    std::filesystem::remove(m_areas.Save() + "/blocked.ini");
    MEM_FREE(ini.Serialise());
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/blocked.ini"), "[s]\r\nk=v\r\n");
}

TEST_F(IniFileFileTest, TextOpenedFromAStringIsNeverWritten)
{
    IniFile ini;
    ini.OpenFromString("[s]\nk=v\n");
    ASSERT_TRUE(ini.WriteString("s", "k", "w"));
    MEM_FREE(ini.Serialise());
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_FALSE(std::filesystem::exists(m_areas.Save()));
}

}  // namespace
