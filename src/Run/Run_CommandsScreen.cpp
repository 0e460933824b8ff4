// The screenshot steps' save: the screen at the window size, opaque as the window shows it, written
// as a PNG file in the save folder.
#include "Code/Code_Error.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Commands.h"
#include "Graphics/Graphics_Interface.h"
#include "Room/Room_Screenshot.h"
#include "Support/Support_ColourWords.h"

void Run_SaveScreenshot(const char* fileName)
{
    if (fileName == nullptr || fileName[0] == '\0') {
        Error_ShowAction("Trying to save screen to empty image file name.", false);
        return;
    }
    const int32_t fullWidth = GR_Window_GetWidth();
    const int32_t fullHeight = GR_Window_GetHeight();
    int32_t width = fullWidth;
    int32_t height = fullHeight;
    uint32_t* pixels = Room_GrabScreenshot(fullWidth, fullHeight, 0, 0, &width, &height);
    if (pixels == nullptr)
        return;
    SwapRedBlue(pixels, width, height);
    write_png_file(fileName, pixels, width, height);
    MemoryManager::Free(pixels);
}
