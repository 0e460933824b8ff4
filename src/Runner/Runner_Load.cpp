#include "Runner/Runner_Load.h"

#include "Base/Base_Console.h"
#include "Code/Code_DataFile.h"
#include "Object/Object_Main.h"
#include "Runner/Runner_ChunkTable.h"
#include "Runner/Runner_Container.h"
#include "Run/Run_Host.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_LoadCode.h"
#include "Timeline/Timeline_Main.h"
#include "Code/Code_Compiled.h"
#include "Variable/Variable_Slots.h"

RunnerImage g_RunnerImage;

namespace {

constexpr uint32_t kGEN8 = ChunkId("GEN8");
constexpr uint32_t kGEN7 = ChunkId("GEN7");
constexpr uint32_t kGENL = ChunkId("GENL");
constexpr uint32_t kCODE = ChunkId("CODE");
constexpr uint32_t kSTRG = ChunkId("STRG");
constexpr uint32_t kVARI = ChunkId("VARI");
constexpr uint32_t kSHDR = ChunkId("SHDR");

bool IsGeneralChunk(uint32_t id)
{
    return id == kGEN8 || id == kGEN7 || id == kGENL;
}

// "STRG": a resource list of entries {u32 length, text, 0}; every entry's text must end inside
// the image.
bool ReadStrings(CImageReader& reader, const ContainerChunk& chunk)
{
    const uint64_t end = static_cast<uint64_t>(chunk.offset) + chunk.size;
    uint32_t count = 0;
    if (!reader.List(chunk.offset, end, 4, &count, "string list"))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(chunk.offset + 4 + 4 * static_cast<size_t>(i));
        const char* text = nullptr;
        if (entry != 0 && (!reader.Check(entry, 4, "string entry") || !reader.String(entry + 4, &text, "string")))
            return false;
    }
    g_RunnerImage.stringList = reader.Base() + chunk.offset + 4;
    g_RunnerImage.stringCount = count;
    return true;
}

// Finds the code chunk before anything is read: the variable fix-ups must know where the code
// lies wherever the two chunks are in the file.
bool LocateCode(CImageReader& reader, const std::vector<ContainerChunk>& chunks)
{
    for (const ContainerChunk& chunk : chunks) {
        if (chunk.id != kCODE || chunk.size == 0)
            continue;
        reader.SetChunk(chunk.id);
        if (g_RunnerImage.codeChunk != nullptr)
            return reader.Fail("the file holds a second code chunk");
        g_RunnerImage.codeChunk = reader.Base() + chunk.offset;
        g_RunnerImage.codeChunkSize = chunk.size;
    }
    return true;
}

// One chunk of the header pass; chunks it does not act on are passed over.
bool ReadHeaderChunk(CImageReader& reader, const ContainerChunk& chunk)
{
    uint8_t* image = reader.Base();
    uint8_t* payload = image + chunk.offset;
    if (IsGeneralChunk(chunk.id)) {
        DebugConsole.Output("Get Header Information\n");
        if (!Runner_ReadGeneralHeader(chunk.id, payload, chunk.size))
            return false;
        g_RunnerImage.formatGeneration = RUNNER_FORMAT_800;
        DebugConsole.Output("InitCVLFunctions\n");
        g_RunHost->registerBuiltins();
        return true;
    }
    if (chunk.id == kCODE) {
        DebugConsole.Output("Code_Load()\n");
        return Runner_ReadCodeList(payload, chunk.size, image);
    }
    if (chunk.id == kSTRG) {
        DebugConsole.Output("ID_STRG\n");
        return ReadStrings(reader, chunk);
    }
    if (chunk.id == kSHDR) {
        // Only the count: the main pass reads the list and refuses one that does not fit.
        if (chunk.size >= 4)
            g_RunnerImage.shaderCount = reader.U32At(chunk.offset);
        return true;
    }
    if (chunk.id == kVARI) {
        DebugConsole.Output("VARI_Load()\n");
        if (!Runner_ResolveVariables(payload, chunk.size, image))
            return false;
        g_RunnerImage.variables = payload;
        g_RunnerImage.variableWords = chunk.size / 4;
        return true;
    }
    return true;
}

bool ReadHeaderChunks(CImageReader& reader)
{
    std::vector<ContainerChunk> chunks;
    if (!Container_Read(reader, &chunks) || !LocateCode(reader, chunks))
        return false;
    bool general = false;
    for (const ContainerChunk& chunk : chunks) {
        if (chunk.size == 0)
            continue;
        reader.SetChunk(chunk.id);
        // The builtin library is registered once per general-information chunk: one is allowed.
        if (general && IsGeneralChunk(chunk.id))
            return reader.Fail("the file holds a second general-information chunk");
        if (!ReadHeaderChunk(reader, chunk))
            return false;
        general = general || IsGeneralChunk(chunk.id);
    }
    reader.ClearChunk();
    if (!general)
        return reader.Fail("the file has no general-information chunk");
    return true;
}

// One chunk of the main pass. False stops the pass; `known` is cleared for an id without a reader.
bool ProcessChunk(uint8_t* image, const ContainerChunk& chunk, bool* known)
{
    char id[5];
    ChunkId_Text(chunk.id, id);
    DebugConsole.Output("Process Chunk: %s   %d\n", id, static_cast<int32_t>(chunk.size));
    if (chunk.size == 0)
        return true;
    const ChunkHandler* handler = Runner_FindChunkHandler(chunk.id);
    if (handler == nullptr) {
        DebugConsole.Output("unknown Chunk %s:%d\n", id, static_cast<int32_t>(chunk.id));
        *known = false;
        return true;
    }
    if (handler->reader == nullptr) {
        DebugConsole.Output("Chunk %s is not read yet: nothing of it is kept\n", id);
        return true;
    }
    if (!handler->reader(image + chunk.offset, chunk.size, image)) {
        DebugConsole.Output("Chunk %s could not be read\n", id);
        return false;
    }
    return true;
}

}  // namespace

CImageReader Runner_ImageReader()
{
    return CImageReader(g_RunnerImage.base, static_cast<size_t>(g_RunnerImage.end - g_RunnerImage.base));
}

void Runner_ClearImage()
{
    g_RunnerImage = RunnerImage{};
    // The objects' and timelines' code and texts point into the image.
    Object_FreeAll();
    TimeLine_FreeAll();
    Code_ResetDataFile();
    // The debug-information file is read before the game data and outlives this reset.
    Runner_ReapplyDebugInfo();
}

bool Runner_ReadHeader(uint8_t* image, size_t size)
{
    Runner_ClearImage();
    Runner_ClearReadFailure();
    g_GameInfo = GameInfo{};
    if (image == nullptr)
        size = 0;
    g_RunnerImage.base = image;
    g_RunnerImage.end = image + size;
    Code_SetGameImage(image, size);
    CImageReader reader(image, size);
    if (!ReadHeaderChunks(reader)) {
        g_RunnerImage.headerRead = false;
        return false;
    }
    g_RunnerImage.headerRead = true;
    return true;
}

namespace {

// The chunk pass proper; false stops the load.
bool ProcessAllChunks(uint8_t* image, size_t size)
{
    CImageReader reader(image, size);
    if (!g_RunnerImage.headerRead || g_RunnerImage.base != image || g_RunnerImage.end != image + size)
        return reader.Fail("the header pass did not accept this file");
    std::vector<ContainerChunk> chunks;
    if (!Container_Read(reader, &chunks))
        return false;
    bool known = true;
    for (const ContainerChunk& chunk : chunks) {
        if (!ProcessChunk(image, chunk, &known))
            return false;
    }
    if (!Runner_VerifyCode())
        return false;
    return known;
}

}  // namespace

bool Runner_ProcessChunks(uint8_t* image, size_t size)
{
    DebugConsole.Output("initialise everything!\n");
    Runner_ResetResourceTables();
    g_RunnerImage.texturePages = nullptr;
    g_RunnerImage.texturePagesSize = 0;
    g_RunnerImage.textureIds.clear();
    // A compiled game's globals live in slots from the first load on.
    Variable_CreateGlobalSlots();

    if (image == nullptr)
        size = 0;
    const bool processed = ProcessAllChunks(image, size);
    // The names compiled code uses are resolved whatever the pass made of the file, so that no
    // id is left as the image holds it.
    Code_ResolveNameRefs();
    return processed;
}

const char* Runner_GetString(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= g_RunnerImage.stringCount)
        return nullptr;
    const CImageReader reader = Runner_ImageReader();
    const uint32_t entry = reader.U32At(reader.OffsetOf(g_RunnerImage.stringList) + 4 * static_cast<size_t>(index));
    return entry != 0 ? reinterpret_cast<const char*>(reader.Base() + entry + 4) : nullptr;
}

int32_t Runner_GetTextureId(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_RunnerImage.textureIds.size())
        return -1;
    return g_RunnerImage.textureIds[static_cast<size_t>(index)];
}
