/*
 * Exercises making, finding and deleting the program's temporary folder on the real file system.
 * The fixture points TMPDIR at a scratch folder, so that new folders land there. The code under
 * test remembers the current path between calls, so a test first creates a folder, then asks for
 * its path, then deletes it and looks at what is left on disk. The teardown deletes once more, for
 * tests that leave their folder standing.
 */
#include "Support/Support_TempFolder.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"
#include "SupportTestFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes over the text: copies it, then frees the block. Null becomes nullopt, which keeps "no
// path" apart from an empty path.
std::optional<std::string> TakeOptional(char* text)
{
    if (!text)
        return std::nullopt;
    std::string copy = text;
    MEM_FREE(text);
    return copy;
}

}  // namespace

// Points TMPDIR at a scratch folder for the test and puts it back afterwards.
class SupportTempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = getenv("TMPDIR"))
            m_oldTmpdir = old;
        UseBase(m_scratch.Path());
    }
    void TearDown() override
    {
        // Runs before TMPDIR is put back and before m_scratch, which holds the folder, is
        // destroyed.
        Support_DeleteTempFolder();
        if (m_oldTmpdir)
            setenv("TMPDIR", m_oldTmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    void UseBase(const std::string& base) { setenv("TMPDIR", base.c_str(), 1); }

    CScratchFolder m_scratch;

private:
    // Empty when TMPDIR was not set, so the teardown unsets it again instead of leaving an empty
    // value.
    std::optional<std::string> m_oldTmpdir;
};

TEST_F(SupportTempFolder, MadePrivateUnderTmpdir)
{
    ASSERT_TRUE(Support_CreateTempFolder());
    const std::optional<std::string> path = TakeOptional(Support_GetTempFolder());
    ASSERT_TRUE(path);
    // rfind from position 0 can match only at the start, so a result of 0 means the path begins
    // with this prefix.
    EXPECT_EQ(path->rfind(m_scratch.Path() + "/cx_ttt_", 0), 0u) << *path;
    EXPECT_EQ(TakeOptional(Support_GetTempBaseFolder()), m_scratch.Path());

    struct stat info {};
    // lstat does not follow a link, so a link to a folder would fail the directory check below.
    ASSERT_EQ(lstat(path->c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SupportTempFolder, MissingBaseIsCreated)
{
    UseBase(m_scratch / "not/yet");
    ASSERT_TRUE(Support_CreateTempFolder());
    const std::optional<std::string> path = TakeOptional(Support_GetTempFolder());
    ASSERT_TRUE(path);
    EXPECT_TRUE(Support_DirectoryExists(path->c_str()));
    EXPECT_EQ(path->rfind(m_scratch / "not/yet/cx_ttt_", 0), 0u) << *path;
}

// At shutdown and at an end at once (which the program makes right after, so the path stays).
TEST_F(SupportTempFolder, DeletionTakesTheContentsButNothingALinkPointsAt)
{
    const struct {
        const char* what;
        void (*remove)();
        bool pathStays;
    } cases[] = {
        {"at shutdown", Support_DeleteTempFolder, false},
        {"at an end at once", Support_DeleteTempFolderAtExit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Target of the link made below. keep.txt survives only if the deletion removes the link
        // itself and does not walk through it.
        CScratchFolder outside;
        CScratchFolder::WriteFile(outside / "keep.txt");

        ASSERT_TRUE(Support_CreateTempFolder());
        const std::string path = *TakeOptional(Support_GetTempFolder());
        std::string deep = path;
        for (int level = 0; level < 40; ++level)
            deep += "/level";
        std::filesystem::create_directories(deep);
        CScratchFolder::WriteFile(deep + "/deep.txt");
        std::filesystem::create_directories(path + "/cache/images");
        for (int i = 0; i < 100; ++i)
            CScratchFolder::WriteFile(path + "/cache/images/image" + std::to_string(i) + ".png");
        CScratchFolder::WriteFile(path + "/note.txt");
        ASSERT_EQ(symlink(outside.Path().c_str(), (path + "/cache/outside").c_str()), 0);

        c.remove();
        // symlink_status looks at the path itself, so even a dangling link left there would count
        // as present.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        EXPECT_TRUE(Support_FileExists((outside / "keep.txt").c_str()));
        EXPECT_EQ(TakeOptional(Support_GetTempFolder()).has_value(), c.pathStays);
        c.remove();  // a second time does nothing
        Support_DeleteTempFolder();
    }
}

// A folder made again for the next game is removed at an end at once; once removed at shutdown,
// nothing is.
TEST_F(SupportTempFolder, AnEndAtOnceRemovesOnlyTheFolderThatStands)
{
    ASSERT_TRUE(Support_CreateTempFolder());
    const std::string first = *TakeOptional(Support_GetTempFolder());
    ASSERT_TRUE(Support_CreateTempFolder());
    const std::string second = *TakeOptional(Support_GetTempFolder());
    // Making the second folder has already removed the first.
    EXPECT_FALSE(Support_DirectoryExists(first.c_str()));
    Support_DeleteTempFolderAtExit();
    EXPECT_FALSE(Support_DirectoryExists(second.c_str()));

    ASSERT_TRUE(Support_CreateTempFolder());
    const std::string third = *TakeOptional(Support_GetTempFolder());
    Support_DeleteTempFolder();
    // With a folder back under the old name, a check that the path exists would not be enough: the
    // deletion at shutdown must have made the next call forget it.
    ASSERT_EQ(mkdir(third.c_str(), 0700), 0);  // someone else's folder by that name now
    Support_DeleteTempFolderAtExit();
    EXPECT_TRUE(Support_DirectoryExists(third.c_str()));
    rmdir(third.c_str());
}

TEST_F(SupportTempFolder, FailureKeepsAPathButNeverDeletesThere)
{
    const std::string blocker = m_scratch / "file";
    CScratchFolder::WriteFile(blocker);
    UseBase(blocker);  // a file where the base folder should be

    EXPECT_FALSE(Support_CreateTempFolder());
    // A path is answered although no folder was made, so deletion has to go by whether the
    // creation succeeded, not by having a path.
    EXPECT_TRUE(TakeOptional(Support_GetTempFolder()));
    Support_DeleteTempFolder();
    EXPECT_TRUE(Support_FileExists(blocker.c_str()));
}
