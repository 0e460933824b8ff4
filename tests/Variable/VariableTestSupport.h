// Helpers shared by the variable tests: a console that collects its text (and, apart, the game's
// own), the game option of unset reads, and fresh user ids.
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
        va_list args;
        va_start(args, format);
        text += Formatted(format, args);
        va_end(args);
    }
    void OutputGameText(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        const std::string line = Formatted(format, args);
        va_end(args);
        text += line;
        gameText += line;
    }
    std::string text;      // everything, in order
    std::string gameText;  // what came as the game's own text

private:
    static std::string Formatted(const char* format, va_list args)
    {
        char line[1024];
        vsnprintf(line, sizeof(line), format, args);
        return line;
    }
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
