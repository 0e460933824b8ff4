// Splash screens and their settings. This runner shows no splash: the show calls accept their
// arguments and answer true. The settings are kept as the splash_* and show_* builtins and the
// splash actions set them, for the whole run.
#pragma once

#include <cstdint>
#include <string>

struct SplashSettings {
    bool hasCaption = false;
    std::string caption;
    uint8_t fullscreen = 0;
    uint8_t mainWindow = 1;
    uint8_t border = 1;
    uint8_t top = 1;
    uint8_t interrupt = 1;
    uint8_t cursor = 1;
    uint8_t adapt = 1;
    uint8_t stopKey = 1;
    uint8_t stopMouse = 1;
    double scale = -1.0;
    int32_t width = 640;
    int32_t height = 480;
    int32_t colour = 0;
};

extern SplashSettings g_SplashSettings;

bool Splash_ShowVideo(const char* file, bool loop);
bool Splash_ShowImage(const char* file, int32_t timeMs, uint32_t colour);
bool Splash_ShowText(const char* file, int32_t timeMs, uint32_t colour, const char* font);
