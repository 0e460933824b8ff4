/*
 * CStream's saving and loading run here against real files in a scratch folder. The fixture makes
 * the game folder current and points the save directory source at a sibling folder, so a relative
 * name can be found in either. These settings are process-wide, so teardown puts back the current
 * folder and clears the other two.
 */
#include "Support/Support_Stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "LoadSave/LoadSave.h"
#include "SupportTestFolder.h"

namespace {

// The callback returns a pointer into this string, so it lives at file scope; assigning it again
// can invalidate pointers handed out earlier.
std::string s_saveFolder;

const char* SaveFolderForTest()
{
    return s_saveFolder.c_str();
}

// A game folder (the current folder) and a save folder in a scratch folder.
class StreamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_root.Path().empty());
        std::filesystem::create_directories(m_root / "game");
        std::filesystem::create_directories(m_root / "save");
        s_saveFolder = m_root / "save/";
        LoadSave_SetSaveDirectorySource(SaveFolderForTest);
        Runner_SetGameFilePath((m_root / "game/game.win").c_str());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root / "game");
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown, so the process has left the scratch
        // folder by the time m_root goes.
        std::filesystem::current_path(m_previous);
        Runner_SetGameFilePath(nullptr);
        LoadSave_SetSaveDirectorySource(nullptr);
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CScratchFolder m_root;
    std::filesystem::path m_previous;
};

TEST_F(StreamFileTest, SaveWritesTheBytesBeforeThePosition)
{
    CStream s;
    s.WriteInteger(0x64636261);  // "abcd"
    s.WriteInteger(0x68676665);
    // Eight bytes are written but only the six before the position are saved, which leaves out
    // "gh".
    s.SetPosition(6);
    const std::string path = m_root / "out.bin";
    EXPECT_TRUE(s.SaveToFile(path.c_str()));
    EXPECT_EQ(ReadAll(path), "abcdef");

    // A stream at position 0 has nothing to save and answers false; so does a path whose folder
    // does not exist.
    CStream empty;
    EXPECT_FALSE(empty.SaveToFile(path.c_str()));
    EXPECT_FALSE(s.SaveToFile((m_root / "missing/out.bin").c_str()));
}

TEST_F(StreamFileTest, LoadPrefersTheSaveFolderCopy)
{
    CScratchFolder::WriteFile(m_root / "game/both.bin", "game copy");
    CScratchFolder::WriteFile(m_root / "save/both.bin", "save copy");
    CScratchFolder::WriteFile(m_root / "game/only.bin", "0123456789");

    CStream s;
    ASSERT_TRUE(s.LoadFromFile("both.bin"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetData()), s.GetSize()), "save copy");

    // Loading from offset 4 of a 10-byte file leaves 6 bytes, and position 3 still fits in them.
    s.SetPosition(3);
    ASSERT_TRUE(s.LoadFromFile("only.bin", 4));
    EXPECT_EQ(s.GetSize(), 6);
    EXPECT_EQ(s.GetPosition(), 3);  // the position is kept
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetData()), s.GetSize()), "456789");
    s.SetPosition(6);
    // Four bytes at position 6 need 10, but doubling gives 12, so bytes 10 and 11 come from the
    // growth alone.
    s.WriteInteger(0);  // growth after a load from an offset sees zeros beyond the old size
    EXPECT_EQ(s.GetSize(), 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetData()) + 10, 2), std::string(2, '\0'));

    ASSERT_TRUE(s.LoadFromFile("only.bin", 50));  // a start beyond the end gives an empty stream
    EXPECT_EQ(s.GetSize(), 0);

    EXPECT_FALSE(s.LoadFromFile("absent.bin"));
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetData(), nullptr);
}

}  // namespace
