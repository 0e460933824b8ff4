/*
 * Tests the helpers for path parts, working directory and folder trees, first on plain strings,
 * then on a scratch folder. Results that come back as new blocks go through TakePart, which copies
 * and frees them, while functions that shorten a path in place get a buffer from Writable. The
 * disk tests set up files, links and permissions, call a helper, and then check both its answer
 * and what is left on disk.
 */
#include "Support/Support_Files.h"

#include "Platform/MemoryManager.h"
#include "SupportTestFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The text of a new block, which is freed.
std::string TakePart(char* text)
{
    // A null result turns into a visible text, so it fails against an expected empty part instead
    // of passing for one.
    std::string copy = text ? text : "(null)";
    MEM_FREE(text);
    return copy;
}

std::vector<char> Writable(const std::string& text)
{
    // The range of a string leaves out its terminator, hence the extra zero. Even an empty text
    // thus gives a buffer of one byte with a valid address.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

}  // namespace

TEST(SupportFiles, PathPartsSplitAtEitherSeparator)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* drive;
    };
    // The folder comes without its separator, the extension with its dot and the drive with its
    // colon. A part that is absent is an empty string, not null, and so is each part of a null
    // path.
    const Case cases[] = {
        {"a/b\\c", "a/b", "c", "", ""},
        {"a\\b/c", "a\\b", "c", "", ""},  // the last separator of either kind
        {"name", "", "name", "", ""},
        {"/top", "", "top", "", ""},  // nothing stands before the separator
        {"C:\\games\\save.ini", "C:\\games", "save.ini", ".ini", "C:"},
        {"dir.d/file", "dir.d", "file", "", ""},  // a dot in a folder is no extension
        {"a/.hidden", "a", ".hidden", ".hidden", ""},
        {"x.tar.gz", "", "x.tar.gz", ".gz", ""},
        {"folder/", "folder", "", "", ""},
        {"", "", "", "", ""},
        {nullptr, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const char* label = c.path ? c.path : "(null)";
        EXPECT_EQ(TakePart(Support_ExtractFileDir(c.path)), c.dir) << label;
        EXPECT_EQ(TakePart(Support_ExtractFileName(c.path)), c.name) << label;
        EXPECT_EQ(TakePart(Support_ExtractFileExt(c.path)), c.ext ? c.ext : "") << label;
        EXPECT_EQ(TakePart(Support_ExtractFileDrive(c.path)), c.drive ? c.drive : "") << label;
    }
}

TEST(SupportFiles, ExcludeTrailingBackslashRemovesOneSeparator)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // At most one separator goes, so two trailing backslashes leave one. A path that is nothing
    // but a separator stays whole.
    const Case cases[] = {
        {"a\\", "a"}, {"a/", "a"}, {"a\\\\", "a\\"}, {"\\", "\\"}, {"/", "/"}, {"ab", "ab"}, {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<char> path = Writable(c.path);
        // The same pointer must come back, as the path is cut in the caller's own buffer.
        EXPECT_EQ(Support_ExcludeTrailingBackslash(path.data()), path.data());
        EXPECT_STREQ(path.data(), c.expected) << c.path;
    }
    EXPECT_EQ(Support_ExcludeTrailingBackslash(nullptr), nullptr);
}

TEST(SupportFiles, WorkingDirectoryIsTheCurrentFolder)
{
    // With a null buffer getcwd allocates the text itself, so it is released with free, not with
    // MEM_FREE as the helper's block is.
    char* current = getcwd(nullptr, 0);
    EXPECT_EQ(TakePart(Support_GetWorkingDirectory()), current);
    free(current);
}

class SupportFilesOnDisk : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // folder.
    CScratchFolder root;
};

TEST_F(SupportFilesOnDisk, ExistenceTellsFilesFromFolders)
{
    CScratchFolder::WriteFile(root / "file.txt");
    // To the system a backslash is an ordinary character of a name, so this file is found only if
    // the helper treats it as a separator.
    const std::string backslashed = root.Path() + "\\file.txt";
    EXPECT_TRUE(Support_FileExists((root / "file.txt").c_str()));
    EXPECT_TRUE(Support_FileExists(backslashed.c_str()));
    EXPECT_FALSE(Support_FileExists(root.Path().c_str()));
    EXPECT_FALSE(Support_FileExists((root / "missing").c_str()));
    // This exists, but it is a device and not a regular file.
    EXPECT_FALSE(Support_FileExists("/dev/null"));
    EXPECT_FALSE(Support_FileExists(nullptr));
    EXPECT_TRUE(Support_DirectoryExists(root.Path().c_str()));
    EXPECT_FALSE(Support_DirectoryExists((root / "file.txt").c_str()));
    EXPECT_FALSE(Support_DirectoryExists(""));
}

TEST_F(SupportFilesOnDisk, ForceDirectoriesMakesMissingPartsWithMixedSeparators)
{
    // The doubled backslash counts as one step down, so the folders made are a, b and c with no
    // empty name between. The separators inside the buffer keep their form.
    std::vector<char> path = Writable(root.Path() + "\\a/b\\\\c/");
    EXPECT_TRUE(Support_ForceDirectories(path.data()));
    EXPECT_STREQ(path.data(), (root.Path() + "\\a/b\\\\c").c_str());  // one final separator removed
    EXPECT_TRUE(Support_DirectoryExists((root / "a/b/c").c_str()));

    // Existing parts are passed over; the new leaf is made.
    std::vector<char> deeper = Writable(root.Path() + "/a\\b/d");
    EXPECT_TRUE(Support_ForceDirectories(deeper.data()));
    EXPECT_TRUE(Support_DirectoryExists((root / "a/b/d").c_str()));
    // An existing folder answers true.
    EXPECT_TRUE(Support_ForceDirectories(deeper.data()));
}

TEST_F(SupportFilesOnDisk, ForceDirectoriesFailsWhereItCannotMake)
{
    CScratchFolder::WriteFile(root / "file");
    // The first path is taken by a file, the second would need a folder inside that file, and the
    // third names nothing.
    for (const std::string& text : {root / "file", root / "file/sub", std::string()}) {
        std::vector<char> path = Writable(text);
        EXPECT_FALSE(Support_ForceDirectories(path.data())) << text;
    }
    EXPECT_FALSE(Support_ForceDirectories(nullptr));
    EXPECT_TRUE(Support_FileExists((root / "file").c_str()));
}

TEST_F(SupportFilesOnDisk, ForceDirectoriesOfADriveOrARelativeName)
{
    char* previous = getcwd(nullptr, 0);
    // Both names below are relative, so whatever gets made lands in the scratch folder. The
    // current folder belongs to the whole process and must be set back at the end.
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    char drive[] = "C:";
    EXPECT_TRUE(Support_ForceDirectories(drive));
    EXPECT_FALSE(Support_DirectoryExists("C:"));  // counts as present; nothing made
    char relative[] = "saves";
    EXPECT_TRUE(Support_ForceDirectories(relative));  // made in the current folder
    EXPECT_TRUE(Support_DirectoryExists((root / "saves").c_str()));
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

TEST_F(SupportFilesOnDisk, DeleteFolderTreeRemovesEverythingButFollowsNoLink)
{
    CScratchFolder outside;
    CScratchFolder::WriteFile(outside / "keep.txt");

    const std::string tree = root / "tree";
    std::filesystem::create_directories(tree + "/a/b");
    std::filesystem::create_directories(tree + "/locked/inner");
    CScratchFolder::WriteFile(tree + "/top.txt");
    CScratchFolder::WriteFile(tree + "/a/b/deep.txt");
    CScratchFolder::WriteFile(tree + "/a/readonly.txt");
    CScratchFolder::WriteFile(tree + "/locked/inner/x.txt");
    // Deleting a file needs write permission on its folder, not on the file itself.
    ASSERT_EQ(chmod((tree + "/a/readonly.txt").c_str(), 0400), 0);
    // The inner folder has to be changed first: once its parent has mode 0, an ordinary user can
    // no longer reach it.
    ASSERT_EQ(chmod((tree + "/locked/inner").c_str(), 0500), 0);  // no write: entries cannot go
    ASSERT_EQ(chmod((tree + "/locked").c_str(), 0), 0);           // not even readable
    // Both links lead out of the tree. Removal has to drop the links themselves, and keep.txt
    // shows whether it went through them.
    ASSERT_EQ(symlink(outside.Path().c_str(), (tree + "/a/link").c_str()), 0);
    ASSERT_EQ(symlink((outside / "keep.txt").c_str(), (tree + "/filelink").c_str()), 0);

    EXPECT_TRUE(Support_DeleteFolderTree((tree + "\\").c_str()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tree)));
    EXPECT_TRUE(Support_FileExists((outside / "keep.txt").c_str()));
}

// The removal may run in a signal handler, on whatever stack it has: a tree deeper than its bound
// stays (the levels within it too, as they are not empty), one at the bound goes.
TEST_F(SupportFilesOnDisk, DeleteFolderTreeStopsAtItsDepthBound)
{
    const struct {
        int levels;
        bool removed;
    } cases[] = {{128, true}, {129, false}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string tree = root / "deep";
        std::string deepest = tree;
        // Counting starts at 1 because the folder "deep" is itself the first level: 128 levels are
        // "deep" and 127 folders below it. One-letter names keep 600 levels to about 1200
        // characters, so depth decides and not path length.
        for (int level = 1; level < c.levels; ++level)
            deepest += "/d";
        std::filesystem::create_directories(deepest);
        CScratchFolder::WriteFile(deepest + "/bottom.txt");

        EXPECT_EQ(Support_DeleteFolderTree(tree.c_str()), c.removed);
        EXPECT_EQ(std::filesystem::exists(tree), !c.removed);
        // With 129 levels the file lies in the one level beyond the bound, so it stays and keeps
        // each folder above it from being empty.
        EXPECT_EQ(std::filesystem::exists(deepest + "/bottom.txt"), !c.removed);
        // Clears what a refused removal left, since each case builds under the same name.
        std::filesystem::remove_all(tree);
    }
}

TEST_F(SupportFilesOnDisk, DeleteFolderTreeRefusesALinkAsTheFolder)
{
    CScratchFolder outside;
    CScratchFolder::WriteFile(outside / "keep.txt");
    const std::string link = root / "link";
    ASSERT_EQ(symlink(outside.Path().c_str(), link.c_str()), 0);

    EXPECT_FALSE(Support_DeleteFolderTree(link.c_str()));
    // A trailing slash makes the system resolve the link to its target, so a check of the path as
    // given would see a real folder here.
    EXPECT_FALSE(Support_DeleteFolderTree((link + "/").c_str()));
    EXPECT_TRUE(Support_FileExists((outside / "keep.txt").c_str()));
    // A folder that was never there answers false, not true for being gone already.
    EXPECT_FALSE(Support_DeleteFolderTree((root / "missing").c_str()));
    EXPECT_FALSE(Support_DeleteFolderTree(nullptr));
}
