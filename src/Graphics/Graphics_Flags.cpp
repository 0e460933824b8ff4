// The run-wide flags of the graphics layer.
#include "Graphics/Graphics_Interface.h"

uint8_t GR_DisplayResetRequest = 0;
uint8_t GR_MainWindowDestroyed = 0;
int32_t GR_StartupOptions = 0;
