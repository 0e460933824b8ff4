/*
 * Checks how file names become paths in the game folder and the save folder, and how whole files
 * and in-memory files are read and written there. Each fixture test plants files straight on disk
 * through its test areas, calls the file layer by the name a game would give, then looks at the
 * disk again, so the layer's answers are never checked only against themselves. Refusals must also
 * leave a console line, so tests capture stdout or stderr around the calls and have to end one
 * capture before starting the next. Tests that need another current folder, a missing save folder
 * or a held lock set that up before the first call it affects.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSaveFile.h"
#include "LoadSave/LoadSavePaths.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Platform/MemoryManager.h"

namespace {

// The read functions hand their block over to the caller, and it has to go back through MEM_FREE,
// so plain delete or free will not do as the deleter.
struct BlockFree {
    void operator()(void* p) const { MEM_FREE(p); }
};
using Block = std::unique_ptr<void, BlockFree>;

std::string ReadSave(const char* name)
{
    size_t size = 0;
    Block block(LoadSave_ReadSaveFile(name, &size));
    return block ? std::string(static_cast<const char*>(block.get()), size) : std::string("<none>");
}

// Same convention as ReadSave, for the read that asks the game folder first.
std::string ReadBundle(const char* name)
{
    size_t size = 0;
    Block block(LoadSave_ReadBundleFile(name, &size));
    return block ? std::string(static_cast<const char*>(block.get()), size) : std::string("<none>");
}

// GoogleTest makes a new fixture object for each test, so each test starts with its own m_areas.
class LoadSaveTest : public ::testing::Test {
protected:
    // The current folder belongs to the whole process. A failed ASSERT here leaves only this
    // helper: the test is marked failed but its body goes on.
    void EnterGameFolder() { ASSERT_EQ(chdir(m_areas.Game().c_str()), 0); }
    CLoadSaveTestAreas m_areas;
};

// The folders named here need not exist: normalising works on the text alone. A backslash
// separates like a slash, an absolute name drops the base, and going up stops at the root.
TEST(LoadSavePathTest, NormalisesLexically)
{
    struct Case {
        const char* base;
        const char* name;
        const char* full;
    };
    // In "a/../../x" on "/g" the first ".." cancels "a" and the second removes "g", which leaves
    // "/x". Three dots are an ordinary file name, not a way up.
    const Case cases[] = {
        {"/g", "a.txt", "/g/a.txt"},  {"/g", "data\\sub/./a.txt", "/g/data/sub/a.txt"},
        {"/g/h", "..\\x", "/g/x"},    {"/g", "a/../../x", "/x"},
        {"/", "../../..", "/"},       {"/g", "/abs//b/", "/abs/b"},
        {"/g", "\\abs\\b", "/abs/b"}, {"/g", "...", "/g/..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadSavePath_Normalise(c.base, c.name), c.full) << c.base << " + " << c.name;

    // A folder counts as within itself. The match is by whole path parts: "/a/bc" begins with the
    // characters of "/a/b" but is its neighbour. An empty folder, which is what a missing save
    // folder gives, contains nothing.
    EXPECT_TRUE(LoadSavePath_IsWithin("/a/b", "/a/b"));
    EXPECT_TRUE(LoadSavePath_IsWithin("/a/b/c", "/a/b"));
    EXPECT_FALSE(LoadSavePath_IsWithin("/a/bc", "/a/b"));
    EXPECT_TRUE(LoadSavePath_IsWithin("/x", "/"));
    EXPECT_FALSE(LoadSavePath_IsWithin("/x", ""));
}

TEST_F(LoadSaveTest, ReadsAskTheSaveFolderFirstAndTheInMemoryFileTheGameFolderFirst)
{
    CLoadSaveTestAreas::Put(m_areas.Game() + "/both.txt", "game");
    CLoadSaveTestAreas::Put(m_areas.Save() + "/both.txt", "save");
    CLoadSaveTestAreas::Put(m_areas.Game() + "/only_game.txt", "g");

    EXPECT_TRUE(LoadSave_SaveFileExists("both.txt"));
    EXPECT_EQ(ReadSave("both.txt"), "save");
    EXPECT_EQ(ReadBundle("both.txt"), "game");
    // The save-side check does not fall back to the game folder, although the file is there.
    EXPECT_FALSE(LoadSave_SaveFileExists("only_game.txt"));
    EXPECT_TRUE(LoadSave_BundleFileExists("only_game.txt"));

    // The first byte tells which copy was opened: 'g' from "game", 's' from "save".
    LoadSaveFile* file = LoadSave_fopen("both.txt", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadSave_fgetc(file), 'g');
    LoadSave_fclose(file);

    // Only the save folder has it: the in-memory file falls back to it.
    CLoadSaveTestAreas::Put(m_areas.Save() + "/only_save.txt", "s");
    file = LoadSave_fopen("only_save.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadSave_fgetc(file), 's');
    LoadSave_fclose(file);
    EXPECT_EQ(LoadSave_fopen("missing.txt", "r"), nullptr);
}

TEST_F(LoadSaveTest, RelativeNamesMapOntoBothFoldersAndWritesMakeSubFolders)
{
    EnterGameFolder();
    CLoadSaveTestAreas::Put(m_areas.Game() + "/data/a.txt", "from game");

    EXPECT_EQ(LoadSave_BundlePath("data\\a.txt"), m_areas.Game() + "/data/a.txt");
    EXPECT_EQ(LoadSave_SavePath("data\\a.txt"), m_areas.Save() + "/data/a.txt");
    EXPECT_EQ(ReadBundle("data\\a.txt"), "from game");

    // The same name now exists on both sides: the write lands in the save folder and the game's
    // own copy keeps its bytes.
    ASSERT_TRUE(LoadSave_WriteSaveFile("data\\a.txt", "saved", 5));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/data/a.txt"), "saved");
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Game() + "/data/a.txt"), "from game");

    // None of the three sub-folders exists yet, and both kinds of separator appear in one name. A
    // write of zero bytes still counts as a success.
    ASSERT_TRUE(LoadSave_WriteSaveFile("deep\\er/mixed\\x.bin", "", 0));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/deep/er/mixed/x.bin"), "");
    // "in/.." cancels out in the text, so the file lands directly in the save folder.
    ASSERT_TRUE(LoadSave_WriteSaveFile("in/../back.txt", "b", 1));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/back.txt"), "b");
}

// Each way of using a name has to refuse on its own: resolving for save or bundle, writing a whole
// file, opening in memory and filling a caller's buffer. A check made in only one of them would
// let the others through.
TEST_F(LoadSaveTest, NamesLeavingTheFoldersAreRefused)
{
    EnterGameFolder();
    // The parent of the game folder is where "../x" leads from there. It serves as an absolute
    // name below and, at the end, to see that nothing was written.
    const std::string outside = std::filesystem::path(m_areas.Game()).parent_path().string();
    CScratchFolder elsewhere;  // an absolute path outside every folder, harmless should it be written
    const std::string names[] = {
        "..\\x",
        "../x",
        "a/../../x",
        elsewhere / "x",
        outside + "/x",
        m_areas.DataHome() + "/other/x",
        m_areas.Save() + "/../x",
        "",
    };
    for (const std::string& name : names) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadSave_SavePath(name.c_str()), "") << name;
        EXPECT_EQ(LoadSave_BundlePath(name.c_str()), "") << name;
        EXPECT_FALSE(LoadSave_WriteSaveFile(name.c_str(), "x", 1)) << name;
        EXPECT_EQ(LoadSave_fopen(name.c_str(), "w"), nullptr) << name;
        // Starts with text in it, so the test can tell a buffer emptied on refusal from one left
        // untouched.
        char buffer[1024] = "junk";
        EXPECT_FALSE(LoadSave_GetSavePath(buffer, sizeof buffer, name.c_str())) << name;
        EXPECT_STREQ(buffer, "") << name;
        const std::string console = testing::internal::GetCapturedStdout();
        // The empty name is refused like the others, but no message is required for it.
        if (!name.empty()) {
            EXPECT_NE(console.find("Error! not allowing save with filename"), std::string::npos) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(outside + "/x"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "x"));
    EXPECT_EQ(LoadSave_SavePath(nullptr), "");
}

// An absolute path into the game folder keeps its part below that folder and moves to the save
// folder when asked for saving: sub/in.txt under the game becomes sub/in.txt under the save. A
// path already in the save folder comes back unchanged.
TEST_F(LoadSaveTest, AbsolutePathsInsideTheFoldersStayThere)
{
    const std::string inGame = m_areas.Game() + "/sub/in.txt";
    const std::string inSave = m_areas.Save() + "/z.txt";
    EXPECT_EQ(LoadSave_BundlePath(inGame.c_str()), inGame);
    EXPECT_EQ(LoadSave_SavePath(inGame.c_str()), m_areas.Save() + "/sub/in.txt");
    EXPECT_EQ(LoadSave_SavePath(inSave.c_str()), inSave);

    // A current folder holding the save folder must not nest the save folder inside itself.
    ASSERT_EQ(chdir(m_areas.DataHome().c_str()), 0);
    EXPECT_EQ(LoadSave_SavePath(inSave.c_str()), inSave);
    EXPECT_EQ(LoadSave_SavePath("notes.txt"), m_areas.Save() + "/notes.txt");
}

// A path that does not fit gives false and an empty string, since a shortened path could name some
// other file. The size passed includes the terminating zero, while the message counts characters
// without it: 16 bytes hold 15 characters.
TEST_F(LoadSaveTest, CallerBuffersNeverGetACutPath)
{
    const std::string expected = m_areas.Save() + "/name.txt";
    char small[16] = "junk";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadSave_GetSavePath(small, sizeof small, "name.txt"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("longer than 15 characters"), std::string::npos);
    EXPECT_STREQ(small, "");

    // Exactly the path and its terminating zero: the smallest buffer that must succeed.
    std::string exact(expected.size() + 1, 'x');
    EXPECT_TRUE(LoadSave_GetSavePath(exact.data(), exact.size(), "name.txt"));
    EXPECT_STREQ(exact.c_str(), expected.c_str());
    const std::string bundle = m_areas.Game() + "/b.txt";
    // One byte short, as the path alone would fit but its terminating zero would not. The
    // push_back below adds that byte.
    std::string tight(bundle.size(), 'x');
    EXPECT_FALSE(LoadSave_GetBundlePath(tight.data(), tight.size(), "b.txt"));
    tight.push_back('x');
    EXPECT_TRUE(LoadSave_GetBundlePath(tight.data(), tight.size(), "b.txt"));
    EXPECT_STREQ(tight.c_str(), bundle.c_str());
}

// A source answering null means there is no save folder. Opening for "w" must fail at once rather
// than at the close, when the caller would already have written its data.
TEST_F(LoadSaveTest, WithoutASaveFolderWritesAreRefusedAndReadsUseTheGameFolder)
{
    LoadSave_SetSaveDirectorySource([]() -> const char* { return nullptr; });
    CLoadSaveTestAreas::Put(m_areas.Game() + "/r.txt", "game");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadSave_WriteSaveFile("w.txt", "x", 1));
    EXPECT_EQ(LoadSave_fopen("w.txt", "w"), nullptr);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Error! no save folder, not writing 'w.txt'"), std::string::npos);

    EXPECT_EQ(LoadSave_SavePath("r.txt"), "");
    EXPECT_FALSE(LoadSave_SaveFileExists("r.txt"));
    EXPECT_EQ(ReadBundle("r.txt"), "game");
    // The refused calls must not create the folder as a side effect either.
    EXPECT_FALSE(std::filesystem::exists(m_areas.Save()));
}

// The name link.txt lies inside the save folder as text, so checking the path cannot reveal that
// it leads elsewhere. The write itself has to put a new file in the link's place, or "precious"
// would be overwritten.
TEST_F(LoadSaveTest, WritesReplaceALinkInsteadOfFollowingIt)
{
    CScratchFolder elsewhere;
    const std::string victim = elsewhere / "victim.txt";
    CLoadSaveTestAreas::Put(victim, "precious");
    std::filesystem::create_directories(m_areas.Save());
    std::filesystem::create_symlink(victim, m_areas.Save() + "/link.txt");

    ASSERT_TRUE(LoadSave_WriteSaveFile("link.txt", "new", 3));
    EXPECT_EQ(CLoadSaveTestAreas::Get(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(m_areas.Save() + "/link.txt"));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/link.txt"), "new");
}

TEST_F(LoadSaveTest, AFailedWriteKeepsTheOldFileAndLeavesNoLitter)
{
    // A folder stands where the file should go, so this write cannot take its place and fails.
    std::filesystem::create_directories(m_areas.Save() + "/folder.txt");
    EXPECT_FALSE(LoadSave_WriteSaveFile("folder.txt", "x", 1));
    CLoadSaveTestAreas::Put(m_areas.Save() + "/keep.txt", "old");
    // The mode is narrowed first to show that replacing a file carries its permissions over: an
    // owner-only save must not become readable by others.
    ASSERT_EQ(chmod((m_areas.Save() + "/keep.txt").c_str(), 0600), 0);
    ASSERT_TRUE(LoadSave_WriteSaveFile("keep.txt", "newer", 5));
    EXPECT_EQ(std::filesystem::status(m_areas.Save() + "/keep.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_areas.Save()))
        ++entries;
    EXPECT_EQ(entries, 2u);  // folder.txt and keep.txt, no temporary files
}

// A write killed half-way leaves its temporary file beside its file: the next write into that
// folder removes it once its writer is gone, and touches nothing else, not the file of a writer
// that still runs or still holds it (one in another process-id space), nor a name that only
// looks alike, nor a folder nobody writes into.
TEST_F(LoadSaveTest, AWriteRemovesTheTemporaryFilesOfWritersThatAreGone)
{
    // An id whose process has ended stands for a dead writer. The parent process and this one
    // stand for writers that still run.
    const std::string gone = std::to_string(CLoadSaveTestAreas::EndedProcess());
    const std::string live = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    const std::string save = m_areas.Save();
    struct Leftover {
        std::string name;
        bool removed;
    };
    // The first write sweeps only the save folder itself and the second only sub, so the file in
    // other stays although its writer is gone. Removal needs the exact form, with a process id and
    // a number made of digits to the end: "-1x" does not qualify, nor does process id 0.
    const Leftover leftovers[] = {
        {".cx-write-" + gone + "-0", true},
        {".cx-write-" + gone + "-41", true},
        {"sub/.cx-write-" + gone + "-3", true},
        {".cx-write-" + gone + "-7", false},  // held by a writer below
        {".cx-write-" + live + "-0", false},
        {".cx-write-" + self + "-900", false},
        {".cx-write-" + gone, false},
        {".cx-write-" + gone + "-1x", false},
        {".cx-write--" + gone + "-1", false},
        {".cx-write-0-1", false},
        {"cx-write-" + gone + "-1", false},
        {"other/.cx-write-" + gone + "-1", false},
    };
    for (const Leftover& leftover : leftovers)
        CLoadSaveTestAreas::Put(save + "/" + leftover.name, std::string(2048, 'x'));
    // The lock belongs to this open descriptor, so it has to stay open across both writes. Only
    // the lock sets "-7" apart from "-0" and "-41", which carry the same dead id and are removed.
    const int held = open((save + "/.cx-write-" + gone + "-7").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(LoadSave_WriteSaveFile("game.sav", "saved", 5));
    ASSERT_TRUE(LoadSave_WriteSaveFile("sub/game.sav", "saved", 5));
    close(held);
    for (const Leftover& leftover : leftovers)
        EXPECT_EQ(std::filesystem::exists(save + "/" + leftover.name), !leftover.removed) << leftover.name;
    EXPECT_EQ(CLoadSaveTestAreas::Get(save + "/game.sav"), "saved");
    EXPECT_EQ(CLoadSaveTestAreas::Get(save + "/sub/game.sav"), "saved");
}

// A game's own file named as a temporary file of a whole-file write would be taken by the sweep of
// leftovers once its "writer" is gone: such a name is refused, by every way a game writes, and said
// why with the path it would have had in the save folder; a name that only looks alike is the
// game's to use.
TEST_F(LoadSaveTest, AGameCannotNameItsFileAsATemporaryFile)
{
    const std::string gone = std::to_string(CLoadSaveTestAreas::EndedProcess());
    const std::string save = m_areas.Save();
    const struct {
        std::string name;
        bool refused;
    } cases[] = {
        {".cx-write-" + gone + "-7", true},
        {"sub/.cx-write-" + gone + "-0", true},
        {save + "/.cx-write-" + gone + "-3", true},
        {".cx-write-" + gone, false},
        {".cx-write-" + gone + "-7.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadSave_SavePath(c.name.c_str()).empty(), c.refused);
        EXPECT_EQ(LoadSave_WriteSaveFile(c.name.c_str(), "mine", 4), !c.refused);
        LoadSaveFile* file = LoadSave_fopen(c.name.c_str(), "w");
        EXPECT_EQ(file == nullptr, c.refused);
        // For a refused name this passes a null pointer.
        LoadSave_fclose(file);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console.find("': the runner's temporary files are named so\n") != std::string::npos, c.refused)
            << console;
        // The line names the path in the save folder that was refused, not the name as the game
        // gave it.
        const std::string path = c.name[0] == '/' ? c.name : save + "/" + c.name;
        EXPECT_EQ(console.find("'" + path + "': the runner's temporary files are named so\n") != std::string::npos,
                  c.refused)
            << console;
    }
    // Written as it stands, the name is refused too; a later write into the folder sweeps nothing
    // of the game's.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(_WriteFile((save + "/.cx-write-" + gone + "-9").c_str(), "mine", 4));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(LoadSave_WriteSaveFile("other.txt", "x", 1));
    // The accepted look-alikes carry the dead id too, so their survival after the write of
    // other.txt shows that the sweep and the refusal agree on which names are temporary.
    for (const auto& c : cases) {
        const std::string path = c.name[0] == '/' ? c.name : save + "/" + c.name;
        EXPECT_EQ(std::filesystem::exists(path), !c.refused) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(save + "/.cx-write-" + gone + "-9"));
}

TEST_F(LoadSaveTest, WholeFileReadsTakeOnlyPlainFiles)
{
    const std::string empty = m_areas.Game() + "/empty.bin";
    CLoadSaveTestAreas::Put(empty, "");
    // Set to a wrong value first, so the 0 below must have been stored by the call.
    size_t size = 99;
    Block block(LoadSave_ReadWholeFile(empty.c_str(), &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    // An empty file still gets a block of one byte, which leaves a null result to mean failure
    // alone.
    EXPECT_EQ(MemoryManager::GetSize(block.get()), 1u);

    std::filesystem::create_directories(m_areas.Save() + "/dir");
    EXPECT_EQ(LoadSave_ReadWholeFile(m_areas.Save().c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(LoadSave_SaveFileExists("dir"));
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a check that simply opened it would hang the test.
    const std::string fifo = m_areas.Game() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadSave_BundleFileExists("pipe"));  // and does not wait for a writer
    EXPECT_EQ(LoadSave_ReadWholeFile(nullptr, &size), nullptr);
}

// Missing folders are not made for a path in the game folder, so that write fails, while the
// sub-folder games in the save folder does come into being. These failures are reported on stderr,
// unlike the refusals of names, which go to stdout.
TEST_F(LoadSaveTest, WriteFileReportsFailureAndMakesSaveSubFolders)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(_WriteFile((m_areas.Game() + "/no/such/folder/x").c_str(), "x", 1));
    EXPECT_FALSE(_WriteFile("", "x", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("_WriteFile: "), std::string::npos);

    const std::string path = LoadSave_SavePath("games/slot1.sav");
    ASSERT_TRUE(_WriteFile(path.c_str(), "abc", 3));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/games/slot1.sav"), "abc");
}

TEST_F(LoadSaveTest, InMemoryFileModes)
{
    CLoadSaveTestAreas::Put(m_areas.Save() + "/bom.txt", "\xEF\xBB\xBFhi");
    LoadSaveFile* file = LoadSave_fopen("bom.txt", "rt");
    ASSERT_NE(file, nullptr);
    // Text mode starts behind the three bytes of the UTF-8 byte order mark; binary mode below
    // starts at 0 and keeps them.
    EXPECT_EQ(LoadSave_ftell(file), 3);
    LoadSave_fclose(file);
    file = LoadSave_fopen("bom.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadSave_ftell(file), 0);
    LoadSave_fclose(file);

    // "w" starts empty; nothing reaches the disk before the close.
    CLoadSaveTestAreas::Put(m_areas.Save() + "/log.txt", "old");
    file = LoadSave_fopen("log.txt", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->contents.Size(), 0);
    EXPECT_EQ(file->contents.WriteBytes("new", 1, 3), 3u);
    // The new bytes are only in memory here. The disk changes at the close, whose result therefore
    // tells whether the save worked.
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/log.txt"), "old");
    EXPECT_TRUE(LoadSave_fclose(file));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/log.txt"), "new");

    // "a" keeps the old bytes and writes at the end; "r+" overwrites in place.
    file = LoadSave_fopen("log.txt", "a");
    ASSERT_NE(file, nullptr);
    file->contents.WriteBytes("+1", 1, 2);
    EXPECT_TRUE(LoadSave_fclose(file));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/log.txt"), "new+1");
    file = LoadSave_fopen("log.txt", "r+");
    ASSERT_NE(file, nullptr);
    // One byte written at the start replaces the "n" and leaves the rest: "new+1" becomes "New+1".
    file->contents.WriteBytes("N", 1, 1);
    EXPECT_TRUE(LoadSave_fclose(file));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/log.txt"), "New+1");

    // "a" of a missing file makes it.
    file = LoadSave_fopen("sub/fresh.txt", "a");
    ASSERT_NE(file, nullptr);
    file->contents.WriteBytes("f", 1, 1);
    EXPECT_TRUE(LoadSave_fclose(file));
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/sub/fresh.txt"), "f");
}

// The expected positions follow from the 18 bytes planted here: x stands at 8, the line end at 9
// and 10, "-3" at 11, and "nope" from 14 to 17.
TEST_F(LoadSaveTest, InMemoryFileReading)
{
    CLoadSaveTestAreas::Put(m_areas.Game() + "/n.txt", "  12.5e1x\r\n-3 nope");
    LoadSaveFile* file = LoadSave_fopen("n.txt", "r");
    ASSERT_NE(file, nullptr);
    double value = 7;
    // The two leading blanks are skipped but not counted: the answer is the 6 characters of
    // "12.5e1", which is 125.
    EXPECT_EQ(LoadSave_ReadReal(file, &value), 6);
    EXPECT_DOUBLE_EQ(value, 125.0);
    // A failed read answers 0, clears the value and does not consume the "x", which the next fgetc
    // still gets.
    EXPECT_EQ(LoadSave_ReadReal(file, &value), 0);  // "x" is no number
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(LoadSave_fgetc(file), 'x');
    EXPECT_TRUE(LoadSave_eoln(file));
    // The line end counts as blank space before a number, so the read crosses it without a
    // separate step to the next line.
    EXPECT_EQ(LoadSave_ReadReal(file, &value), 2);
    EXPECT_DOUBLE_EQ(value, -3.0);
    EXPECT_EQ(LoadSave_ReadReal(file, &value), 0);

    // Origin 2 counts back from the end, so a positive offset moves towards the start: 18 - 2 =
    // 16. The standard fseek would go past the end with these arguments.
    EXPECT_EQ(LoadSave_fseek(file, 2, 2), 16);
    char tail[8] = {};
    // Only two bytes are left of the eight asked for. The zeroed buffer ends the string.
    EXPECT_EQ(LoadSave_fread(tail, 1, sizeof tail, file), 2u);
    EXPECT_STREQ(tail, "pe");
    EXPECT_TRUE(LoadSave_feof(file));
    EXPECT_TRUE(LoadSave_eoln(file));
    // At the end every read still moves on, and the answer's low byte is 0xFF.
    EXPECT_EQ(LoadSave_fgetc(file) & 0xFF, 0xFF);
    // The size is 18, and the one read at the end moved the position to 19.
    EXPECT_EQ(LoadSave_ftell(file), 19);
    // Origin 1 is the current position: 19 - 100 would be negative and is held at 0.
    EXPECT_EQ(LoadSave_fseek(file, -100, 1), 0);
    EXPECT_EQ(LoadSave_fseek(file, 5, 9), 0);  // unknown origin
    LoadSave_fclose(file);

    // A number running to the very end of the contents is read without a terminator.
    CLoadSaveTestAreas::Put(m_areas.Game() + "/end.txt", "42");
    file = LoadSave_fopen("end.txt", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadSave_ReadReal(file, &value), 2);
    EXPECT_DOUBLE_EQ(value, 42.0);
    LoadSave_fclose(file);
}

}  // namespace
