// Replacing a saved-game file and its checksum file so that a stop at any moment leaves a saved
// game that loads (see Run_SaveSum.h).
#include "LoadSave/LoadSave.h"
#include "Run/Run_SaveSum.h"

void Run_PrepareSaveFileWrite(const char* name, const void* bytes, size_t size, RunSaveFileWrite* out)
{
    out->name = name != nullptr ? name : "";
    out->bytes = bytes;
    out->size = size;
    const RunSaveSum fresh = Run_SaveSumOf(bytes, size);
    std::vector<RunSaveSum> during{fresh};
    // The old saved game keeps loading until the new one stands in its place; one that would be
    // refused now is not made loadable.
    RunSaveSum old;
    if (Run_SumOfSavedFile(out->name.c_str(), &old) && old != fresh) {
        const RunSaveSumCheck check = Run_CheckSaveSum(out->name.c_str(), true, old);
        if (check == RunSaveSumCheck::NoSumFile || check == RunSaveSumCheck::Listed)
            during.push_back(old);
    }
    out->sumsDuring = Run_SaveSumText(during);
    out->sumsAfter = Run_SaveSumText({fresh});
}

bool Run_WriteSaveFileSteps(const RunSaveFileWrite& write, int32_t steps)
{
    const std::string sumName = Run_SaveSumName(write.name.c_str());
    const struct {
        const char* name;
        const void* bytes;
        size_t size;
    } order[RUN_SAVE_FILE_STEPS] = {
        {sumName.c_str(), write.sumsDuring.data(), write.sumsDuring.size()},
        {write.name.c_str(), write.bytes, write.size},
        {sumName.c_str(), write.sumsAfter.data(), write.sumsAfter.size()},
    };
    for (int32_t step = 0; step < steps && step < RUN_SAVE_FILE_STEPS; ++step) {
        if (!LoadSave_WriteSaveFile(order[step].name, order[step].bytes, order[step].size))
            return false;
    }
    return true;
}
