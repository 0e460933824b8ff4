/*
 * Checks the parts of the file chooser that need no window: reading a filter string, matching
 * names against its patterns, completing and resolving a typed path, and listing a folder. The
 * first four tests are tables or single calls on plain strings. The last one builds a real folder
 * under the temporary directory and removes it again. The tests share no state and can run in any
 * order.
 */
#include "Dialog/Dialog_FileChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// The filter is cut at each bar and read in pairs of description and pattern. A pattern that is
// empty or missing becomes "*", so "Text|*.txt|Odd" gives two entries and the second matches
// everything. Spaces around a pattern are dropped, and an empty filter still gives one entry.
TEST(DialogFileChooser, FilterPairsBecomeDescriptionsAndPatterns)
{
    struct Case {
        const char* filter;
        std::vector<DialogFilterEntry> entries;
    };
    const Case cases[] = {
        {"", {{"All files", "*"}}},
        {"Text|*.txt", {{"Text", "*.txt"}}},
        {"Text|*.txt|Images|*.png;*.jpg", {{"Text", "*.txt"}, {"Images", "*.png;*.jpg"}}},
        {"Only a description", {{"Only a description", "*"}}},
        {"Text|*.txt|Odd", {{"Text", "*.txt"}, {"Odd", "*"}}},
        {"Empty pattern||Text|*.txt", {{"Empty pattern", "*"}, {"Text", "*.txt"}}},
        {"Spaced| *.ini ", {{"Spaced", "*.ini"}}},
        {"Sav\xC3\xA9|*.sav", {{"Sav\xC3\xA9", "*.sav"}}},
    };
    for (const Case& c : cases) {
        const std::vector<DialogFilterEntry> entries = DialogFilter_Parse(c.filter);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.filter;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].description, c.entries[i].description) << c.filter;
            EXPECT_EQ(entries[i].pattern, c.entries[i].pattern) << c.filter;
        }
    }
}

// A name matches if one of the patterns between semicolons covers the whole of it, so "*.txt"
// refuses "notes.txt.bak". An empty pattern matches everything, but ";;" matches nothing.
TEST(DialogFileChooser, PatternsMatchNamesAsGlobsOfEitherCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The row with many stars has no b in its name, so a matcher that tried every way of sharing
    // out the letters would take far too long on it.
    const Case cases[] = {
        {"*", "anything.bin", true},
        {"", "anything", true},
        {"*.txt", "notes.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.txt", "txt", false},
        {"*.png;*.jpg", "a.jpg", true},
        {"*.png; *.jpg", "a.jpg", true},
        {"*.png;*.jpg", "a.gif", false},
        {"save?.dat", "save1.dat", true},
        {"save?.dat", "save10.dat", false},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {";;", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogFilter_Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Only the part after the last slash is looked at, so the dot in "dir.d" does not count as an
// extension. A leading dot does, and a path that ends in a slash has no name to extend.
TEST(DialogFileChooser, DefaultExtensionGoesOnlyOnANameWithoutOne)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
    };
    const Case cases[] = {
        {"/tmp/save", "txt", "/tmp/save.txt"},
        {"/tmp/save", ".txt", "/tmp/save.txt"},
        {"/tmp/save.dat", "txt", "/tmp/save.dat"},
        {"/tmp/dir.d/save", "txt", "/tmp/dir.d/save.txt"},
        {"save", "txt", "save.txt"},
        {"/tmp/save", "", "/tmp/save"},
        {"/tmp/", "txt", "/tmp/"},
        {"/tmp/.hidden", "txt", "/tmp/.hidden"},
        {"/tmp/\xD0\xB6", "txt", "/tmp/\xD0\xB6.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogPath_WithDefaultExtension(c.path, c.extension), c.result) << c.path;
}

// An absolute path replaces the shown folder, and ".." is worked out in the text, without the
// folders having to exist. With no folder the current one is used.
TEST(DialogFileChooser, TypedPathsAreReadInTheShownFolder)
{
    EXPECT_EQ(DialogPath_Resolve("/tmp/a", "b.txt"), "/tmp/a/b.txt");
    EXPECT_EQ(DialogPath_Resolve("/tmp/a", "../b.txt"), "/tmp/b.txt");
    EXPECT_EQ(DialogPath_Resolve("/tmp/a", "/etc/x"), "/etc/x");
    EXPECT_EQ(DialogPath_Resolve("/tmp/a/", "."), "/tmp/a/");
    EXPECT_EQ(DialogPath_Resolve("", "x"), (fs::current_path() / "x").string());
}

TEST(DialogFileChooser, AFolderListsSubFoldersFirstThenMatchingFilesEachSorted)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("cx_chooser_" + std::to_string(getpid()));
    // Clears what an interrupted run may have left, since a stray entry would change the counts
    // below.
    fs::remove_all(root);
    fs::create_directories(root / "zeta");
    fs::create_directories(root / "Alpha");
    fs::create_directories(root / "mid.txt");  // a folder named like a file is still a folder
    for (const char* name : {"b.txt", "a.TXT", "c.png", "d.txt.bak"})
        std::ofstream(root / name) << "x";

    const std::vector<DialogFolderEntry> entries = DialogFolder_List(root.string(), "*.txt");
    const std::vector<std::pair<std::string, bool>> expected = {
        {"..", true}, {"Alpha", true}, {"mid.txt", true}, {"zeta", true}, {"a.TXT", false}, {"b.txt", false}};
    // Stops the test on a wrong size, as the loop indexes both lists.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].folder, expected[i].second);
    }
    // The pattern filters files only: "..", three folders and now all four files make 8.
    EXPECT_EQ(DialogFolder_List(root.string(), "*").size(), 8u);
    // A folder that cannot be read lists only the way up; the root has none.
    const std::vector<DialogFolderEntry> missing = DialogFolder_List((root / "none").string(), "*");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].name, "..");
    for (const DialogFolderEntry& entry : DialogFolder_List("/", "*"))
        EXPECT_NE(entry.name, "..");
    fs::remove_all(root);
}
