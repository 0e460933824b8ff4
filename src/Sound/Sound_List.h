// The legacy engine's sound list: one CSound per "SOND" entry (or per sound added from a file),
// each loading its sample into the sound driver's table on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Sound/Sound_Interface.h"

class CStream;
struct SoundEntry;

class CSound {
public:
    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void LoadFromChunk(const SoundEntry& entry);
    // False when the file does not exist; with preload the sample is loaded at once.
    bool LoadFromFile(const char* path, int32_t kind, bool preload);
    void Prepare();
    // Loads the sample and answers its index in the driver's table (-1 when nothing was loaded).
    int32_t Restore();
    int32_t GetSoundId();
    // Frees the sample; the next use loads it again.
    void Discard();
    // An MP3 or multimedia sound plays from its own file, never from an image of the data file.
    bool PlaysFromItsFile() const;

    int32_t kind = -1;
    std::string extension;
    std::string fileName;
    std::unique_ptr<CStream> fileData;
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t sampleIndex = -1;
    const uint8_t* blob = nullptr;
    int32_t audoIndex = -1;

private:
    void Reset();
};

// The sound list operations the builtins use are declared in Sound/Sound_Interface.h.
CSound* Sound_Data(int32_t index);
int32_t Sound_Count();

class CImageReader;
bool Sound_InitChunk(CImageReader& reader, uint8_t* payload, size_t size);
bool Wave_InitChunk(CImageReader& reader, uint8_t* payload, size_t size);
