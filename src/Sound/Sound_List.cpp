/*
 * Keeps the legacy sounds in a vector whose positions are the indices scripts use, and moves their
 * samples in and out of the driver's table. Sound_InitChunk builds the list, Wave_InitChunk then
 * hands each sound its data, and Sound_Prepare loads those marked for preload; that order matters,
 * because a chunk sound has nothing to load from before its data arrives. Other sounds load on the
 * first GetSoundId. The list owns each CSound, and a CSound owns at most one driver sample, which
 * its destructor gives back.
 */
#include "Sound/Sound_List.h"

#include <cstring>
#include <optional>
#include <vector>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Runner/Runner_ImageReader.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Sound_Chunk.h"
#include "Sound/Sound_Hardware.h"
#include "Support/Support_Files.h"
#include "Support/Support_Stream.h"

namespace {

// A slot without a sound is a gap that keeps the later indices in place. `named` tells a sound
// that has no name from one whose name is empty.
struct SoundSlot {
    std::unique_ptr<CSound> sound;
    std::string name;
    bool named = false;
};

std::vector<SoundSlot> s_sounds;

char* CopyText(const std::string& text)
{
    // The extra byte takes the terminator that c_str() supplies; the caller owns the copy.
    auto* copy = static_cast<char*>(MEM_ALLOC(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Takes a text from the memory manager as a string and frees it.
std::string TakeText(char* text)
{
    std::string result = text != nullptr ? text : "";
    MEM_FREE(text);
    return result;
}

}  // namespace

// Defined here rather than in the header, where CStream is only declared and the unique_ptr to it
// could not be destroyed.
CSound::CSound() = default;

CSound::~CSound()
{
    if (sampleIndex >= 0)
        SoundDriver_FreeSample(sampleIndex);
}

// The sample index is dropped without freeing the sample, so the loaders are meant for a CSound
// that holds none. Sound_InitChunk, Sound_Add and Sound_Replace each make a new one first.
void CSound::Reset()
{
    kind = -1;
    extension.clear();
    fileName.clear();
    fileData.reset();
    preload = true;
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    sampleIndex = -1;
    blob = nullptr;
    audoIndex = -1;
}

// Copies the entry's fields, turning null texts into empty ones. No sample is loaded yet, as
// `blob` stays null until Wave_InitChunk has run.
void CSound::LoadFromChunk(const SoundEntry& entry)
{
    Reset();
    kind = entry.kind;
    extension = entry.extension != nullptr ? entry.extension : "";
    fileName = entry.fileName != nullptr ? entry.fileName : "";
    effects = static_cast<int32_t>(entry.effects);
    volume = entry.volume;
    pan = entry.pan;
    preload = entry.preload != 0;
    audoIndex = entry.audoIndex;
}

bool CSound::LoadFromFile(const char* path, int32_t newKind, bool newPreload)
{
    Reset();
    if (path == nullptr || !Support_FileExists(path))
        return false;
    extension = TakeText(Support_ExtractFileExt(path));
    fileName = TakeText(Support_ExtractFileName(path));
    fileData = std::make_unique<CStream>();
    fileData->LoadFromFile(path);
    kind = newKind;
    preload = newPreload;
    // Restore reads the kind, the extension and the file data, so it comes after all of them are
    // set. Its result does not change the answer: true says that the file was there.
    if (preload)
        Restore();
    return true;
}

void CSound::Prepare()
{
    if (preload)
        Restore();
}

bool CSound::PlaysFromItsFile() const
{
    // The extension is tested as a prefix and with its case: ".mp3" with kind 1 passes, ".MP3"
    // with kind 1 does not. Kind 3 passes with whatever extension, and kind 0 never does.
    return (kind != 0 && extension.rfind(".mp3", 0) == 0) || kind == 3;
}

int32_t CSound::Restore()
{
    // A sample loaded before is given back first, so restoring twice keeps one sample.
    if (sampleIndex >= 0) {
        SoundDriver_FreeSample(sampleIndex);
        sampleIndex = -1;
    }
    if (PlaysFromItsFile()) {
        sampleIndex = SoundDriver_AddSample(nullptr, kind);
    } else if (kind >= 0) {
        // Data from the chunk goes before a file read by LoadFromFile. With neither, or with a
        // negative kind, the index stays -1.
        if (blob != nullptr)
            sampleIndex = SoundDriver_AddSample(blob, kind);
        else if (fileData != nullptr)
            sampleIndex = SoundDriver_AddSampleFromStream(fileData.get(), kind);
    }
    // Volume and the other settings belong to the driver's sample and not to this object, so they
    // are sent again after each load.
    if (sampleIndex >= 0) {
        if (effects > 0)
            SoundDriver_SetEffect(sampleIndex);
        SoundDriver_SetVolume(sampleIndex, volume, 0);
        SoundDriver_SetPan(sampleIndex);
    }
    return sampleIndex;
}

// Loads on first use. A failed load leaves -1, so the next call tries again.
int32_t CSound::GetSoundId()
{
    if (sampleIndex < 0)
        Restore();
    return sampleIndex;
}

// `blob` and `fileData` are kept, which lets a later Restore load the sample again.
void CSound::Discard()
{
    SoundDriver_FreeSample(sampleIndex);
    sampleIndex = -1;
}

bool Sound_InitChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    DebugConsole.Output("Sound_Init()\n");
    std::vector<std::optional<SoundEntry>> entries;
    const bool read = SoundChunk_ReadEntries(reader, payload, size, entries);
    // Clearing destroys the old sounds and so frees their samples. The new list is as long as the
    // entry table, gaps included: if entry 1 of 3 is absent, slot 1 stays empty and the third
    // sound is still index 2.
    s_sounds.clear();
    s_sounds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        s_sounds[i].sound = std::make_unique<CSound>();
        s_sounds[i].sound->LoadFromChunk(*entries[i]);
        s_sounds[i].named = entries[i]->name != nullptr;
        s_sounds[i].name = entries[i]->name != nullptr ? entries[i]->name : "";
    }
    return read;
}

bool Wave_InitChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    DebugConsole.Output("Wave_Init()\n");
    // One index per slot, with -1 for gaps and for sounds that play from their own file. The blobs
    // come back in the same order, so blobs[i] belongs to slot i.
    std::vector<int32_t> indices(s_sounds.size(), -1);
    for (size_t i = 0; i < s_sounds.size(); ++i) {
        if (s_sounds[i].sound && !s_sounds[i].sound->PlaysFromItsFile())
            indices[i] = s_sounds[i].sound->audoIndex;
    }
    std::vector<uint8_t*> blobs;
    const bool read = SoundChunk_ReadBlobs(reader, payload, size, indices, blobs);
    for (size_t i = 0; i < s_sounds.size(); ++i) {
        // The pointer is borrowed: CSound does not free it, and the bytes have to stay in place as
        // long as the sound may be restored.
        if (s_sounds[i].sound)
            s_sounds[i].sound->blob = blobs[i];
    }
    return read;
}

bool Sound_Init(uint8_t* payload, size_t size, uint8_t*)
{
    return SoundChunk_ReadFromImage(Sound_InitChunk, payload, size);
}

bool Wave_Init(uint8_t* payload, size_t size, uint8_t*)
{
    return SoundChunk_ReadFromImage(Wave_InitChunk, payload, size);
}

bool Sound_Prepare()
{
    for (SoundSlot& slot : s_sounds) {
        if (slot.sound)
            slot.sound->Prepare();
    }
    return true;
}

void Sound_Clear()
{
    s_sounds.clear();
}

void Sound_Free()
{
    // Unlike Sound_Clear, this also gives back the vector's storage.
    s_sounds.clear();
    s_sounds.shrink_to_fit();
    // Without a started driver the new engine's assets were never given to Audio_Quit.
    Audio_FreeAssets();
}

bool Sound_Exists(int32_t index)
{
    return Sound_Data(index) != nullptr;
}

// Null for an index out of range and for a gap. The list keeps ownership; the pointer survives
// growth of the vector, but not a delete or replace of that sound.
CSound* Sound_Data(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= s_sounds.size())
        return nullptr;
    return s_sounds[static_cast<size_t>(index)].sound.get();
}

int32_t Sound_Count()
{
    // Counts slots, so gaps and deleted sounds are included.
    return static_cast<int32_t>(s_sounds.size());
}

char* Sound_GetName(int32_t index)
{
    if (!Sound_Exists(index))
        return CopyText("<undefined>");
    const SoundSlot& slot = s_sounds[static_cast<size_t>(index)];
    return slot.named ? CopyText(slot.name) : nullptr;
}

int32_t Sound_GetKind(int32_t index)
{
    const CSound* sound = Sound_Data(index);
    return sound != nullptr ? sound->kind : -1;
}

int32_t Sound_GetPreload(int32_t index)
{
    const CSound* sound = Sound_Data(index);
    return sound != nullptr ? (sound->preload ? 1 : 0) : -1;
}

void Sound_Discard(int32_t index)
{
    if (CSound* sound = Sound_Data(index))
        sound->Discard();
}

void Sound_Restore(int32_t index)
{
    if (CSound* sound = Sound_Data(index))
        sound->Restore();
}

// The comparison heeds case, and the lowest index wins when two sounds share a name.
int32_t Sound_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_sounds.size(); ++i) {
        if (s_sounds[i].sound && s_sounds[i].named && s_sounds[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Sound_Add(const char* file, int32_t kind, bool preload)
{
    SoundSlot slot;
    slot.name = file != nullptr ? file : "";
    slot.named = file != nullptr;
    slot.sound = std::make_unique<CSound>();
    const bool loaded = slot.sound->LoadFromFile(file, kind, preload);
    s_sounds.push_back(std::move(slot));
    // The new sound is the last slot: with 5 slots before, the size is now 6 and the answer 5.
    return loaded ? static_cast<int32_t>(s_sounds.size()) - 1 : -1;
}

bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload)
{
    // Only the range is checked, so a slot emptied by Sound_Delete can be filled again. The slot's
    // name stays as it was, and Sound_Find goes on using it.
    if (index < 0 || static_cast<size_t>(index) >= s_sounds.size())
        return false;
    s_sounds[static_cast<size_t>(index)].sound = std::make_unique<CSound>();
    return s_sounds[static_cast<size_t>(index)].sound->LoadFromFile(file, kind, preload);
}

bool Sound_Delete(int32_t index)
{
    if (!Sound_Exists(index))
        return false;
    // The slot itself stays in the vector; erasing it would shift the index of each later sound.
    SoundSlot& slot = s_sounds[static_cast<size_t>(index)];
    slot.sound.reset();
    slot.name.clear();
    slot.named = false;
    return true;
}
