// The device half of the games' shaders, in the register model the shader builtins speak: a
// shader's uniform table (vertex globals first, then fragment ones), programs bound and unbound,
// uniform values written into registers, and the engine's built-in uniforms (matrices, lights,
// ambient colour, lighting switch) pushed whenever the active shader changes.
#pragma once

#include "Graphics/Graphics_Shader.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"

struct GLShaderProgram;
class CShaderTranslator;

// One global of either stage, addressed by its index in the table.
struct ShaderUniformEntry {
    std::string name;
    uint8_t vertexSide = 0;  // 1 vertex, 0 fragment
    int32_t firstRegister = 0;
    int32_t registerCount = 0;
    int32_t byteOffset = 0;
    int32_t byteSize = 0;
};

struct ShaderProgram {
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLShaderProgram* device = nullptr;
    std::vector<ShaderUniformEntry> uniforms;
    std::vector<ShaderSamplerInfo> samplers;
};

namespace Graphics {
// Translates (in the translator process `translator`, which the shaders of a load share) and links
// the shader's HLSL pair; false (an error text and stage kept unless the pair is missing) when it
// cannot be used.
bool CompileShader(CShader* shader, CShaderTranslator& translator);
// Entry index, or -1; the name is looked for with "_" before it first.
int32_t GetUniformIndex(const CShader* shader, const char* name);
// Texture unit of a sampler, or -1.
int32_t GetSamplerIndex(const CShader* shader, const char* name);
// Binds the shader's program (nullptr: the fixed-function one); a shader with an error text raises
// it as a fatal error naming the shader and its stage, and binds nothing.
void SetShader(CShader* shader);
// Writes the current shader's registers; false without a current shader or for an index outside
// the table. n values (1..4) make one register, the rest 0.
bool SetUniformB(int32_t index, int32_t n, double x, double y, double z, double w);
bool SetUniformI(int32_t index, int32_t n, double x, double y, double z, double w);
bool SetUniformF(int32_t index, int32_t n, double x, double y, double z, double w);
// `registers` groups of four values, never more than the entry's register count.
bool SetUniformIArray(int32_t index, int32_t registers, const int32_t* values);
bool SetUniformFArray(int32_t index, int32_t registers, const float* values);
// `count` matrices of 16 floats as the engine stores them, capped at the entry's registers / 4.
bool SetUniformMatrix(int32_t index, int32_t count, const float* matrices);
}  // namespace Graphics

// The shader scripts asked for; applied by Shader_SetBuiltinUniforms.
void Shader_SetPending(CShader* shader);
CShader* Shader_Pending();
CShader* Shader_Current();
// Whether the pending shader differs from the current one.
bool Shader_IsDirty();
// Flushes the batch and makes the pending shader current, pushing the built-in uniforms.
void Shader_SetBuiltinUniforms();
// The matrix store changed: the current shader's matrix uniform is written again.
void Shader_MatricesChanged();
// A light changed: the current shader's light uniforms are written again (after the batch so far).
void Shader_LightsChanged();
// Forgets the pending and current shaders without drawing (the table is emptied).
void Shader_ForgetActive();
// The shader whose error is being reported, and whether the fragment stage failed.
const char* Shader_ErrorShaderName();
bool Shader_ErrorIsFragment();
