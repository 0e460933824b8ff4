// Reading the game data image: the header pass that runs before the window exists, the main pass
// that hands every chunk to its reader, and what both keep of the image. The image is read in
// place and stays valid until the game data is freed; everything kept here points into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runner/Runner_ImageReader.h"

// Format generations: the general-information chunk "GEN8" is generation 800, "GEN7" and "GENL" 700.
constexpr int32_t RUNNER_FORMAT_800 = 800;
constexpr int32_t RUNNER_FORMAT_700 = 700;
// Highest layout version of the general information this runner knows; a newer version is read
// as this one.
constexpr uint8_t RUNNER_GENERAL_VERSION_MAX = 13;

// What the passes keep of the image.
struct RunnerImage {
    uint8_t* base = nullptr;
    uint8_t* end = nullptr;
    uint8_t* general = nullptr;  // payload of the general-information chunk
    uint32_t generalSize = 0;
    uint8_t version = 0;            // layout version, above 13 read as 13
    uint8_t* stringList = nullptr;  // "STRG": u32 offsets of {u32 length, text}, one per string
    uint32_t stringCount = 0;
    uint8_t* codeList = nullptr;  // "CODE": u32 offsets, one per code id
    uint32_t codeCount = 0;
    uint8_t* codeChunk = nullptr;  // the whole "CODE" payload: every bytecode use lies inside it
    uint32_t codeChunkSize = 0;
    uint8_t* variables = nullptr;  // "VARI" payload
    uint32_t variableWords = 0;
    uint8_t* texturePages = nullptr;  // "TPAG" payload
    uint32_t texturePagesSize = 0;
    std::vector<int32_t> textureIds;  // one per "TXTR" entry
    uint32_t shaderCount = 0;  // "SHDR": the count its list gives (what the start needs before the chunk is read)
    uint8_t bytecodePresent = 0;
    int32_t formatGeneration = 0;
    bool headerRead = false;  // the header pass read this image without a fault
};

extern RunnerImage g_RunnerImage;

// The header pass: keeps the image, reads the general information (and registers the builtin
// library), the code list, the string table, the variable fix-ups and the shader list's count. False, with a line saying
// why, when the image is not a well-formed container or a chunk it reads is damaged; the main pass
// then refuses the image.
bool Runner_ReadHeader(uint8_t* image, size_t size);
// The main pass: empties the resource tables, then hands every chunk to its reader in file order.
// True when every chunk had a reader and every reader accepted its chunk; false for an image the
// header pass did not accept, an unknown chunk id (the other chunks are still read) or a damaged
// chunk (reading stops there).
bool Runner_ProcessChunks(uint8_t* image, size_t size);
// Forgets everything kept of the image (the image itself belongs to the start sequence).
void Runner_ClearImage();

// A reader over the current image.
CImageReader Runner_ImageReader();

// Chunk readers of this file's chunks: the chunk payload, its size and the image it lies in.
// "GEN8" (and "GEN7"/"GENL" after the generation is set to 700): the general information of the
// main pass and the room order.
bool Runner_ReadGeneralChunk(uint8_t* payload, size_t size, uint8_t* image);
// Where the general information's room order (its count, then the indices) lies for a layout
// version.
uint32_t Runner_RoomOrderOffset(uint8_t version);
// "TPAG": keeps the texture-page entries for the texture chunk that follows.
bool Runner_ReadTexturePages(uint8_t* payload, size_t size, uint8_t* image);
// "TXTR": one texture per entry, then every texture-page entry gets the id of its texture.
bool Runner_LoadTextures(uint8_t* payload, size_t size, uint8_t* image);

// What the texture chunk makes its textures with: GR_Texture_CreateFromPage unless replaced
// (nullptr restores it).
using RunnerTextureCreator = int32_t (*)(const void* data, size_t size, int32_t reserved, uint32_t flags);
void Runner_SetTextureCreator(RunnerTextureCreator creator);

// Header-pass half of the general information (chunk `id`): names, flags, window size, option
// bits.
bool Runner_ReadGeneralHeader(uint32_t id, uint8_t* payload, size_t size);

// The address of a 32-bit image offset: base + offset, nullptr for 0. Offsets are never squeezed
// back into 32-bit words.
inline uint8_t* Runner_FixOffset(uint32_t offset, uint8_t* base)
{
    return offset == 0 ? nullptr : base + offset;
}

// Texture id made for "TXTR" entry `index`; -1 outside the table.
int32_t Runner_GetTextureId(int32_t index);

// String `index` of the "STRG" table; nullptr outside the table or for an absent entry. Indexes
// from VMGEN_RUNTIME_STRING_BASE name the texts of code compiled at run time (VM_GenStrings.h).
const char* Runner_GetString(int32_t index);
