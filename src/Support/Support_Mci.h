// The media control device that CD audio talks to with command strings ("open cdaudio",
// "status cdaudio mode", ...). This system has no such device: the null device in use by default
// accepts every command, does nothing and answers nothing, so CD audio reports no disc.
#pragma once

#include <cstddef>

class CMciDevice {
public:
    virtual ~CMciDevice() = default;
    // Carries out `command` and writes its answer, cut to fit, into answer[0 .. answerSize).
    // False when the command failed.
    virtual bool Command(const char* command, char* answer, size_t answerSize) = 0;
};

// Sends one command string to the current device. The answer buffer (may be null with size 0) is
// cleared before the command and again when it fails, so an answer is never left over from an
// earlier command. False for a null command or a failed one.
bool MCI_SendString(const char* command, char* answer, size_t answerSize);

// Makes `device` the current one (nullptr: the null device); answers the previous one, nullptr
// for the null device. The caller keeps ownership. Main thread.
CMciDevice* MCI_SetDevice(CMciDevice* device);
