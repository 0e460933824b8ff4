// Helpers shared by the variable tests: a console that collects its text, the game option of
// unset reads, and fresh user ids.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Variable.h"
#include "Option/Option_Main.h"

class TextConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char line[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// Restores the game options after each test.
class VariableOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = g_GameOptions; }
    void TearDown() override { g_GameOptions = m_saved; }

private:
    GameOptions m_saved;
};

// A user id under a name no other test uses.
inline int32_t FreshVariableId(const std::string& tag)
{
    static int serial = 0;
    return Code_Variable_FindOrAdd(("__vt_" + tag + "_" + std::to_string(serial++)).c_str());
}
