/*
 * Defines the host socket with a fallback table, so all four questions have answers before a
 * program installs its own.
 */
#include "LoadSave/LoadSave_Host.h"

namespace {

const char* CurrentFolder()
{
    return "./";
}

const char* NoFolder()
{
    return nullptr;
}

bool NothingPicked(const char*)
{
    return false;
}

constexpr LoadSaveHost kNoGame{CurrentFolder, NoFolder, NothingPicked, NothingPicked};

}  // namespace

CSocket<LoadSaveHost> g_LoadSaveHost(&kNoGame);
