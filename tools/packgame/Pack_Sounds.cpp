// "SOND" and "AUDO": one entry per sound, its WAV or Ogg file embedded as it is, or (a streamed
// sound) copied beside the data file. "kind" says how the engine plays it: "plain" (a WAV made into
// a buffer), "compressed" (Ogg decoded from the data file while it plays), "decode" (Ogg decoded
// whole at load) or "streamed" (Ogg played from its own file).
#include <json-c/json.h>

#include <cstring>
#include <vector>

#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaInput.h"

namespace packgame {

namespace {

// Kind words of a sound entry.
constexpr int32_t kSoundPlain = 0;
constexpr int32_t kSoundStreamed = 100;
constexpr int32_t kSoundCompressed = 102;
constexpr int32_t kSoundDecode = 103;

struct SSoundFile {
    int32_t kind;
    const char* extension;
};

struct SSoundKind {
    const char* name;
    int32_t kind;
    bool ogg;
};

constexpr SSoundKind kSoundKinds[] = {{"plain", kSoundPlain, false},
                                      {"compressed", kSoundCompressed, true},
                                      {"decode", kSoundDecode, true},
                                      {"streamed", kSoundStreamed, true}};

// The kind word of a "kind" key (the file's own default without one); false with an error.
bool ReadKind(CPackContext& ctx, CPackObject& obj, const std::string& fileName, SSoundFile& file)
{
    std::string kindName;
    if (!obj.String("kind", kindName))
        return false;
    const bool ogg = file.kind != kSoundPlain;
    if (ctx.legacyAudio && ogg)
        return ctx.Fail(obj.Key("file"), Pack_Quoted(fileName) + ": the legacy audio engine plays WAV sounds only");
    if (kindName.empty())
        return true;
    for (const SSoundKind& k : kSoundKinds) {
        if (kindName != k.name)
            continue;
        if (k.ogg != ogg)
            return ctx.Fail(obj.Key("kind"), Pack_Quoted(kindName) + " needs " + (k.ogg ? "an Ogg Vorbis" : "a WAV") +
                                                 " file, and " + Pack_Quoted(fileName) + " is not one");
        if (ctx.legacyAudio && k.kind != kSoundPlain)
            return ctx.Fail(obj.Key("kind"), "the legacy audio engine plays 'plain' sounds only");
        file.kind = k.kind;
        return true;
    }
    return ctx.Fail(obj.Key("kind"), "unknown kind " + Pack_Quoted(kindName) +
                                         " (expected \"plain\", \"compressed\", \"decode\" or \"streamed\")");
}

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

bool WriteSound(CPackContext& ctx, CPackChunk& sond, CPackChunk& audo, uint32_t audoFirst, json_object* json,
                const std::string& where, uint32_t index)
{
    CPackObject obj(ctx, json, where);
    std::string name;
    std::string fileName;
    double volume = 1.0;
    if (!obj.CheckKeys({"name", "file", "volume", "kind"}) || !obj.String("name", name, true) ||
        !obj.String("file", fileName, true) || !obj.Number("volume", volume))
        return false;
    if (volume < 0.0 || volume > 1.0)
        return ctx.Fail(obj.Key("volume"), "expected a number from 0 to 1");
    std::vector<uint8_t> bytes;
    if (!ctx.ReadFile(obj.Key("file"), fileName, bytes))
        return false;
    SSoundFile file;
    if (!IdentifySound(bytes, file))
        return ctx.Fail(obj.Key("file"), Pack_Quoted(fileName) + " is neither a WAV nor an Ogg Vorbis file");
    if (bytes.size() > UINT32_MAX)
        return ctx.Fail(obj.Key("file"), Pack_Quoted(fileName) + " is too large");
    if (!ReadKind(ctx, obj, fileName, file))
        return false;
    const bool streamed = file.kind == kSoundStreamed;

    sond.String(name);
    sond.I32(file.kind);
    sond.String(file.extension);
    sond.String(name + file.extension);  // the asset name the sound is found by
    sond.U32(0);                         // effects
    sond.F32(static_cast<float>(volume));
    sond.F32(0.0f);  // pan
    sond.U32(1);     // preload
    sond.I32(streamed ? -1 : static_cast<int32_t>(index));

    if (streamed) {
        ctx.streamedFiles.push_back({name + file.extension, std::move(bytes)});
        return true;
    }
    audo.SetListEntry(audoFirst, index);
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
    // The new engine's readers take the two chunks unless the game asks for the legacy engine.
    ctx.newAudio = !ctx.legacyAudio;
    CPackChunk& sond = ctx.Chunk("SOND");
    CPackChunk& audo = ctx.Chunk("AUDO");
    const uint32_t sondFirst = sond.BeginList(static_cast<uint32_t>(count));
    const uint32_t audoFirst = audo.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        sond.SetListEntry(sondFirst, index);
        if (!WriteSound(ctx, sond, audo, audoFirst, json_object_array_get_idx(sounds, i), Pack_ElementKey("sounds", i),
                        index))
            return false;
    }
    return true;
}

}  // namespace packgame
