// SPIR-V to GLSL 4.4 core with SPIRV-Cross: the stage's inputs and outputs take the locations their
// semantics were given, the globals block its stage's binding point, and the reflection gives the
// registers of each global and the texture unit of each sampler.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <spirv_cross_c.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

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

// Byte counts of the globals in 64 bits, saturating at kShaderBytesUnbounded: SPIR-V's offsets
// and strides are 32-bit and SPIRV-Cross multiplies a stride by a length in 32 bits, so past 4 GiB
// their figures wrap. An array takes its stride (at least what its elements need) times its
// length, a struct reaches to the end of its furthest member; below 4 GiB this is what SPIRV-Cross
// reports. Each struct is measured once (a struct of two of the one before, nested 40 deep, would
// be measured 2^40 times).
class CBlockMeasure {
public:
    explicit CBlockMeasure(spvc_compiler compiler) : m_compiler(compiler) {}

    uint64_t Struct(spvc_type_id id)
    {
        const auto known = m_structs.find(id);
        if (known != m_structs.end())
            return known->second;
        const spvc_type type = spvc_compiler_get_type_handle(m_compiler, id);
        uint64_t end = 0;
        const unsigned members = spvc_type_get_num_member_types(type);
        for (unsigned i = 0; i < members; ++i)
            end = std::max(end, Sum(Offset(type, i), Member(type, i)));
        m_structs.emplace(id, end);
        return end;
    }

    uint64_t Member(spvc_type parent, unsigned index)
    {
        const spvc_type type = spvc_compiler_get_type_handle(m_compiler, spvc_type_get_member_type(parent, index));
        const unsigned dimensions = spvc_type_get_num_array_dimensions(type);
        uint64_t element = Element(spvc_type_get_base_type_id(type));
        if (dimensions == 0) {
            size_t declared = 0;
            if (spvc_type_get_basetype(type) != SPVC_BASETYPE_STRUCT)
                spvc_compiler_get_declared_struct_member_size(m_compiler, parent, index, &declared);
            return std::max<uint64_t>(declared, element);
        }
        // The outermost dimension is the last; its stride spans the inner ones.
        for (unsigned d = 0; d + 1 < dimensions; ++d)
            element = Product(element, Length(type, d));
        unsigned stride = 0;
        spvc_compiler_type_struct_member_array_stride(m_compiler, parent, index, &stride);
        return Product(std::max<uint64_t>(stride, element), Length(type, dimensions - 1));
    }

    uint64_t Offset(spvc_type parent, unsigned index) const
    {
        unsigned offset = 0;
        spvc_compiler_type_struct_member_offset(m_compiler, parent, index, &offset);
        return offset;
    }

    static uint64_t Sum(uint64_t a, uint64_t b) { return std::min(a, kLimit - std::min(b, kLimit)) + b; }
    static uint64_t Product(uint64_t a, uint64_t b) { return b != 0 && a > kLimit / b ? kLimit : a * b; }

private:
    static constexpr uint64_t kLimit = kShaderBytesUnbounded;

    // One element of a member's innermost type: a struct's extent, else its components' bytes.
    uint64_t Element(spvc_type_id id)
    {
        const spvc_type type = spvc_compiler_get_type_handle(m_compiler, id);
        if (spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT)
            return Struct(id);
        return uint64_t{spvc_type_get_vector_size(type)} * spvc_type_get_columns(type) *
               std::max(spvc_type_get_bit_width(type) / 8, 1u);
    }

    uint64_t Length(spvc_type type, unsigned dimension) const
    {
        const SpvId length = spvc_type_get_array_dimension(type, dimension);
        if (spvc_type_array_dimension_is_literal(type, dimension))
            return length;
        const spvc_constant constant = spvc_compiler_get_constant_handle(m_compiler, length);
        return constant != nullptr ? spvc_constant_get_scalar_u32(constant, 0, 0) : 0;
    }

    spvc_compiler m_compiler;
    std::unordered_map<spvc_type_id, uint64_t> m_structs;
};

int32_t ClampedInt(uint64_t value)
{
    return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX));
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
        CBlockMeasure measure(compiler);
        out.blockBytes = static_cast<int64_t>(measure.Struct(block.baseType));
        // A block past the int32 figures below is refused by the device before they are used.
        const unsigned members = spvc_type_get_num_member_types(type);
        for (unsigned i = 0; i < members; ++i) {
            const uint64_t offset = measure.Offset(type, i);
            const uint64_t size = measure.Member(type, i);
            const char* name = spvc_compiler_get_member_name(compiler, block.baseType, i);
            out.uniforms.push_back({name != nullptr ? name : "", ClampedInt(offset / 16),
                                    ClampedInt(CBlockMeasure::Sum(offset % 16 + 15, size) / 16), ClampedInt(offset),
                                    ClampedInt(size)});
        }
        break;  // the globals are the one block of a stage
    }
}

// Samplers keep the register the SPIR-V step gave them (their own "register(s2)", else a free one
// in declaration order; see Graphics_HlslToSpirv), the register the limits check counted.
void ReflectSamplers(const CSpirvStage& stage, ShaderStageGlsl& out)
{
    const spvc_compiler compiler = stage.Compiler();
    for (const CSpirvStage::Resource& sampler : stage.List(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE)) {
        spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationDescriptorSet);
        spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationLocation);
        const unsigned unit = spvc_compiler_get_decoration(compiler, sampler.id, SpvDecorationBinding);
        spvc_compiler_set_decoration(compiler, sampler.id, SpvDecorationBinding, unit);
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
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, kShaderGlslVersion);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_FALSE);
    // A value the code leaves undefined is 0: a driver may drop an output written with an
    // undefined value, and some then crash drawing with the stage (see Graphics_TranslateShader).
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FORCE_ZERO_INITIALIZED_VARIABLES, SPVC_TRUE);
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
