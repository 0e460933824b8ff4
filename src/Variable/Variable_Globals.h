// The global-assigned flags for the saved-game reader.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVariableList;
class IBuffer;

const std::vector<uint8_t>& Variable_GlobalFlags();
// Exchanges the running flags with `flags`.
void Variable_SwapGlobalFlags(std::vector<uint8_t>* flags);

// A globals record read without touching the running globals: the list and the flags.
struct VariableSavedGlobals {
    std::unique_ptr<CVariableList> list;
    std::vector<uint8_t> flags;
};
// Reads the record of Variable_SaveGlobals into `out`; false for a damaged or truncated record.
bool Variable_ReadGlobals(IBuffer* buffer, VariableSavedGlobals* out);
// The read globals and flags replace the running ones.
void Variable_InstallGlobals(VariableSavedGlobals saved);
