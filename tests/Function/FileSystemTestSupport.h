// Helpers of the file-system group tests: the group registered, a game folder (the current folder)
// and a save folder of their own, files put into them, and a record of every file and folder below
// a folder, to show what a call changed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_File.h"
#include "LoadSave/LoadSaveTestAreas.h"

// Every entry below `root` (relative path -> "dir", "link", "special" or the file's bytes, then its
// permission bits), `skip` left out.
inline std::map<std::string, std::string> FileSystemTree(const std::string& root, const std::string& skip = "")
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string path = it->path().string();
        if (!skip.empty() && (path == skip || path.rfind(skip + "/", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            tree[rel] = "link";
        else if (it->is_directory())
            tree[rel] = "dir";
        else if (!it->is_regular_file())
            tree[rel] = "special";  // never opened: a pipe would wait for a writer
        else
            tree[rel] = CLoadSaveTestAreas::Get(path).value_or("<unreadable>");
        if (!it->is_symlink())
            tree[rel] += "|" + std::to_string(static_cast<int>(it->status().permissions()));
    }
    return tree;
}

class FileSystemBuiltinTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("file_exists", &id))
            File_RegisterFileSystemFunctions();
        ASSERT_EQ(chdir(m_areas.Game().c_str()), 0);
    }
    void TearDown() override
    {
        Call("file_find_close");  // the search is one per program
        FunctionTest::TearDown();
    }

    std::string Save(const std::string& name) const { return m_areas.Save() + "/" + name; }
    std::string Game(const std::string& name) const { return m_areas.Game() + "/" + name; }
    void PutSave(const std::string& name, const std::string& bytes = "s") { CLoadSaveTestAreas::Put(Save(name), bytes); }
    void PutGame(const std::string& name, const std::string& bytes = "g") { CLoadSaveTestAreas::Put(Game(name), bytes); }
    void MakeSaveFolder(const std::string& name) { std::filesystem::create_directories(Save(name)); }

    CLoadSaveTestAreas m_areas;
};
