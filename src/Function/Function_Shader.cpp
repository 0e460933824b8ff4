// The shader builtins (see Function_Shader.h). Every misuse is a run-time error that does not end
// the game; the builtin then answers its default and changes nothing.
#include "Function/Function_Shader.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Shader.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_ShaderDevice.h"

#include <vector>

namespace {

// Implements the builtins that select a shader, write its uniforms and bind textures, and offers
// them to the engine through one driver table. A builtin stores its default answer first and then
// checks count and kinds, so an early return still leaves a result. Selecting a shader has two
// steps: it is recorded as pending, and Shader_SetBuiltinUniforms is called while Shader_IsDirty
// holds. The uniform writers run ApplyPending before they write, so that values go to the shader
// chosen last.
void ShaderFail(const char* text)
{
    Error_ShowAction(text, false);
}

bool IsNumber(const ScriptValue& value)
{
    return Function_IsNumber(&value);
}

// The shader an id argument names; nullptr after reporting a bad kind or handle.
CShader* ShaderArgument(const ScriptValue& value)
{
    // The kind is tested before the conversion, so a string or an array is reported as a wrong
    // type and not as a bad handle.
    if (!IsNumber(value)) {
        ShaderFail("Illegal argument type");
        return nullptr;
    }
    CShader* shader = Shader_Get(Function_RoundInt32(Function_Real(&value, 0)));
    if (shader == nullptr)
        ShaderFail("Illegal shader handle");
    return shader;
}

// A pending shader is applied before uniforms are written, after the batch drawn so far.
void ApplyPending()
{
    // The flush comes first: geometry still waiting in the batch was drawn by the script under the
    // earlier shader and uniforms and would otherwise be sent with the new ones.
    Graphics::Flush();
    if (Shader_IsDirty())
        Shader_SetBuiltinUniforms();
}

// The first row of an array argument read as reals, in whole groups of `group`; false after
// "Illegal array count" when there is not one group.
bool GroupsOf(const ScriptValue& value, int32_t group, std::vector<double>& out)
{
    const ScriptArray* array = value.array;
    // A missing array, one without rows and one with an empty first row all count as length 0 and
    // end in the report below.
    const int32_t length = array != nullptr && array->rowCount > 0 && array->rows != nullptr ? array->rows[0].length : 0;
    if (length < group) {
        ShaderFail("Illegal array count");
        return false;
    }
    out.clear();
    // Integer division drops an incomplete last group: 10 elements in groups of 4 give 10 / 4 * 4
    // = 8, so the last two are ignored. An element that is not a number becomes 0.0 and keeps its
    // place, so the ones after it do not shift.
    for (int32_t i = 0; i < length / group * group; ++i) {
        const ScriptValue& element = array->rows[0].values[i];
        out.push_back(IsNumber(element) ? Function_Real(&element, 0) : 0.0);
    }
    return true;
}

// shader_get_uniform and shader_get_sampler_index: (shader, name) checked, then the lookup.
template <typename Lookup>
void NameLookup(ScriptValue* result, int32_t argc, ScriptValue* args, const char* countText, Lookup lookup)
{
    // The answer is -1 until a lookup has succeeded, which is what the script sees after any of
    // the refusals below.
    Function_SetReal(result, -1);
    if (argc != 2) {
        ShaderFail(countText);
        return;
    }
    if (!IsNumber(args[0]) || args[1].Kind() != VALUE_STRING) {
        ShaderFail("Illegal argument type");
        return;
    }
    const CShader* shader = ShaderArgument(args[0]);
    // A null shader has already been reported by ShaderArgument, so nothing more is said here.
    if (shader != nullptr)
        Function_SetReal(result, lookup(shader, Function_TextOf(&args[1])));
}

// shader_set_uniform_i and _f: a uniform and one to four numbers.
template <typename Set>
void SetValues(ScriptValue* result, int32_t argc, ScriptValue* args, const char* countText, Set set)
{
    Function_SetReal(result, -1);
    // The count includes the uniform itself, so 2 to 5 arguments mean one to four values.
    if (argc < 2 || argc > 5) {
        ShaderFail(countText);
        return;
    }
    double values[4] = {};
    // All arguments are checked before ApplyPending, so a wrong kind in the last place leaves the
    // device and the pending shader alone. For the values 0.5 and 1, argc is 3 and the setter gets
    // a count of 2 with 0.5, 1, 0, 0.
    for (int32_t i = 0; i < argc; ++i) {
        if (!IsNumber(args[i])) {
            ShaderFail("Illegal argument type");
            return;
        }
        if (i > 0)
            values[i - 1] = Function_Real(args, i);
    }
    ApplyPending();
    set(Function_RoundInt32(Function_Real(args, 0)), argc - 1, values[0], values[1], values[2], values[3]);
}

// The checks of the array forms: a uniform and an array, the pending shader applied, the groups read.
bool ArrayArguments(int32_t argc, const ScriptValue* args, const char* countText, int32_t group,
                    std::vector<double>& values)
{
    if (argc != 2) {
        ShaderFail(countText);
        return false;
    }
    if (!IsNumber(args[0]) || args[1].Kind() != VALUE_ARRAY) {
        ShaderFail("Illegal argument type");
        return false;
    }
    // This runs before the array length is known, so an array that is too short still flushes the
    // batch and applies the pending shader, although no uniform is written.
    ApplyPending();
    return GroupsOf(args[1], group, values);
}

// The active shader's matrix uniform, or -1.
int32_t MatrixUniform()
{
    const CShader* shader = Shader_Current();
    // The stored uniform index is read only from a compiled shader; without one the answer is -1
    // and the callers skip the upload.
    return shader != nullptr && shader->Compiled() ? shader->builtins[kShaderMatrices] : -1;
}

// The device texture a texture argument names: true with it (nullptr for -1 or an invalid slot)
// for -1, a slot id or a page-entry handle; false for anything else.
bool ShaderTextureArgument(int64_t value, D3DTexture** texture)
{
    TextureRef ref;
    *texture = nullptr;
    // False means the value is no texture at all, which callers report. A value that resolves but
    // has no usable slot returns true with a null texture, so callers must handle both outcomes.
    if (!GR_Texture_Resolve(value, &ref))
        return false;
    // A page entry does not hold the texture itself but the id of the slot it lies in, so it takes
    // one more step than a plain slot id.
    const int32_t slotId = ref.entry != nullptr ? GR_Texture_ReadEntry(ref.entry).texture : ref.slot;
    const TextureSlot* slot = slotId >= 0 ? GR_Texture_GetSlot(slotId) : nullptr;
    if (slot != nullptr && slot->valid)
        *texture = slot->device;
    return true;
}

bool IsTextureKind(const ScriptValue& value)
{
    const uint32_t kind = value.Kind();
    return kind == VALUE_REAL || kind == VALUE_INT64 || kind == VALUE_INT32 || kind == VALUE_PTR;
}

// texture_get_texel_width and _height: 1 / the allocated side of the texture's device texture.
void TexelSize(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name, bool width)
{
    // The answer stays 1 for the refusals and also for a texture that resolves to nullptr, such as
    // -1, where no side is known to divide by.
    Function_SetReal(result, 1);
    if (argc != 1) {
        ShaderFail((std::string(name) + ": Illegal argument count").c_str());
        return;
    }
    if (!IsTextureKind(args[0])) {
        ShaderFail("Illegal argument type");
        return;
    }
    D3DTexture* texture = nullptr;
    if (!ShaderTextureArgument(Arg_GetPointerInt(&args[0], 1), &texture)) {
        ShaderFail((std::string(name) + ": illegal texture provided, This looks like a sprite or background ID.").c_str());
        return;
    }
    // A texture 256 wide gives 1 / 256 = 0.00390625. The side of the device texture is used, not
    // that of an image placed on it.
    if (texture != nullptr)
        Function_SetReal(result, 1.0 / (width ? texture->Width() : texture->Height()));
}

// Registers the script names with their argument counts. The two that take a varying number of
// values pass -1 and leave the range check to SetValues; for the others the number equals the one
// the builtin checks itself, so change both together.
void RegisterShaderFunctions()
{
    Code_Function_Add("shader_set", F_ShaderSet, 1);
    Code_Function_Add("shader_reset", F_ShaderReset, 0);
    Code_Function_Add("shader_get_uniform", F_ShaderGetUniform, 2);
    Code_Function_Add("shader_get_sampler_index", F_ShaderGetSamplerIndex, 2);
    Code_Function_Add("shader_set_uniform_i", F_ShaderSetUniformI, -1);
    Code_Function_Add("shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2);
    Code_Function_Add("shader_set_uniform_f", F_ShaderSetUniformF, -1);
    Code_Function_Add("shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2);
    Code_Function_Add("shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1);
    Code_Function_Add("shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2);
    Code_Function_Add("shader_is_compiled", F_ShaderIsCompiled, 1);
    Code_Function_Add("shaders_are_supported", F_ShadersAreSupported, 0);
    Code_Function_Add("texture_set_stage", F_TextureSetStage, 2);
    Code_Function_Add("texture_get_texel_width", F_TextureGetTexelWidth, 1);
    Code_Function_Add("texture_get_texel_height", F_TextureGetTexelHeight, 1);
}

// The entry points the rest of the engine uses for shaders, gathered in one constant table so that
// callers need only Shader_Driver. The order of the entries must match the members of
// ShaderDriver.
constexpr ShaderDriver kShaders = {Shader_ReadChunk, RegisterShaderFunctions, Shader_ErrorShaderName,
                                   Shader_ErrorIsFragment};

}  // namespace

// The table has static storage, so the pointer remains valid for the whole run and is not to be
// freed.
const ShaderDriver* Shader_Driver()
{
    return &kShaders;
}

void F_ShaderSet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (argc != 1) {
        ShaderFail("shader_set: Illegal argument count");
        return;
    }
    if (!IsNumber(args[0])) {
        ShaderFail("Illegal argument type");
        return;
    }
    // -1 stands for no shader and is handled before the handle lookup, which would report it if it
    // names none. This needs its own number test above, as ShaderArgument has not run yet.
    if (Function_RoundInt32(Function_Real(args, 0)) == -1) {
        Shader_SetPending(nullptr);
    } else {
        CShader* shader = ShaderArgument(args[0]);
        // Leaves the earlier choice in place: a bad handle neither selects a shader nor clears the
        // pending one.
        if (shader == nullptr)
            return;
        Shader_SetPending(shader);
    }
    if (Shader_IsDirty())
        Shader_SetBuiltinUniforms();
}

void F_ShaderReset(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    Function_SetReal(result, -1);
    if (argc != 0) {
        ShaderFail("shader_set: Illegal argument count");
        return;
    }
    // The batch drawn so far belongs to the shader being dropped, so it is sent before the choice
    // is cleared.
    Graphics::Flush();
    Shader_SetPending(nullptr);
    if (Shader_IsDirty())
        Shader_SetBuiltinUniforms();
}

void F_ShaderGetUniform(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    NameLookup(result, argc, args, "shader_get_uniform: Illegal argument count", Graphics::GetUniformIndex);
}

void F_ShaderGetSamplerIndex(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    NameLookup(result, argc, args, "shader_get_sampler_index: Illegal argument count", Graphics::GetSamplerIndex);
}

void F_ShaderSetUniformI(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetValues(result, argc, args, "shader_set_uniform_i: Illegal argument count", Graphics::SetUniformI);
}

void F_ShaderSetUniformIArray(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    std::vector<double> values;
    if (!ArrayArguments(argc, args, "shader_set_uniform_i_array: Illegal argument count", 4, values))
        return;
    std::vector<int32_t> ints;
    for (double v : values)
        ints.push_back(Function_TruncInt32(v));
    // The third parameter is a count of groups of four, not of numbers. GroupsOf delivers whole
    // groups, so the division is exact: 10 script elements arrive as 8 and give 2.
    Graphics::SetUniformIArray(Function_RoundInt32(Function_Real(args, 0)), static_cast<int32_t>(ints.size() / 4),
                               ints.data());
}

void F_ShaderSetUniformF(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetValues(result, argc, args, "shader_set_uniform_f: Illegal argument count", Graphics::SetUniformF);
}

void F_ShaderSetUniformFArray(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    std::vector<double> values;
    if (!ArrayArguments(argc, args, "shader_set_uniform_f_array: Illegal argument count", 4, values))
        return;
    // The range constructor narrows each double to float, giving the packed layout whose pointer
    // is passed below.
    const std::vector<float> floats(values.begin(), values.end());
    Graphics::SetUniformFArray(Function_RoundInt32(Function_Real(args, 0)), static_cast<int32_t>(floats.size() / 4),
                               floats.data());
}

void F_ShaderSetUniformMatrix(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (argc != 1) {
        ShaderFail("shader_set_uniform_matrix: Illegal argument count");
        return;
    }
    if (!IsNumber(args[0])) {
        ShaderFail("Illegal argument type");
        return;
    }
    ApplyPending();
    // Asked after ApplyPending, so that a shader just taken up is the one whose matrix uniform is
    // looked at. With no compiled shader or no such uniform nothing is uploaded and no error is
    // shown.
    if (MatrixUniform() >= 0)
        Graphics::SetUniformMatrix(MatrixUniform(), 1, Graphics::GetStoredMatrix(2));
}

void F_ShaderSetUniformMatrixArray(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc,
                                   ScriptValue* args)
{
    Function_SetReal(result, -1);
    std::vector<double> values;
    if (!ArrayArguments(argc, args, "shader_set_uniform_matrix: Illegal argument count", 16, values))
        return;
    // GroupsOf kept whole matrices of 16 numbers: 20 elements leave 16 and a count of 1, while
    // fewer than 16 were refused above.
    const std::vector<float> floats(values.begin(), values.end());
    if (MatrixUniform() >= 0)
        Graphics::SetUniformMatrix(MatrixUniform(), static_cast<int32_t>(floats.size() / 16), floats.data());
}

void F_ShaderIsCompiled(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, 0);
    if (argc != 1) {
        ShaderFail("shader_set: Illegal argument count");
        return;
    }
    const CShader* shader = ShaderArgument(args[0]);
    // A bad kind or handle has been reported by then, and the answer stays 0 as for a shader that
    // did not compile.
    if (shader != nullptr)
        Function_SetFlag(result, shader->Compiled());
}

void F_ShadersAreSupported(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    Function_SetReal(result, 0);
    if (argc != 0) {
        ShaderFail("shaders_are_supported: Illegal argument count");
        return;
    }
    Function_SetFlag(result, Graphics::ShadersSupported());
}

void F_TextureSetStage(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (argc != 2) {
        ShaderFail("texture_set_stage: Illegal argument count");
        return;
    }
    if (!IsNumber(args[0]) || !IsTextureKind(args[1])) {
        ShaderFail("Illegal argument type");
        return;
    }
    const int32_t stage = Function_RoundInt32(Function_Real(args, 0));
    // A stage out of range is ignored without a report, before the batch is flushed or the texture
    // is looked at.
    if (stage < 0 || stage > 8)
        return;
    // Waiting geometry was drawn with the texture bound until now, so it has to be sent before the
    // stage changes.
    Graphics::Flush();
    D3DTexture* texture = nullptr;
    if (!ShaderTextureArgument(Arg_GetPointerInt(&args[1], 2), &texture)) {
        ShaderFail("texture_set_stage: illegal texture provided, This looks like a sprite or background ID.");
        return;
    }
    // For -1 or an invalid slot the texture is nullptr and is passed on like that, so the stage
    // does not keep its earlier texture by an early return here.
    Graphics::SetTexture(stage, texture);
}

void F_TextureGetTexelWidth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    TexelSize(result, argc, args, "texture_get_texel_width", true);
}

void F_TextureGetTexelHeight(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    TexelSize(result, argc, args, "texture_get_texel_height", false);
}
