// The game's global options, read from the options chunk "OPTN" of the game data file, and the
// game's own constants listed in it. Option_SetDefaults runs before the chunks are read, so a
// data file without "OPTN" runs with the defaults below.
#pragma once

#include <cstddef>
#include <cstdint>

class CImageReader;

// Fields the text calls "stored only" are kept as read; nothing else in the runner acts on them.
struct GameOptions {
    uint8_t startFullscreen = 0;  // forced to 0 by "-inawindow"
    uint8_t flag04 = 0;           // stored only
    uint8_t newAudio = 0;         // "SOND"/"AUDO" and the audio builtins use the new audio engine
    uint8_t flag12 = 0;           // stored only
    uint8_t showCursor = 1;
    int32_t value20 = 100;  // stored only
    uint8_t flag24 = 0;     // stored only
    uint8_t flag28 = 0;     // stored only
    uint32_t windowColour = 0xFFFFFF;
    // Display mode set at start: the codes of Runner_InitGraphics.
    uint8_t setDisplayMode = 0;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    uint8_t flag52 = 0;           // stored only
    int32_t value56 = 0;          // stored only
    uint8_t altEnterToggles = 1;  // Alt+Enter switches between window and full screen
    uint8_t flag64 = 1;           // stored only
    uint8_t flag68 = 1;           // stored only
    uint8_t flag72 = 1;           // stored only
    uint8_t flag76 = 1;           // stored only
    uint8_t flag80 = 1;           // stored only
    int32_t value84 = 0;          // stored only
    // The game stops stepping while its window is not the active window.
    uint8_t freezeWhenInactive = 0;
    uint8_t flag92 = 1;      // stored only
    uint32_t offset104 = 0;  // stored only: an image offset, kept as an offset
    uint8_t flag108 = 0;     // stored only
    uint8_t flag112 = 255;   // stored only; 255 until a chunk sets 0 or 1
    uint8_t flag116 = 1;     // stored only
    uint8_t flag124 = 0;     // stored only
    // Every run-time error is fatal: the error dialog offers no Ignore.
    uint8_t abortOnAllErrors = 0;
    // A read of a variable that was never set fails (reported as an error, value 12345678.9)
    // instead of giving 0. The virtual machine and the tree interpreter both take it so.
    uint8_t reportUnsetVariables = 0;
    uint8_t flag136 = 0;  // stored only; read from data files of version 5 and later
    // The game's version from its constants "VersionMajor" and "VersionMinor" (debug overlay).
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};

extern GameOptions g_GameOptions;

// Every option gets its default (the window colour is applied) and the constants are dropped.
void Option_SetDefaults();

// Chunk reader of "OPTN": the payload, its size and the image it lies in (the current game data
// image). False, with a line saying why, when the payload does not lie in the image, the
// constant count does not fit the chunk or a constant's text does not lie in the image.
bool Option_Load(uint8_t* payload, size_t size, uint8_t* image);
// The same over any image: the payload at `payloadOffset` with `size` bytes; `version` is the
// data file's layout version (the word at 136 is read from version 5). Fields past the end of a
// short payload keep their defaults; a payload too short for the constant count has none.
bool Option_Read(CImageReader& reader, uint64_t payloadOffset, uint64_t size, uint8_t version);

// Drops the constants.
void Option_ClearConstantTables();

// The game's constants, in chunk order; entries without a name are left out.
int32_t Option_ConstantCount();
// Name / value text of constant `index`; nullptr outside 0 .. count - 1 (and for an absent value).
const char* Option_ConstantName(int32_t index);
const char* Option_ConstantValue(int32_t index);
// The game's options "abort on all errors" and "report unset variables".
bool Option_AbortOnAllErrors();
bool Option_ReportUnsetVariables();
