// "SHDR": shaders, each with its HLSL vertex and fragment texts (the third pair of source texts),
// its attribute names and, optionally, up to four precompiled programs.
#include <json-c/json.h>

#include "Code/Code_Stop.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "packgame/Pack_Stop.h"
#include "packgame/Pack_Writers.h"


namespace packgame {

namespace {

constexpr uint32_t kPrecompiledBit = 0x80000000u;
constexpr size_t kProgramCount = 4;

// The program files of "programs": up to four names or nulls.
bool ReadPrograms(CPackContext& ctx, CPackObject& shader, std::vector<uint8_t> (&programs)[kProgramCount],
                  bool& any)
{
    json_object* list = nullptr;
    if (!shader.Array("programs", list))
        return false;
    const size_t count = list != nullptr ? json_object_array_length(list) : 0;
    if (count > kProgramCount)
        return ctx.Fail(shader.Key("programs"), "at most four programs");
    for (size_t i = 0; i < count; ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        const std::string key = Pack_ElementKey(shader.Key("programs"), i);
        if (item == nullptr)
            continue;
        if (!json_object_is_type(item, json_type_string))
            return ctx.Fail(key, "expected a file name or null");
        if (!ctx.ReadFile(key, json_object_get_string(item), programs[i]))
            return false;
        any = true;
    }
    return true;
}

// A shader that does not translate packs all the same (a game may fall back on
// shader_is_compiled), with a warning of its stage's key and the translator's message as the runner
// writes it (its text's file, line and column).
void WarnOfTranslation(CPackContext& ctx, CPackObject& shader, const std::string& name,
                       const ShaderTranslation& translation)
{
    const char* stage = translation.errorStage == kShaderFragment ? "fragment" : "vertex";
    ctx.Warn(shader.Key(stage),
             "shader " + Pack_Quoted(name) + " does not compile here: " + ShaderMessage_Text(translation.message));
}

bool WriteShader(CPackContext& ctx, CPackChunk& chunk, CPackObject& shader, CShaderTranslator& translator)
{
    std::string name, vertexFile, fragmentFile;
    int64_t type = 0;
    json_object* attributes = nullptr;
    if (!shader.CheckKeys({"name", "vertex", "fragment", "attributes", "programs", "type"}) ||
        !shader.String("name", name, true) || !shader.String("vertex", vertexFile) ||
        !shader.String("fragment", fragmentFile) || !shader.Array("attributes", attributes) ||
        !shader.Int("type", type, 0, 2147483647))
        return false;
    if (vertexFile.empty() != fragmentFile.empty())
        return ctx.Fail(shader.Key(vertexFile.empty() ? "vertex" : "fragment"),
                        "a vertex and a fragment text go together");
    std::string texts[2];
    if (!vertexFile.empty() && (!ctx.ReadTextFile(shader.Key("vertex"), vertexFile, texts[0]) ||
                                !ctx.ReadTextFile(shader.Key("fragment"), fragmentFile, texts[1])))
        return false;
    // Translated as the runner translates it, in a translator process of the packer's own.
    if (!vertexFile.empty() && Graphics_ShaderTranslationAvailable()) {
        const ShaderTranslation translation =
            translator.Translate(texts[0].c_str(), texts[1].c_str(), {{vertexFile, fragmentFile}});
        if (!translation.ok)
            WarnOfTranslation(ctx, shader, name, translation);
    }
    ctx.shaderFiles.push_back({vertexFile, fragmentFile});
    std::vector<uint8_t> programs[kProgramCount];
    bool anyProgram = false;
    if (!ReadPrograms(ctx, shader, programs, anyProgram))
        return false;
    if (vertexFile.empty() && !anyProgram)
        return ctx.Fail(shader.Key("vertex"), "a shader needs a vertex and fragment text or programs");

    chunk.String(name);
    chunk.U32(static_cast<uint32_t>(type) | (anyProgram ? kPrecompiledBit : 0));
    for (int pair = 0; pair < 4; ++pair) {
        for (const std::string& text : texts) {
            if (pair == 2 && !vertexFile.empty())
                chunk.String(text);
            else
                chunk.U32(0);
        }
    }
    const size_t count = attributes != nullptr ? json_object_array_length(attributes) : 0;
    chunk.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        json_object* attribute = json_object_array_get_idx(attributes, i);
        if (!json_object_is_type(attribute, json_type_string))
            return ctx.Fail(Pack_ElementKey(shader.Key("attributes"), i), "expected a name");
        chunk.String(json_object_get_string(attribute));
    }
    if (!anyProgram)
        return true;
    chunk.U32(1);  // version
    uint32_t slots[kProgramCount];
    for (size_t i = 0; i < kProgramCount; ++i) {
        slots[i] = chunk.Reserve32();
        chunk.U32(static_cast<uint32_t>(programs[i].size()));
    }
    for (size_t i = 0; i < kProgramCount; ++i) {
        if (programs[i].empty())
            continue;
        chunk.SetOffset(slots[i], chunk.Here());
        chunk.Bytes(programs[i].data(), programs[i].size());
        chunk.Align(4);
    }
    return true;
}

}  // namespace

bool Pack_WriteShaders(CPackContext& ctx, json_object* shaders)
{
    CPackChunk& chunk = ctx.Chunk("SHDR");
    const size_t count = shaders != nullptr ? json_object_array_length(shaders) : 0;
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    CShaderTranslator translator;
    for (size_t i = 0; i < count; ++i) {
        CPackObject shader(ctx, json_object_array_get_idx(shaders, i), Pack_ElementKey("shaders", i));
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!shader.Valid() || !WriteShader(ctx, chunk, shader, translator))
            return false;
        // A request to end ends the translation under way: the packing ends with it.
        if (Code_StopRequested())
            return ctx.FailText(kPackStoppedText);
    }
    return true;
}

}  // namespace packgame
