// "SOND" and "AUDO": one entry per sound, its WAV or Ogg file embedded as it is.
#include <json-c/json.h>

#include <cstring>
#include <vector>

#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaInput.h"

namespace packgame {

namespace {

// Kind words of a sound entry: a plain sound is made into a buffer from its WAV image, a
// compressed one is decoded from its Ogg bytes in memory.
constexpr int32_t kSoundPlain = 0;
constexpr int32_t kSoundCompressed = 102;

struct SSoundFile {
    int32_t kind;
    const char* extension;
};

// WAV ("RIFF" ... "WAVE") or Ogg ("OggS") by the file's first bytes; false for anything else.
bool IdentifySound(const std::vector<uint8_t>& bytes, SSoundFile& file)
{
    if (bytes.size() >= 12 && memcmp(bytes.data(), "RIFF", 4) == 0 && memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        file = SSoundFile{kSoundPlain, ".wav"};
        return true;
    }
    if (bytes.size() >= 4 && memcmp(bytes.data(), "OggS", 4) == 0) {
        file = SSoundFile{kSoundCompressed, ".ogg"};
        return true;
    }
    return false;
}

bool WriteSound(CPackContext& ctx, CPackChunk& sond, CPackChunk& audo, json_object* json, const std::string& where,
                uint32_t index)
{
    CPackObject obj(ctx, json, where);
    std::string name;
    std::string fileName;
    double volume = 1.0;
    if (!obj.CheckKeys({"name", "file", "volume"}) || !obj.String("name", name, true) ||
        !obj.String("file", fileName, true) || !obj.Number("volume", volume))
        return false;
    if (volume < 0.0 || volume > 1.0)
        return ctx.Fail(obj.Key("volume"), "expected a number from 0 to 1");
    std::vector<uint8_t> bytes;
    if (!ctx.ReadFile(obj.Key("file"), fileName, bytes))
        return false;
    SSoundFile file;
    if (!IdentifySound(bytes, file))
        return ctx.Fail(obj.Key("file"), "'" + fileName + "' is neither a WAV nor an Ogg Vorbis file");
    if (bytes.size() > UINT32_MAX)
        return ctx.Fail(obj.Key("file"), "'" + fileName + "' is too large");

    sond.String(name);
    sond.I32(file.kind);
    sond.String(file.extension);
    sond.String(name + file.extension);  // the asset name the sound is found by
    sond.U32(0);                         // effects
    sond.F32(static_cast<float>(volume));
    sond.F32(0.0f);  // pan
    sond.U32(1);     // preload
    sond.I32(static_cast<int32_t>(index));

    audo.U32(static_cast<uint32_t>(bytes.size()));
    audo.Bytes(bytes.data(), bytes.size());
    audo.Align(4);
    return true;
}

}  // namespace

bool Pack_WriteSounds(CPackContext& ctx, json_object* sounds)
{
    size_t count = 0;
    if (!Pack_MediaList(ctx, sounds, "sounds", count))
        return false;
    // The kinds written here are the new audio engine's (Ogg decoded from memory), so its readers
    // must take the two chunks.
    ctx.newAudio = true;
    CPackChunk& sond = ctx.Chunk("SOND");
    CPackChunk& audo = ctx.Chunk("AUDO");
    const uint32_t sondFirst = sond.BeginList(static_cast<uint32_t>(count));
    const uint32_t audoFirst = audo.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        sond.SetListEntry(sondFirst, index);
        audo.SetListEntry(audoFirst, index);
        if (!WriteSound(ctx, sond, audo, json_object_array_get_idx(sounds, i), Pack_ElementKey("sounds", i), index))
            return false;
    }
    return true;
}

}  // namespace packgame
