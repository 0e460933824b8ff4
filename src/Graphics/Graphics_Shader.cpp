// The shader table and the reader of the shader chunk.
#include "Graphics/Graphics_Shader.h"

#include <cstring>

#include "Base/Base_Console.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Graphics_API/Graphics_ShaderDevice.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Support/Support_ShownText.h"

namespace {

// Kept until exit (reachable), so no program is freed after the device's own statics are gone.
std::vector<std::unique_ptr<CShader>>& ShaderTable()
{
    static auto* table = new std::vector<std::unique_ptr<CShader>>;
    return *table;
}

// The translator started ahead of the shader chunk (Shader_StartTranslator), or null.
std::unique_ptr<CShaderTranslator>& StartedTranslator()
{
    static std::unique_ptr<CShaderTranslator> translator;
    return translator;
}

// The top bit of an entry's type word says that a version word and a program list follow the
// attributes. The other 31 bits are the type itself, so 0x80000001 reads as type 1 with programs.
constexpr uint32_t kPrecompiledBit = 0x80000000u;
// Name offset (4), type word (4), eight text offsets (32) and attribute count (4) make 44 bytes,
// and the attribute offsets start right behind them.
constexpr uint64_t kEntryFixedBytes = 44;

// Reads one entry at image offset `entry`; nullptr (with the reader's failure line) when any part
// of it lies outside the image.
std::unique_ptr<CShader> ReadEntry(CImageReader& reader, uint64_t entry)
{
    // The fixed part has to be checked before the unconditional U32At reads below, which all fall
    // inside these 44 bytes.
    if (!reader.Check(entry, kEntryFixedBytes, "shader entry"))
        return nullptr;
    auto shader = std::make_unique<CShader>();
    if (!reader.String(reader.U32At(entry), &shader->name, "shader name"))
        return nullptr;
    // Shader_Find passes the name straight to strcmp, so a null must not reach the table.
    if (shader->name == nullptr)
        shader->name = "";
    const uint32_t type = reader.U32At(entry + 4);
    shader->type = static_cast<int32_t>(type & ~kPrecompiledBit);
    // The eight offsets sit at entry + 8 to entry + 36. Unlike the name and the attributes, a text
    // that comes back null stays null.
    for (int32_t i = 0; i < 8; ++i)
        if (!reader.String(reader.U32At(entry + 8 + 4 * static_cast<uint64_t>(i)), &shader->sources[i], "shader text"))
            return nullptr;
    // Held in 64 bits so that count * 4 cannot wrap: 0x40000000 entries would come to 0 bytes in
    // 32 bits and pass the check.
    const uint64_t count = reader.U32At(entry + 40);
    if (!reader.Check(entry + kEntryFixedBytes, count * 4, "shader attributes"))
        return nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        const char* attribute = nullptr;
        if (!reader.String(reader.U32At(entry + kEntryFixedBytes + 4 * i), &attribute, "shader attribute"))
            return nullptr;
        shader->attributes.push_back(attribute != nullptr ? attribute : "");
    }
    if ((type & kPrecompiledBit) == 0)
        return shader;
    // The version word follows the attribute offsets directly: with 3 attributes it lies at entry
    // + 56.
    const uint64_t version = entry + kEntryFixedBytes + 4 * count;
    if (!reader.Check(version, 4, "shader program version"))
        return nullptr;
    // Another version is no failure. The shader is kept without programs, since only the layout of
    // version 1 is read here.
    if (reader.U32At(version) != 1)
        return shader;
    // Four pairs of offset and size, 8 bytes each.
    if (!reader.Check(version + 4, 32, "shader programs"))
        return nullptr;
    for (uint64_t i = 0; i < 4; ++i) {
        const uint32_t offset = reader.U32At(version + 4 + 8 * i);
        const uint32_t size = reader.U32At(version + 8 + 8 * i);
        // An unused pair leaves its program null and its size 0, whatever size the file holds.
        if (offset == 0)
            continue;
        if (!reader.Check(offset, size, "shader program"))
            return nullptr;
        // Points into the image and copies nothing, so the image has to outlive the shader.
        shader->programs[i] = reader.Base() + offset;
        shader->programSizes[i] = size;
    }
    return shader;
}

// A shader that fails stays in the table and carries its reason in errorText, which makes
// Compiled() false. CompileShader is reached only when translation is available.
void Compile(CShader* shader, CShaderTranslator& translator)
{
    if (Graphics_ShaderTranslationAvailable() && Graphics::CompileShader(shader, translator))
        return;
    // A reason already recorded is kept, because the general text below would say less.
    if (!shader->errorText.empty())
        return;
    DebugConsole.Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                        Support_ShownText(shader->name).c_str());
    shader->errorText = kInvalidShaderText;
}

}  // namespace

// Defined here and not in the header, where ShaderProgram is only declared: destroying the
// unique_ptr member needs the complete type.
CShader::CShader() = default;
CShader::~CShader() = default;

CShader* Shader_Add(std::unique_ptr<CShader> shader)
{
    if (shader == nullptr)
        return nullptr;
    // Taken before the push, so the index equals the position the shader is about to get: with two
    // shaders in the table the new one becomes 2.
    shader->index = Shader_Count();
    ShaderTable().push_back(std::move(shader));
    // The pointer survives later additions, since a growing vector moves only the unique_ptrs and
    // not the shaders. It ends with Shader_FreeAll.
    return ShaderTable().back().get();
}

CShader* Shader_Get(int32_t id)
{
    return id >= 0 && id < Shader_Count() ? ShaderTable()[static_cast<size_t>(id)].get() : nullptr;
}

bool Shader_Exists(int32_t id)
{
    return Shader_Get(id) != nullptr;
}

int32_t Shader_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const std::unique_ptr<CShader>& shader : ShaderTable()) {
        if (std::strcmp(shader->name, name) == 0)
            return shader->index;
    }
    return -1;
}

int32_t Shader_Count()
{
    return static_cast<int32_t>(ShaderTable().size());
}

void Shader_FreeAll()
{
    // Goes before the clear, so that no pending or active shader still refers to a record being
    // destroyed.
    Shader_ForgetActive();
    ShaderTable().clear();
}

bool Shader_ReadChunk(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    return Shader_LoadChunk(reader, payload, size);
}

bool Shader_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    // Emptied before anything is checked, so each failing return below leaves no shader of an
    // earlier load behind.
    Shader_FreeAll();
    reader.SetChunk(ChunkId("SHDR"));
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    const uint64_t first = reader.OffsetOf(payload);
    uint32_t count = 0;
    if (!reader.Check(first, size, "shaders") || !reader.List(first, first + size, 4, &count, "shader list"))
        return false;
    // The whole chunk is read before anything is compiled: a damaged entry refuses the file.
    std::vector<std::unique_ptr<CShader>> read;
    std::vector<uint32_t> slots;  // each shader's place in the list, which the debug information follows
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(static_cast<size_t>(first + 4 + 4 * static_cast<uint64_t>(i)));
        // A zero offset takes no id, so ids and list places can drift apart. With the middle one
        // of three entries zero, the third becomes shader 1 while its slot stays 2.
        if (entry == 0)
            continue;
        std::unique_ptr<CShader> shader = ReadEntry(reader, entry);
        if (shader == nullptr)
            return false;
        read.push_back(std::move(shader));
        slots.push_back(i);
    }
    reader.ClearChunk();
    // One translator process takes every shader of the load (a new one after one that failed):
    // the one started ahead when there is one.
    std::unique_ptr<CShaderTranslator> translator = std::move(StartedTranslator());
    // The move left the shared pointer null, so this load now owns the translator and destroys it
    // on return. A load refused earlier never takes it, and Shader_EndTranslator is then what ends
    // it.
    if (translator == nullptr)
        translator = std::make_unique<CShaderTranslator>();
    // A shader that does not compile does not stop the loop or fail the load, so the ids of those
    // after it do not shift.
    for (size_t i = 0; i < read.size(); ++i) {
        CShader* added = Shader_Add(std::move(read[i]));
        // The file names must be in place before Compile, because a shader's errors name them.
        for (int32_t stage = 0; stage < 2; ++stage) {
            const char* file = Runner_DebugShaderFile(slots[i], stage);
            added->textFiles[stage] = file != nullptr ? file : "";
        }
        Compile(added, *translator);
    }
    return true;
}

void Shader_StartTranslator()
{
    if (StartedTranslator() != nullptr || !Graphics_ShaderTranslationAvailable())
        return;
    StartedTranslator() = std::make_unique<CShaderTranslator>();
    StartedTranslator()->Start();
}

void Shader_EndTranslator()
{
    StartedTranslator().reset();
}
