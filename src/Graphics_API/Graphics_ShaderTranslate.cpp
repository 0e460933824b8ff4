// Translation of a shader's two HLSL stages and the locations that join them.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include "Graphics_API/Graphics_ShaderLimits.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A semantic with its index spelled out ("COLOR" is "COLOR0").
std::string Normalised(const std::string& semantic)
{
    if (semantic.empty() || !std::isdigit(static_cast<unsigned char>(semantic.back())))
        return semantic + "0";
    return semantic;
}

// Vertex inputs: the table's locations (FedVertexInputs has refused any other input).
std::vector<int32_t> VertexInputLocations(const std::vector<std::string>& inputs)
{
    std::vector<int32_t> locations;
    for (const std::string& input : inputs)
        locations.push_back(Graphics_VertexInputLocation(input));
    return locations;
}

// Every vertex input has a location a vertex format's element can feed: the table fills the 16
// attributes every device has, so an input past them (PSIZE, FOG, a second NORMAL) would take one
// the driver refuses as the program links, where its message names no stage.
bool FedVertexInputs(const std::vector<std::string>& inputs, std::string& errors)
{
    for (const std::string& input : inputs) {
        if (Graphics_VertexInputLocation(input) < 0) {
            errors = "vertex: no vertex format can feed the input " + Normalised(input) +
                     "; a vertex stage may read POSITION0, NORMAL0, COLOR0, COLOR1, TEXCOORD0 to TEXCOORD7, "
                     "BLENDWEIGHT0, BLENDINDICES0, TANGENT0 and BINORMAL0";
            return false;
        }
    }
    return true;
}

// Values between the stages: each semantic one location, the fragment's inputs first.
std::vector<std::string> Varyings(const std::vector<std::string>& fragmentInputs,
                                  const std::vector<std::string>& vertexOutputs)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>* list : {&fragmentInputs, &vertexOutputs})
        for (const std::string& semantic : *list)
            if (std::find(all.begin(), all.end(), Normalised(semantic)) == all.end())
                all.push_back(Normalised(semantic));
    return all;
}

// The vertex stage's POSITION output is the clip-space position, no value passed on. Only its
// first is: one declared for a fragment input of that semantic comes after the stage's own.
std::vector<int32_t> VaryingLocations(const std::vector<std::string>& semantics, const std::vector<std::string>& varyings,
                                      bool vertexOutputs)
{
    std::vector<int32_t> locations;
    bool position = vertexOutputs;
    for (const std::string& semantic : semantics) {
        if (position && Normalised(semantic) == "POSITION0") {
            locations.push_back(kShaderPositionOutput);
            position = false;
            continue;
        }
        locations.push_back(static_cast<int32_t>(std::find(varyings.begin(), varyings.end(), Normalised(semantic)) -
                                                 varyings.begin()));
    }
    return locations;
}

// Fragment outputs: the render target their index names.
std::vector<int32_t> TargetLocations(const std::vector<std::string>& outputs)
{
    std::vector<int32_t> locations;
    for (const std::string& output : outputs)
        locations.push_back(Graphics_SemanticIndex(output));
    return locations;
}

// The fragment inputs no vertex output feeds: the vertex stage's POSITION is the clip position,
// which feeds none.
std::vector<std::string> UnwrittenInputs(const std::vector<std::string>& fragmentInputs,
                                         const std::vector<std::string>& vertexOutputs)
{
    std::vector<std::string> unwritten;
    for (const std::string& input : fragmentInputs) {
        const bool written =
            std::any_of(vertexOutputs.begin(), vertexOutputs.end(), [&input](const std::string& output) {
                return Normalised(output) == Normalised(input) && Normalised(output) != "POSITION0";
            });
        if (!written)
            unwritten.push_back(input);
    }
    return unwritten;
}

bool Empty(const char* text)
{
    return text == nullptr || *text == '\0';
}

}  // namespace

bool Graphics_PrepareShaderTranslation()
{
    // A pair that goes through every step, the GLSL check included: each front end builds its
    // tables whole at its first text.
    static constexpr const char* kVertex =
        "float4x4 m;\nvoid main(float4 p : POSITION, float2 uv : TEXCOORD0, out float4 o : POSITION, out float2 t : TEXCOORD0)\n"
        "{ o = mul(m, p); t = uv; }\n";
    static constexpr const char* kFragment = "sampler2D s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(s, uv); }\n";
    return Graphics_TranslateShader(kVertex, kFragment).ok;
}

int32_t Graphics_SemanticIndex(const std::string& semantic)
{
    size_t start = semantic.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(semantic[start - 1])))
        --start;
    if (start == semantic.size() || semantic.size() - start > 2)
        return 0;
    return std::stoi(semantic.substr(start));
}

int32_t Graphics_VertexInputLocation(const std::string& semantic)
{
    static constexpr struct {
        const char* semantic;
        int32_t location;
    } kTable[] = {{"POSITION0", 0}, {"NORMAL0", 1},  {"COLOR0", 2},     {"TEXCOORD0", 3},     {"TEXCOORD1", 4},
                  {"TEXCOORD2", 5}, {"TEXCOORD3", 6}, {"TEXCOORD4", 7},  {"TEXCOORD5", 8},     {"TEXCOORD6", 9},
                  {"TEXCOORD7", 10}, {"COLOR1", 11},  {"BLENDWEIGHT0", 12}, {"BLENDINDICES0", 13}, {"TANGENT0", 14},
                  {"BINORMAL0", 15}};
    const std::string name = Normalised(semantic);
    for (const auto& row : kTable)
        if (name == row.semantic)
            return row.location;
    return -1;
}

ShaderTranslation Graphics_TranslateShader(const char* vertex, const char* fragment, void (*onStage)(int32_t stage))
{
    ShaderTranslation result;
    if (Empty(vertex) || Empty(fragment)) {
        result.errorStage = Empty(vertex) ? kShaderVertex : kShaderFragment;
        result.errors = "no source";
        return result;
    }
    std::vector<uint32_t> words[2];
    std::vector<std::string> inputs[2], outputs[2];
    const char* sources[2] = {vertex, fragment};
    for (int32_t stage = kShaderVertex; stage <= kShaderFragment; ++stage) {
        result.errorStage = stage;
        if (onStage != nullptr)
            onStage(stage);
        if (!Graphics_HlslToSpirv(static_cast<ShaderStage>(stage), sources[stage], words[stage], result.errors,
                                  result.warnings) ||
            !Graphics_ShaderWithinLimits(static_cast<ShaderStage>(stage), words[stage], result.errors) ||
            (stage == kShaderFragment && !Graphics_SpirvSetTargetZero(words[stage], result.errors)) ||
            !Graphics_SpirvInterface(words[stage], inputs[stage], outputs[stage], result.errors))
            return result;
    }
    result.errorStage = kShaderVertex;
    if (!FedVertexInputs(inputs[kShaderVertex], result.errors))
        return result;
    const std::vector<std::string> unwritten = UnwrittenInputs(inputs[kShaderFragment], outputs[kShaderVertex]);
    if (!unwritten.empty() &&
        (!Graphics_SpirvDeclareUnwrittenOutputs(words[kShaderVertex], words[kShaderFragment], unwritten, result.errors) ||
         !Graphics_SpirvInterface(words[kShaderVertex], inputs[kShaderVertex], outputs[kShaderVertex], result.errors)))
        return result;
    const std::vector<std::string> varyings = Varyings(inputs[kShaderFragment], outputs[kShaderVertex]);
    if (!Graphics_SpirvToGlsl(kShaderVertex, words[kShaderVertex], VertexInputLocations(inputs[kShaderVertex]),
                              VaryingLocations(outputs[kShaderVertex], varyings, true), result.stages[kShaderVertex],
                              result.errors) ||
        !Graphics_ShaderBlockWithinLimits(kShaderVertex, result.stages[kShaderVertex].blockBytes, result.errors))
        return result;
    result.errorStage = kShaderFragment;
    if (!Graphics_SpirvToGlsl(kShaderFragment, words[kShaderFragment], VaryingLocations(inputs[kShaderFragment], varyings, false),
                              TargetLocations(outputs[kShaderFragment]), result.stages[kShaderFragment], result.errors) ||
        !Graphics_ShaderBlockWithinLimits(kShaderFragment, result.stages[kShaderFragment].blockBytes, result.errors))
        return result;
    if (!Graphics_CheckGlsl(result.stages, result.errorStage, result.errors))
        return result;
    result.ok = true;
    return result;
}
