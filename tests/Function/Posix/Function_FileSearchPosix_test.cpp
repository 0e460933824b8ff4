// The file search and the attribute bits on this platform: the attribute filter, the order and
// the duplicates of a search over the save and game folders, and the bits lstat gives each kind
// of entry (links never followed).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Function/FileSystemTestSupport.h"
#include "Function/Function_FileSearch.h"

namespace {

// A folder (16) is listed only when the mask has 16. For another entry the 16 is left out of the
// mask: if nothing remains the entry is listed, otherwise the two must share a bit.
TEST(FileAttributesMatchTest, FoldersOnlyWhenAskedOtherEntriesByTheirBits)
{
    struct Case {
        int32_t attributes;
        int32_t mask;
        bool listed;
    };
    // Worked through: 3 in 2 shares bit 2 and is listed, while 0 in -1 shares nothing and is not.
    // Bit 8 does not count as a match, so 40 (32 + 8) is not found with 8. A mask of 0x40 is not
    // empty, so it drops even an entry without bits.
    const Case cases[] = {
        {0, 0, true},   {1, 0, true},   {16, 0, false},  {16, 16, true},  {0, 16, true},
        {1, 1, true},   {0, 1, false},  {2, 1, false},   {3, 2, true},    {16, 1, false},
        {17, 17, true}, {4, 4, true},   {8, 8, false},   {40, 8, false},  {32, 32, true},
        {0, -1, false}, {16, -1, true}, {1, 0x40, false}, {0, 0x40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(File_AttributesMatch(c.attributes, c.mask), c.listed) << c.attributes << " in " << c.mask;
}

TEST(FileFindListTest, KeepsTheFirstPlaceOfEachNameAndDropsTheDotNames)
{
    CFileFindList list;
    // The second "b" and "a" neither add an entry nor move the first one, and "B" is a name of its
    // own. The list keeps the order of adding; it does not sort.
    for (const char* name : {"b", ".", "a", "..", "b", "B", "a"})
        list.Add(name);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0), "b");
    EXPECT_EQ(list.At(1), "a");
    EXPECT_EQ(list.At(2), "B");
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

class FileSearchTest : public FileSystemBuiltinTest {
protected:
    // Every name a search answers, file_find_first then file_find_next until "".
    std::vector<std::string> Search(const char* mask, double attributes)
    {
        std::vector<std::string> names;
        // The limit of 100 names ends the loop even if file_find_next never answers "".
        for (std::string name = Text("file_find_first", {S(mask), R(attributes)}); !name.empty() && names.size() < 100;
             name = Text("file_find_next"))
            names.push_back(name);
        return names;
    }

    // Save folder: a.txt, c.txt (read-only), .hidden.txt, folder sub holding inner.txt and
    // x[1].txt, and the temporary files of writes under way (never listed) there and in sub; game
    // folder: a.txt, b.txt, B.TXT, folder z.
    void PutBothFolders()
    {
        for (const char* name : {"c.txt", "a.txt", ".hidden.txt", "sub/inner.txt", "sub/x[1].txt",
                                 ".cx-write-77-0", "sub/.cx-write-77-1"})
            PutSave(name);
        // Only the owner's write bit is taken away. That is enough for the read-only attribute
        // (1), and the file stays readable.
        std::filesystem::permissions(Save("c.txt"), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        for (const char* name : {"b.txt", "a.txt", "B.TXT"})
            PutGame(name);
        std::filesystem::create_directories(Game("z"));
    }
};

// Each folder's names are sorted by themselves, upper case before lower, and the game folder's
// follow the save folder's. The a.txt of the game folder is dropped because the save folder
// already gave that name.
TEST_F(FileSearchTest, SaveFolderNamesComeFirstSortedEachOnce)
{
    PutBothFolders();
    using Names = std::vector<std::string>;
    struct Case {
        const char* mask;
        double attributes;
        Names names;
    };
    // The attributes are cut to a whole number: 16.9 acts as 16, where rounding to 17 would leave
    // only c.txt, sub and z. "*.*" also finds names without a dot. "[ab].txt" is a set of
    // characters, yet "sub/x[1].txt" finds the file of exactly that name. A backslash separates
    // folders like a slash, and answers carry no folder part.
    const Case cases[] = {
        {"*.txt", 0, {".hidden.txt", "a.txt", "c.txt", "b.txt"}},
        {"*", 16, {".hidden.txt", "a.txt", "c.txt", "sub", "B.TXT", "b.txt", "z"}},
        {"*.*", 16.9, {".hidden.txt", "a.txt", "c.txt", "sub", "B.TXT", "b.txt", "z"}},
        {"*.txt", 1, {"c.txt"}},
        {"*", 1 + 16, {"c.txt", "sub", "z"}},
        {"*", 2, {".hidden.txt"}},
        {"*", 4, {}},
        {"*.TXT", 0, {"B.TXT"}},
        {"?.txt", 0, {"a.txt", "c.txt", "b.txt"}},
        {"[ab].txt", 0, {"a.txt", "b.txt"}},
        {"sub/*", 0, {"inner.txt", "x[1].txt"}},
        {"sub/x[1].txt", 0, {"x[1].txt"}},
        {"sub/x[12].txt", 0, {}},
        {"sub\\*.txt", 0, {"inner.txt", "x[1].txt"}},
        {"a.txt", 0, {"a.txt"}},
        {"missing/*", 0, {}},
        {"nothing*", 0, {}},
        {".", 16, {}},
        {"sub/..", 16, {}},
        {".cx-write-77-0", 0, {}},
        {".cx-write*", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(c.mask, c.attributes), c.names) << c.mask << " " << c.attributes;
}

// A finished search keeps answering "", and a closed one does so even with names left.
TEST_F(FileSearchTest, NextAnswersNothingOutsideASearch)
{
    PutBothFolders();
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_first", {S("b.txt"), R(0)}), "b.txt");
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_first", {S("*.txt"), R(0)}), ".hidden.txt");
    Call("file_find_close");
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_first", {S("*.txt"), R(0)}), ".hidden.txt");
    // A search that finds nothing still replaces the one before it, so the names left from "*.txt"
    // do not come back on the next call.
    EXPECT_EQ(Text("file_find_first", {S("none*"), R(0)}), "");
    EXPECT_EQ(Text("file_find_next"), "");
}

// The bits add up: .locked is hidden and read-only, 2 + 1 = 3, and .cache is a hidden folder, 16 +
// 2 = 18.
TEST_F(FileSearchTest, AttributesComeFromLstatOfTheSaveFolderThenTheGameFolder)
{
    PutBothFolders();
    PutSave(".locked", "x");
    std::filesystem::permissions(Save(".locked"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ASSERT_EQ(mkfifo(Save("pipe").c_str(), 0644), 0);
    // Links to a file, to a folder and to nothing all have to answer 4. Following them would give
    // 0 for the first and 16 for the second.
    std::filesystem::create_symlink(Save("a.txt"), Save("link"));
    std::filesystem::create_symlink(Save("sub"), Save("folder_link"));
    std::filesystem::create_symlink(Save("gone"), Save("dangling"));
    std::filesystem::create_directories(Save(".cache"));
    // Read-only, so that b.txt answers 1. A plain file would answer 0, the same as a missing name,
    // and would not show that the game folder was looked at.
    std::filesystem::permissions(Game("b.txt"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    struct Case {
        const char* name;
        int bits;
    };
    // "c*" answers 1, the bits of c.txt, so a pattern is accepted here as well as a name.
    const Case cases[] = {
        {"a.txt", 0},  {"c.txt", 1},       {".hidden.txt", 2}, {".locked", 3},   {"sub", 16},
        {".cache", 18}, {"pipe", 4},       {"link", 4},        {"folder_link", 4}, {"dangling", 4},
        {"b.txt", 1},  {"z", 16},          {"missing", 0},     {"c*", 1},        {"sub/inner.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real("file_attributes", {S(c.name), R(0)}), c.bits) << c.name;
    // The save folder's own entries also answer through the search filter: links and pipes as system.
    EXPECT_EQ(Search("*", 4), (std::vector<std::string>{"dangling", "folder_link", "link", "pipe"}));
}

}  // namespace
