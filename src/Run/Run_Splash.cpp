/*
 * Holds the splash settings; the show calls ignore their arguments and report success.
 */
#include "Run/Run_Splash.h"

SplashSettings g_SplashSettings;

bool Splash_ShowVideo(const char*, bool)
{
    return true;
}

bool Splash_ShowImage(const char*, int32_t, uint32_t)
{
    return true;
}

bool Splash_ShowText(const char*, int32_t, uint32_t, const char*)
{
    return true;
}
