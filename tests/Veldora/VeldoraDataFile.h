// Where the build leaves veldora's packed data file (beside packgame), and a
// compiled-code table that names veldora's 205 code ids without functions: with it installed the
// loader binds scripts and events by code id, as the program itself will.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Code/Code_Main.h"
#include "Veldora_Assets.h"

inline std::string Veldora_BuildFile(const char* name)
{
    return (std::filesystem::path(TestPath_Packgame()).parent_path() / name).string();
}

// The table rows: scripts "cvl_Script_<name>", then the events' compiled-function names.
inline const std::vector<CompiledCodeEntry>& Veldora_NamedCodeTable()
{
    static const std::vector<CompiledCodeEntry> table = [] {
        static std::vector<std::string> scriptNames;
        std::vector<CompiledCodeEntry> rows;
        for (const char* script : kVeldoraScripts)
            scriptNames.push_back(std::string("cvl_Script_") + script);
        for (const std::string& name : scriptNames)
            rows.push_back({name.c_str(), nullptr, nullptr});
        for (const VeldoraEventInfo& event : kVeldoraEvents)
            rows.push_back({event.codeName, nullptr, nullptr});
        return rows;
    }();
    return table;
}
