// Resource builtins driven from scripts: the drawing world of GraphicsScriptTest with the
// "Resource.." family registered, scratch game and save folders, and every sprite, background and
// script a test made removed afterwards.
#pragma once

#include "Function/GraphicsScriptTestSupport.h"

#include <string>
#include <vector>

#include "Background/Background_Table.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Sprite/Sprite_Table.h"

// A script that sets r, the value r must hold and a part of the error it must report ("" for none).
struct ResourceCase {
    const char* source;
    double expected;
    const char* error;
};

class ResourceScriptTest : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("sprite_name", &id))
            InitResourceFunctions();
    }
    void TearDown() override
    {
        Sprite_FreeTable();
        Background_FreeAll();
        Script_FreeAll();
        GraphicsScriptTest::TearDown();
    }

    // Runs `source`, which sets r, and answers r (-999 when it is no real).
    double Result(const char* source)
    {
        Draw(source);
        return WorldReal(m_self, "r");
    }

    // Runs each case and checks its r and its report.
    void CheckCases(const std::vector<ResourceCase>& cases)
    {
        for (const ResourceCase& c : cases) {
            SCOPED_TRACE(c.source);
            EXPECT_EQ(Result(c.source), c.expected);
            const std::string error = TakeError();
            if (c.error[0] == '\0')
                EXPECT_EQ(error, "");
            else
                EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }

    // Installs scripts {name, source} as the script table, compiled.
    static void InstallScripts(const std::vector<std::pair<const char*, const char*>>& sources)
    {
        std::vector<CScript*> scripts;
        std::vector<char*> names;
        for (const auto& [name, text] : sources) {
            auto* script = new CScript();
            names.push_back(MEM_STRDUP(name));
            script->name = names.back();
            script->text = MEM_STRDUP(text);
            scripts.push_back(script);
        }
        Script_ReplaceTable(scripts.data(), names.data(), static_cast<int32_t>(scripts.size()));
        testing::internal::CaptureStdout();
        const bool prepared = Script_Prepare();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown();
    }

    CLoadSaveTestAreas m_areas;
};
