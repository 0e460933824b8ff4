/*
 * Forwards command strings to one current device, through a pointer that is never null because the
 * null device stands in when none is set.
 */
#include "Support/Support_Mci.h"

#include <cstring>

namespace {

class CNullMciDevice : public CMciDevice {
public:
    bool Command(const char*, char*, size_t) override { return true; }
};

CNullMciDevice g_nullDevice;
CMciDevice* g_device = &g_nullDevice;

void ClearAnswer(char* answer, size_t answerSize)
{
    if (answer && answerSize)
        memset(answer, 0, answerSize);
}

}  // namespace

bool MCI_SendString(const char* command, char* answer, size_t answerSize)
{
    ClearAnswer(answer, answerSize);
    if (!command)
        return false;
    const bool ok = g_device->Command(command, answer, answerSize);
    if (!ok)
        ClearAnswer(answer, answerSize);
    else if (answer && answerSize)
        answer[answerSize - 1] = '\0';  // a device that filled the buffer still leaves a text
    return ok;
}

CMciDevice* MCI_SetDevice(CMciDevice* device)
{
    // The null device is reported as nullptr, so passing the returned value back to this function
    // later restores the earlier state.
    CMciDevice* previous = g_device == &g_nullDevice ? nullptr : g_device;
    g_device = device ? device : &g_nullDevice;
    return previous;
}
