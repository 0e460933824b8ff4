// SPIR-V to GLSL 4.5 core with SPIRV-Cross: the stage's inputs and outputs take the locations their
// semantics were given, the globals block its stage's binding point, and the reflection gives the
// registers of each global and the texture unit of each sampler.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <spirv_cross_c.h>

namespace {

void CollectError(void* userData, const char* error)
{
    std::string& errors = *static_cast<std::string*>(userData);
    if (!errors.empty())
        errors += "\n";
    errors += error != nullptr ? error : "";
}

// One parse of a stage's SPIR-V, released when it goes.
class CSpirvStage {
public:
    CSpirvStage(const std::vector<uint32_t>& words, std::string& errors)
    {
        if (spvc_context_create(&m_context) != SPVC_SUCCESS) {
            m_context = nullptr;
            errors = "SPIR-V reader unavailable";
            return;
        }
        spvc_context_set_error_callback(m_context, CollectError, &errors);
        spvc_parsed_ir ir = nullptr;
        if (words.empty() || spvc_context_parse_spirv(m_context, words.data(), words.size(), &ir) != SPVC_SUCCESS ||
            spvc_context_create_compiler(m_context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                         &m_compiler) != SPVC_SUCCESS ||
            spvc_compiler_create_shader_resources(m_compiler, &m_resources) != SPVC_SUCCESS) {
            m_compiler = nullptr;
            if (errors.empty())
                errors = "unreadable SPIR-V";
        }
    }
    ~CSpirvStage()
    {
        if (m_context != nullptr)
            spvc_context_destroy(m_context);
    }
    CSpirvStage(const CSpirvStage&) = delete;
    CSpirvStage& operator=(const CSpirvStage&) = delete;

    bool Ok() const { return m_compiler != nullptr; }
    spvc_compiler Compiler() const { return m_compiler; }

    struct Resource {
        spvc_variable_id id;
        spvc_type_id baseType;
        std::string name;
    };
    std::vector<Resource> List(spvc_resource_type kind) const
    {
        const spvc_reflected_resource* list = nullptr;
        size_t count = 0;
        std::vector<Resource> out;
        if (spvc_resources_get_resource_list_for_type(m_resources, kind, &list, &count) != SPVC_SUCCESS)
            return out;
        for (size_t i = 0; i < count; ++i)
            out.push_back({list[i].id, list[i].base_type_id, list[i].name != nullptr ? list[i].name : ""});
        return out;
    }
    // The semantic of an input or output: its HLSL semantic, upper case, else its name.
    std::string Semantic(const Resource& resource) const
    {
        const char* semantic = spvc_compiler_get_decoration_string(m_compiler, resource.id, SpvDecorationHlslSemanticGOOGLE);
        std::string text = semantic != nullptr && *semantic != '\0' ? semantic : resource.name;
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

private:
    spvc_context m_context = nullptr;
    spvc_compiler m_compiler = nullptr;
    spvc_resources m_resources = nullptr;
};

void SetLocations(const CSpirvStage& stage, spvc_resource_type kind, const std::vector<int32_t>& locations)
{
    const std::vector<CSpirvStage::Resource> list = stage.List(kind);
    for (size_t i = 0; i < list.size() && i < locations.size(); ++i) {
        if (locations[i] == kShaderPositionOutput) {
            spvc_compiler_unset_decoration(stage.Compiler(), list[i].id, SpvDecorationLocation);
            spvc_compiler_set_decoration(stage.Compiler(), list[i].id, SpvDecorationBuiltIn, SpvBuiltInPosition);
        } else if (locations[i] >= 0) {
            spvc_compiler_set_decoration(stage.Compiler(), list[i].id, SpvDecorationLocation,
                                         static_cast<unsigned>(locations[i]));
        }
    }
}

// The globals block: its binding point and the registers of each member.
void ReflectBlock(const CSpirvStage& stage, ShaderStage which, ShaderStageGlsl& out)
{
    const spvc_compiler compiler = stage.Compiler();
    for (const CSpirvStage::Resource& block : stage.List(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER)) {
        // Blocks of one name must match in both stages: each stage's gets a name of its own.
        spvc_compiler_set_name(compiler, block.baseType, which == kShaderVertex ? "VertexGlobals" : "FragmentGlobals");
        spvc_compiler_unset_decoration(compiler, block.id, SpvDecorationDescriptorSet);
        spvc_compiler_set_decoration(compiler, block.id, SpvDecorationBinding,
                                     static_cast<unsigned>(kShaderBlockBinding[which]));
        const spvc_type type = spvc_compiler_get_type_handle(compiler, block.baseType);
        size_t blockSize = 0;
        spvc_compiler_get_declared_struct_size(compiler, type, &blockSize);
        out.registerCount = static_cast<int32_t>((blockSize + 15) / 16);
        const unsigned members = spvc_type_get_num_member_types(type);
        for (unsigned i = 0; i < members; ++i) {
            unsigned offset = 0;
            size_t size = 0;
            spvc_compiler_type_struct_member_offset(compiler, type, i, &offset);
            spvc_compiler_get_declared_struct_member_size(compiler, type, i, &size);
            const char* name = spvc_compiler_get_member_name(compiler, block.baseType, i);
            out.uniforms.push_back({name != nullptr ? name : "", static_cast<int32_t>(offset / 16),
                                    static_cast<int32_t>((offset % 16 + size + 15) / 16), static_cast<int32_t>(offset),
                                    static_cast<int32_t>(size)});
        }
        break;  // the globals are the one block of a stage
    }
}

// Samplers keep the unit their register names ("register(s2)"); the others take the lowest free
// units in declaration order.
void ReflectSamplers(const CSpirvStage& stage, ShaderStageGlsl& out)
{
    const spvc_compiler compiler = stage.Compiler();
    const std::vector<CSpirvStage::Resource> samplers = stage.List(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
    std::vector<bool> used;
    auto take = [&used](unsigned unit) {
        if (used.size() <= unit)
            used.resize(unit + 1, false);
        used[unit] = true;
    };
    for (const CSpirvStage::Resource& sampler : samplers)
        if (spvc_compiler_has_decoration(compiler, sampler.id, SpvDecorationBinding))
            take(spvc_compiler_get_decoration(compiler, sampler.id, SpvDecorationBinding));
    for (const CSpirvStage::Resource& sampler : samplers) {
        spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationDescriptorSet);
        spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationLocation);
        unsigned unit = 0;
        if (spvc_compiler_has_decoration(compiler, sampler.id, SpvDecorationBinding)) {
            unit = spvc_compiler_get_decoration(compiler, sampler.id, SpvDecorationBinding);
        } else {
            while (unit < used.size() && used[unit])
                ++unit;
            take(unit);
            spvc_compiler_set_decoration(compiler, sampler.id, SpvDecorationBinding, unit);
        }
        out.samplers.push_back({sampler.name, static_cast<int32_t>(unit)});
    }
}

}  // namespace

bool Graphics_SpirvInterface(const std::vector<uint32_t>& words, std::vector<std::string>& inputs,
                             std::vector<std::string>& outputs, std::string& errors)
{
    CSpirvStage stage(words, errors);
    if (!stage.Ok())
        return false;
    inputs.clear();
    outputs.clear();
    for (const CSpirvStage::Resource& input : stage.List(SPVC_RESOURCE_TYPE_STAGE_INPUT))
        inputs.push_back(stage.Semantic(input));
    for (const CSpirvStage::Resource& output : stage.List(SPVC_RESOURCE_TYPE_STAGE_OUTPUT))
        outputs.push_back(stage.Semantic(output));
    return true;
}

bool Graphics_SpirvToGlsl(ShaderStage which, const std::vector<uint32_t>& words, const std::vector<int32_t>& inputLocations,
                          const std::vector<int32_t>& outputLocations, ShaderStageGlsl& out, std::string& errors)
{
    CSpirvStage stage(words, errors);
    if (!stage.Ok())
        return false;
    SetLocations(stage, SPVC_RESOURCE_TYPE_STAGE_INPUT, inputLocations);
    SetLocations(stage, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, outputLocations);
    ReflectBlock(stage, which, out);
    ReflectSamplers(stage, out);
    spvc_compiler_options options = nullptr;
    if (spvc_compiler_create_compiler_options(stage.Compiler(), &options) != SPVC_SUCCESS)
        return false;
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_FALSE);
    spvc_compiler_install_compiler_options(stage.Compiler(), options);
    const char* glsl = nullptr;
    if (spvc_compiler_compile(stage.Compiler(), &glsl) != SPVC_SUCCESS || glsl == nullptr) {
        if (errors.empty())
            errors = "GLSL could not be written";
        return false;
    }
    out.glsl = glsl;
    return true;
}
