// Saved games on the packed "savegame" fixture game run in-process, with its virtual buttons; a
// test may point the file layer's save folder into its scratch folder.
#pragma once

#include <filesystem>
#include <string>

#include "IO/IO_VirtualButtons.h"
#include "LoadSave/LoadSave.h"
#include "Run/RunTestSupport.h"
#include "Run/Run_Save.h"
#include "Variable_World/Variable_RunGlobals.h"

class SavedGameTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        StartGame(false, "savegame");
        IO_AllocVirtualButtons();
    }
    void TearDown() override
    {
        Run_ClearGameLoadQueue();
        IO_FreeVirtualButtons();
        Variable_ResetRunGlobals();
        LoadSave_SetSaveDirectorySource(nullptr);
        PackedGameTest::TearDown();
    }

    // Makes "save/" in the scratch folder the save folder; its path, ending in '/'.
    const std::string& UseSaveFolder()
    {
        SaveFolderPath() = m_folder.Path() + "/save/";
        std::filesystem::create_directories(SaveFolderPath());
        LoadSave_SetSaveDirectorySource([] { return SaveFolderPath().c_str(); });
        return SaveFolderPath();
    }

private:
    static std::string& SaveFolderPath()
    {
        static std::string path;
        return path;
    }
};
