// The fixture of the extension tests: a game folder of the test's own holding a copy of the test
// library (extcalc.so, also in a sub-folder and beside the game folder), the Misc family
// registered, and every native definition and package forgotten afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "Extension/Extension_Main.h"
#include "Function/BuiltinFamilyTestSupport.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "TestPaths.h"

class ExtensionTest : public BuiltinFamilyTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("external_define", &id))
            InitMiscFunctions();
        BuiltinFamilyTest::SetUp();
        Copy(m_areas.Game() + "/extcalc.so");
        Copy(m_areas.Game() + "/lib/extcalc.so");
        Copy(Outside());
    }
    void TearDown() override
    {
        Extension_Reset();
        g_Options.extensionsOff = 0;
        BuiltinFamilyTest::TearDown();
    }

    // The copy beside the game folder, which no name may reach.
    std::string Outside() const { return std::filesystem::path(m_areas.Game()).parent_path().string() + "/extcalc.so"; }

    static void Copy(const std::string& to)
    {
        std::filesystem::create_directories(std::filesystem::path(to).parent_path());
        std::filesystem::copy_file(TestPath_ExtensionLibrary(), to, std::filesystem::copy_options::overwrite_existing);
    }

    CLoadSaveTestAreas m_areas;
};
