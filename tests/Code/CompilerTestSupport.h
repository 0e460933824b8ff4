// Helpers of the compiler tests: a fixture that provides the names code binds to (three
// builtins, the builtin constants, the builtin variable x, the scripts scr_first and
// scr_second), and compiling a text to its printed tree or to its error text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Code/CodeImageBuilder.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Tree.h"
#include "Script/ScriptTestSupport.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_BuiltIn.h"

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        Code_Constant_Free();
        Code_Constant_Init();
        Code_Function_Add("tfn_two", nullptr, 2);
        Code_Function_Add("tfn_any", nullptr, -1);
        Code_Function_Add("tfn_none", nullptr, 0);
        if (Variable_FindBuiltIn("x") < 0)
            Variable_AddBuiltIn("x", nullptr, nullptr);
        const uint32_t payload =
            AddScriptChunk(m_image, {{true, "scr_first", "a = 1;"}, {true, "scr_second", "b = 2;"}}, false);
        ASSERT_TRUE(Script_LoadChunk(m_image.Data() + payload, ScriptChunkSize(2), m_image.Data(), m_image.Size()));
    }
    void TearDown() override
    {
        Script_FreeAll();
        Code_Constant_Free();
        Error_ResetState();
    }

    static int32_t FunctionId(const char* name)
    {
        int32_t id = -1;
        Code_Function_Find(name, &id);
        return id;
    }

    // The printed tree of a compiled text, or "error: <text>" when it does not compile.
    static std::string Tree(const std::string& text, bool isExpression = false)
    {
        CCode unit(text.c_str(), isExpression);
        if (!Code_CompileUnit(&unit))
            return "error: " + std::string(Error_GetLastText());
        return Code_Tree_Print(*unit.tree);
    }

    // The compile error text of a text ("" when it compiles).
    static std::string ErrorOf(const std::string& text, bool isExpression = false)
    {
        Error_ClearFlag();
        CCode unit(text.c_str(), isExpression);
        if (Code_CompileUnit(&unit))
            return "";
        return Error_GetLastText();
    }

    CImageBuilder m_image;
};
