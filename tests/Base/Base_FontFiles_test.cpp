/*
 * Checks how a font file is chosen from a family name and a style, judged by file names.
 * FontFiles_Find is tried on a scratch folder filled with chosen names, FontFiles_Resolve on the
 * installed fonts, where it must fall back to DejaVu Sans in the style asked for. The second test
 * therefore needs the DejaVu files on the machine.
 */
#include "Base/Base_FontFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Support/SupportTestFolder.h"

namespace {

std::string FileName(const FontFile& file)
{
    return std::filesystem::path(file.path).filename().string();
}

struct FindCase {
    const char* family;
    bool bold;
    bool italic;
    const char* expected;  // nullptr: not found
};

TEST(FontFilesFind, MatchesFamilyAndStyleByFileName)
{
    CScratchFolder folder;
    std::filesystem::create_directories(folder / "sub/deeper");
    // The nested folders make the search descend. FooMono, Foo-Light and the .txt file are near
    // misses that must not be taken for Foo.
    for (const char* name : {"Foo.ttf", "sub/Foo-Bold.ttf", "sub/deeper/foo-italic.OTF", "FooMono.ttf", "Foo-Light.ttf",
                             "Foo-Bold.txt", "Bar-BoldOblique.ttf"})
        CScratchFolder::WriteFile(folder / name);

    // Case, spaces and underscores in the family do not count, so "F o_o" finds foo-italic.OTF. In
    // the tie, "sub/Foo-Bold.ttf" sorts before "sub/deeper/foo-italic.OTF" because 'F' (0x46) is
    // less than 'd' (0x64).
    const FindCase cases[] = {
        {"Foo", false, false, "Foo.ttf"},
        {"foo", true, false, "Foo-Bold.ttf"},
        {"F o_o", false, true, "foo-italic.OTF"},
        {"Foo", true, true, "Foo-Bold.ttf"},  // one style each: the smaller path wins the tie
        {"Foo Mono", true, false, "FooMono.ttf"},
        {"Bar", false, false, "Bar-BoldOblique.ttf"},  // the only file of the family
        {"Baz", false, false, nullptr},
        {"", false, false, nullptr},
    };
    for (const FindCase& c : cases) {
        FontFile file{};
        const bool found = FontFiles_Find(folder.Path().c_str(), c.family, c.bold, c.italic, &file);
        ASSERT_EQ(found, c.expected != nullptr) << c.family;
        if (found) {
            EXPECT_EQ(FileName(file), c.expected) << c.family << " " << c.bold << c.italic;
        }
    }

    FontFile file{};
    ASSERT_TRUE(FontFiles_Find(folder.Path().c_str(), "Foo", true, true, &file));
    EXPECT_TRUE(file.bold);
    EXPECT_FALSE(file.italic);  // left for the caller to synthesise
    // A folder that does not exist gives false, the same as a family without files.
    EXPECT_FALSE(FontFiles_Find((folder / "missing").c_str(), "Foo", false, false, &file));
}

TEST(FontFilesResolve, MissingFamiliesFallBackToDejaVuSans)
{
    const FindCase cases[] = {
        {"No Such Family", false, false, "DejaVuSans.ttf"},
        {"No Such Family", true, false, "DejaVuSans-Bold.ttf"},
        {nullptr, false, true, "DejaVuSans-Oblique.ttf"},
        {"", true, true, "DejaVuSans-BoldOblique.ttf"},
        {"DejaVu Serif", false, true, "DejaVuSerif-Italic.ttf"},
        {"dejavu sans mono", false, false, "DejaVuSansMono.ttf"},
    };
    for (const FindCase& c : cases) {
        FontFile file{};
        ASSERT_TRUE(FontFiles_Resolve(c.family, c.bold, c.italic, &file)) << (c.family ? c.family : "null");
        EXPECT_EQ(FileName(file), c.expected);
        // The flags describe the file that was found; they equal the request here because DejaVu
        // has a file for each of these styles.
        EXPECT_EQ(file.bold, c.bold);
        EXPECT_EQ(file.italic, c.italic);
    }
}

}  // namespace
