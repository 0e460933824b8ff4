/*
 * Checks the INI store from text to lists of sections and keys and back. New names go to the head
 * of their list, so the written text runs from newest to oldest, and a lookup finds the newest of
 * a repeated name. Writes and deletions mark the object dirty; for one opened by file name,
 * Serialise also writes the file to the save area and clears the mark if that succeeds. The last
 * tests use the game and save areas of a fixture, the others work on strings alone.
 */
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

// Serialise gives its caller a block to release with MEM_FREE. Held as a Text, it is released even
// when an ASSERT leaves the test early.
struct TextFree {
    void operator()(char* p) const { MEM_FREE(p); }
};
using Text = std::unique_ptr<char, TextFree>;

// Parses exactly `bytes` from a block of that size (no terminator after it), so a read past the
// end is caught.
void ParseExact(IniFile& ini, const std::string& bytes)
{
    // This copy is gone when the function returns, while callers look keys up afterwards, so the
    // store must not keep pointers into the text it parsed.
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
    // One MiB of text (1048576 bytes) shows that no fixed buffer cuts a value short. It must
    // outlive the cases, since one of them keeps its c_str().
    const std::string hugeValue(1 << 20, 'v');
    // An unquoted value ends at ";" or "#" and loses its outer blanks; if nothing is left, the key
    // is not made at all, whereas k="" makes a key with an empty value. Quotes keep blanks and
    // comment marks, and what follows the closing quote is dropped. An unclosed quote runs to the
    // line end and loses its trailing blanks. Section names are not trimmed, and keys before the
    // first header are dropped. Texts with a zero byte are given their length, as a plain C string
    // would stop there.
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
        // Keeps a failure in the huge cases from printing the whole text.
        const std::string shown = c.text.substr(0, 60);
        EXPECT_EQ(CountSections(ini), c.sections) << shown;
        const IniKey* key = ini.FindKey(c.section, c.key);
        if (c.value == nullptr) {
            EXPECT_EQ(key, nullptr) << shown;
        } else {
            ASSERT_NE(key, nullptr) << shown;
            EXPECT_EQ(key->value, c.value) << shown;
        }
        // Parsing alone is not a change, so there is nothing to write back yet.
        EXPECT_FALSE(ini.IsDirty());
    }
}

TEST(IniFileTest, EmbeddedZeroStaysInTheValue)
{
    IniFile ini;
    ParseExact(ini, std::string("[s]\nk=a\0b\n", 10));
    // Uses FindKey and the stored value because ReadString gives a C string, which would seem to
    // end at the zero.
    const IniKey* key = ini.FindKey("s", "k");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value, std::string("a\0b", 3));
}

TEST(IniFileTest, RepeatedKeysReverseOnEachCycle)
{
    // The key read last goes to the head, so 1, 2 is written as 2, 1, and reading that gives 1, 2
    // again. The value a lookup finds changes too: k is 2 in the first object and 1 in the second.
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
    // The default is used only when the key or section is absent. A value that is present but not
    // a number reads as 0, trailing letters are ignored, so "12abc" is 12, and integers out of
    // range stop at INT_MAX or INT_MIN.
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
    // Values with edge blanks, comment marks or a leading quote survive only if they are written
    // in quotes, of the kind they don't contain: x "y"; needs single quotes and it's; ok needs
    // double ones. The value say "hi" it's has both kinds, but nothing in it needs quoting, so it
    // can stand bare.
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
    // A section name may hold "[", ";", "#", "=" and blanks, since it runs to the "]", and an
    // empty key is a valid name.
    ASSERT_TRUE(ini.WriteString("odd [name ; # =", "", "empty key"));

    size_t size = 0;
    Text text(ini.Serialise(&size));
    // The size leaves out the terminator, and GetTextSize must give the same number without the
    // caller building the text.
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
    // Each refused entry would read back as something else. A value can't span lines, and one with
    // ";" and both kinds of quote has no quote left to enclose it. A key would be cut at "=",
    // taken for a comment at "#" or for a header at "[", or lose its trailing blank; a section
    // name would end at its first "]".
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
    // A refused entry leaves no section behind, not even an empty one.
    EXPECT_EQ(ini.Sections(), nullptr);
    EXPECT_TRUE(ini.IsDirty());

    // A null value is stored as an empty one, so the key exists and the default "x" is not used.
    EXPECT_TRUE(ini.WriteString("s", "k", nullptr));
    EXPECT_STREQ(ini.ReadString("s", "k", "x"), "");
    // The argument may point into the very value being replaced, so the write must cope with a
    // source that overlaps its target.
    EXPECT_TRUE(ini.WriteString("s", "k", ini.ReadString("s", "k", "")));  // the value itself
}

TEST(IniFileTest, DeletionsAndSizes)
{
    IniFile ini;
    ini.OpenFromString("[a]\nx=1\ny=2\n[b]\nz=3\n[a]\nw=4\n");
    EXPECT_EQ(ini.FindKey("a", "x"), nullptr);  // the later [a] hides the first
    // The list is [a] with w, [b], then [a] with y and x. Only the newest [a] goes, which uncovers
    // the older one, so x now reads 1; with x deleted as well, the text is left with [b] and y=2.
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

// Writes and deletions on texts with repeated keys and sections: the text keeps the order the
// lists give it, a lookup finds the newest of a name, and deleting it shows the one before.
TEST(IniFileTest, RepeatedNamesKeepTheirOrderThroughWritesAndDeletions)
{
    enum Kind { Write, DeleteKey, DeleteSection };
    // One call and the answer it must give. Deletions leave the value null, and a section deletion
    // leaves the key null too.
    struct Step {
        Kind kind;
        const char* section;
        const char* key;
        const char* value;
        bool answer;
    };
    // A lookup made after all steps, with "-" passed as the default so that an absent key shows up
    // as "-".
    struct Read {
        const char* section;
        const char* key;
        const char* value;  // "-": absent
    };
    struct Case {
        const char* text;
        std::vector<Step> steps;
        const char* written;
        std::vector<Read> reads;
    };
    // Writing over an existing key keeps its place, while a new key goes to the head. From a, b, c
    // the list is c, b, a; deleting b leaves c, a, writing b again gives b, c, a, and writing a
    // changes its value where it stands.
    const Case cases[] = {
        // The newest of three repeated keys is written over; deleting peels them newest first.
        {"[s]\nk=1\nk=2\nk=3\n", {{Write, "s", "k", "x", true}}, "[s]\r\nk=x\r\nk=2\r\nk=1\r\n", {{"s", "k", "x"}}},
        {"[s]\nk=1\nk=2\nk=3\n", {{DeleteKey, "s", "k", nullptr, true}}, "[s]\r\nk=2\r\nk=1\r\n", {{"s", "k", "2"}}},
        {"[s]\nk=1\nk=2\nk=3\n",
         {{DeleteKey, "s", "k", nullptr, true}, {DeleteKey, "s", "k", nullptr, true}, {Write, "s", "k", "y", true}},
         "[s]\r\nk=y\r\n",
         {{"s", "k", "y"}}},
        {"[s]\nk=1\nk=2\n",
         {{DeleteKey, "s", "k", nullptr, true},
          {DeleteKey, "s", "k", nullptr, true},
          {DeleteKey, "s", "k", nullptr, false},
          {Write, "s", "k", "new", true}},
         "[s]\r\nk=new\r\n",
         {{"s", "k", "new"}}},
        // Repeated keys among others: deleting the newest leaves the others where they were.
        {"[s]\nk=1\na=A\nk=2\nb=B\n",
         {{DeleteKey, "s", "k", nullptr, true}},
         "[s]\r\nb=B\r\na=A\r\nk=1\r\n",
         {{"s", "k", "1"}, {"s", "a", "A"}, {"s", "b", "B"}}},
        // Deleting the first, a middle and the last key of a list; a deleted key written again goes
        // to the head.
        {"[s]\na=1\nb=2\nc=3\nd=4\n",
         {{DeleteKey, "s", "d", nullptr, true},
          {DeleteKey, "s", "b", nullptr, true},
          {DeleteKey, "s", "a", nullptr, true}},
         "[s]\r\nc=3\r\n",
         {{"s", "a", "-"}, {"s", "b", "-"}, {"s", "c", "3"}, {"s", "d", "-"}}},
        {"[s]\na=1\nb=2\nc=3\n",
         {{DeleteKey, "s", "b", nullptr, true}, {Write, "s", "b", "again", true}, {Write, "s", "a", "one", true}},
         "[s]\r\nb=again\r\nc=3\r\na=one\r\n",
         {{"s", "b", "again"}}},
        // A section emptied of keys stays.
        {"[s]\nk=1\n[t]\nj=2\n",
         {{DeleteKey, "s", "k", nullptr, true},
          {DeleteKey, "s", "j", nullptr, false},
          {DeleteKey, "t", "k", nullptr, false}},
         "[t]\r\nj=2\r\n[s]\r\n",
         {{"s", "k", "-"}, {"t", "j", "2"}}},
        // Repeated sections: writes go to the newest; deleting it shows the one before, with its
        // own keys; a deleted section written again is new and first.
        {"[a]\nx=1\n[b]\nz=3\n[a]\nw=4\n",
         {{Write, "a", "x", "new", true}},
         "[a]\r\nx=new\r\nw=4\r\n[b]\r\nz=3\r\n[a]\r\nx=1\r\n",
         {{"a", "x", "new"}, {"a", "w", "4"}}},
        {"[a]\nx=1\n[b]\nz=3\n[a]\nw=4\n",
         {{DeleteSection, "a", nullptr, nullptr, true}, {Write, "a", "x", "2", true}},
         "[b]\r\nz=3\r\n[a]\r\nx=2\r\n",
         {{"a", "x", "2"}, {"a", "w", "-"}}},
        {"[a]\nx=1\n[b]\nz=3\n[a]\nw=4\n",
         {{DeleteSection, "a", nullptr, nullptr, true},
          {DeleteSection, "a", nullptr, nullptr, true},
          {DeleteSection, "a", nullptr, nullptr, false},
          {Write, "a", "x", "3", true}},
         "[a]\r\nx=3\r\n[b]\r\nz=3\r\n",
         {{"a", "x", "3"}, {"b", "z", "3"}}},
        {"[a]\nx=1\n[b]\nz=3\n[c]\nw=4\n",
         {{DeleteSection, "b", nullptr, nullptr, true},
          {DeleteSection, "c", nullptr, nullptr, true},
          {Write, "b", "z", "5", true}},
         "[b]\r\nz=5\r\n[a]\r\nx=1\r\n",
         {{"b", "z", "5"}, {"c", "w", "-"}}},
        // Names that differ only in case or by a blank are other names.
        {"[s]\nk=1\nK=2\n[S]\nk=3\n",
         {{DeleteKey, "s", "K", nullptr, true},
          {DeleteKey, "s", "k ", nullptr, false},
          {DeleteSection, "S", nullptr, nullptr, true}},
         "[s]\r\nk=1\r\n",
         {{"s", "k", "1"}, {"S", "k", "-"}}},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.OpenFromString(c.text);
        int index = 0;
        for (const Step& step : c.steps) {
            const bool answer = step.kind == Write       ? ini.WriteString(step.section, step.key, step.value)
                                : step.kind == DeleteKey ? ini.DeleteKey(step.section, step.key)
                                                         : ini.DeleteSection(step.section);
            EXPECT_EQ(answer, step.answer) << c.text << " step " << index++;
        }
        Text text(ini.Serialise());
        EXPECT_STREQ(text.get(), c.written) << c.text;
        // The size must follow each write and deletion, not just the first parse.
        EXPECT_EQ(ini.GetTextSize(), strlen(text.get())) << c.text;
        for (const Read& read : c.reads)
            EXPECT_STREQ(ini.ReadString(read.section, read.key, "-"), read.value) << c.text << " " << read.key;
    }
}

// Many keys and sections written, then every other one deleted and some written again: the text
// and every lookup agree with the order of the writes.
TEST(IniFileTest, ManyNamesStayFoundThroughDeletions)
{
    // Fills one section with 2000 keys and makes 2000 more sections of one key each, so both kinds
    // of lookup are tried on long lists. "keys" is made first and is therefore the last section in
    // the text.
    constexpr int kCount = 2000;
    IniFile ini;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = std::to_string(i);
        ASSERT_TRUE(ini.WriteString("keys", ("k" + name).c_str(), name.c_str()));
        ASSERT_TRUE(ini.WriteString(("s" + name).c_str(), "k", name.c_str()));
    }
    // Removes the even names, 0 to 1998, from all over both lists, so neighbours on either side
    // must stay linked and findable.
    for (int i = 0; i < kCount; i += 2) {
        const std::string name = std::to_string(i);
        ASSERT_TRUE(ini.DeleteKey("keys", ("k" + name).c_str()));
        ASSERT_TRUE(ini.DeleteSection(("s" + name).c_str()));
    }
    // Both names were deleted above, so these count as new and go to the head of their lists
    // instead of back to their old places.
    ASSERT_TRUE(ini.WriteString("keys", "k0", "again"));
    ASSERT_TRUE(ini.WriteString("s0", "k", "again"));

    // Built from newest to oldest: s0, then s1999, s1997 down to s1, and last "keys" with k0,
    // k1999 down to k1.
    std::string expected = "[s0]\r\nk=again\r\n";
    for (int i = kCount - 1; i > 0; i -= 2)
        expected += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    expected += "[keys]\r\nk0=again\r\n";
    for (int i = kCount - 1; i > 0; i -= 2)
        expected += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    Text text(ini.Serialise());
    EXPECT_EQ(std::string(text.get()), expected);

    // Starts at 1 because name 0 was written again and now reads "again".
    for (int i = 1; i < kCount; ++i) {
        const std::string name = std::to_string(i);
        const char* want = i % 2 != 0 ? name.c_str() : "-";
        EXPECT_STREQ(ini.ReadString("keys", ("k" + name).c_str(), "-"), want);
        EXPECT_STREQ(ini.ReadString(("s" + name).c_str(), "k", "-"), want);
    }
}

// googletest builds a fixture object for each test, so the areas are set up before the test body
// and go away after it.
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

    // Both areas now hold the file, and the save copy wins. Opening again on the same object also
    // replaces what was read before.
    CLoadSaveTestAreas::Put(m_areas.Save() + "/options.ini", "[DEFAULT]\nv=save\n");
    EXPECT_TRUE(ini.OpenFile("options.ini", false));
    EXPECT_STREQ(ini.ReadString("DEFAULT", "v", ""), "save");

    // A failed open drops the old sections but keeps the new name, which is what a later write
    // goes to.
    EXPECT_FALSE(ini.OpenFile("missing.ini", false));
    EXPECT_EQ(ini.Sections(), nullptr);
    EXPECT_EQ(ini.FileName(), "missing.ini");
}

TEST_F(IniFileFileTest, FlushCommandWritesAtOnceOnlyForNow)
{
    IniFile ini;
    // The file doesn't exist yet, so the open fails, yet its name is kept for the flush. The
    // backslash counts as a folder separator, and the write makes the cfg folder itself.
    EXPECT_FALSE(ini.OpenFile("cfg\\game.ini", false));
    ASSERT_TRUE(ini.WriteString("s", "k", " spaced ; value "));
    const std::string path = m_areas.Save() + "/cfg/game.ini";

    // The command is matched by case: "now" is accepted but writes nothing, and only "NOW"
    // flushes. Neither is stored as an entry, as the file read below holds just [s].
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
    // The caller still gets the whole text when the file can't be written; only the log and the
    // dirty mark tell of the failure.
    Text text(ini.Serialise());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error! could not write INI file 'blocked.ini'"),
              std::string::npos);
    EXPECT_STREQ(text.get(), "[s]\r\nk=v\r\n");
    EXPECT_TRUE(ini.IsDirty());

    std::filesystem::remove(m_areas.Save() + "/blocked.ini");
    // With the folder out of the way, a second call writes the same changes, which is why the mark
    // had to stay. The returned text isn't needed here but must still be freed.
    MEM_FREE(ini.Serialise());
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/blocked.ini"), "[s]\r\nk=v\r\n");
}

// Without a file name Serialise only builds the text: the changes stay dirty, and not even the
// save folder is created.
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
