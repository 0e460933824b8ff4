#include "Runner/Runner_ChunkTable.h"

#include "Extension/Extension_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Interface.h"
#include "Graphics/Graphics_Interface.h"
#include "Timeline/Timeline_Main.h"

namespace {

// Chunks whose content the header pass took, or that the runner has no use for.
bool SkipChunk(uint8_t*, size_t, uint8_t*)
{
    return true;
}

bool ReadOldGeneralChunk(uint8_t* payload, size_t size, uint8_t* image)
{
    g_RunnerImage.formatGeneration = RUNNER_FORMAT_700;
    return Runner_ReadGeneralChunk(payload, size, image);
}

bool ReadSounds(uint8_t* payload, size_t size, uint8_t* image)
{
    return g_GameOptions.newAudio ? Audio_Load(payload, size, image) : Sound_Init(payload, size, image);
}

bool ReadWaves(uint8_t* payload, size_t size, uint8_t* image)
{
    return g_GameOptions.newAudio ? Audio_WAVs(payload, size, image) : Wave_Init(payload, size, image);
}

// A damaged extension chunk refuses the file, as damage in any other chunk does.
bool ReadExtensions(uint8_t* payload, size_t size, uint8_t*)
{
    const CImageReader image = Runner_ImageReader();
    return ReadExtensionChunk(payload, size, image.Base(), image.Size());
}

// Kinds without a reader here are accepted and nothing of them is kept.
constexpr ChunkHandler kHandlers[] = {
    {ChunkId("GEN8"), Runner_ReadGeneralChunk},
    {ChunkId("GEN7"), ReadOldGeneralChunk},
    {ChunkId("GENL"), ReadOldGeneralChunk},
    {ChunkId("OPTN"), Option_Load},
    {ChunkId("EXTN"), ReadExtensions},
    {ChunkId("SOND"), ReadSounds},
    {ChunkId("AUDO"), ReadWaves},
    {ChunkId("SPRT"), Sprite_Load},
    {ChunkId("BGND"), Background_Load},
    {ChunkId("PATH"), Path_Load},
    {ChunkId("SCPT"), Script_Load},
    {ChunkId("SHDR"), Shader_Load},
    {ChunkId("FONT"), Font_Load},
    {ChunkId("TMLN"), ReadTimelineChunk},
    {ChunkId("OBJT"), Object_Load},
    {ChunkId("ROOM"), Room_Load},
    {ChunkId("CODE"), Runner_LoadCode},
    {ChunkId("FUNC"), Runner_ResolveFunctions},
    {ChunkId("TPAG"), Runner_ReadTexturePages},
    {ChunkId("TXTR"), Runner_LoadTextures},
    {ChunkId("STRG"), SkipChunk},
    {ChunkId("VARI"), SkipChunk},
    {ChunkId("DAFL"), SkipChunk},
    {ChunkId("HELP"), SkipChunk},
};

using TableReset = void (*)();

// In this order: sounds, sprites, backgrounds, paths, scripts, fonts, timelines, objects,
// (rooms), options, extension packages. The bracketed tables join as they are built.
constexpr TableReset kResets[] = {
    Sound_Clear, Sprite_Init,        Background_Init,  Path_FreeAll,    Script_FreeAll,          Font_Init,
    TimeLine_InitTable, Object_InitTable, Room_InitTables, Option_SetDefaults, Extension_ClearPackages,
};

}  // namespace

const ChunkHandler* Runner_FindChunkHandler(uint32_t id)
{
    for (const ChunkHandler& handler : kHandlers) {
        if (handler.id == id)
            return &handler;
    }
    return nullptr;
}

void Runner_ResetResourceTables()
{
    for (TableReset reset : kResets)
        reset();
}
