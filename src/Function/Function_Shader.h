// The shader builtins: choosing the active shader, finding uniforms and samplers, writing uniform
// values, arrays and matrices, binding textures to sampler stages and their texel sizes.
#pragma once

#include "Function/Function_Args.h"
#include "Services/Shader.h"

// The shader component's table: the chunk reader, this family and the reported shader's name.
const ShaderDriver* Shader_Driver();

FUNCTION_BUILTIN(F_ShaderSet);
FUNCTION_BUILTIN(F_ShaderReset);
FUNCTION_BUILTIN(F_ShaderGetUniform);
FUNCTION_BUILTIN(F_ShaderGetSamplerIndex);
FUNCTION_BUILTIN(F_ShaderSetUniformI);
FUNCTION_BUILTIN(F_ShaderSetUniformIArray);
FUNCTION_BUILTIN(F_ShaderSetUniformF);
FUNCTION_BUILTIN(F_ShaderSetUniformFArray);
FUNCTION_BUILTIN(F_ShaderSetUniformMatrix);
FUNCTION_BUILTIN(F_ShaderSetUniformMatrixArray);
FUNCTION_BUILTIN(F_ShaderIsCompiled);
FUNCTION_BUILTIN(F_ShadersAreSupported);
FUNCTION_BUILTIN(F_TextureSetStage);
FUNCTION_BUILTIN(F_TextureGetTexelWidth);
FUNCTION_BUILTIN(F_TextureGetTexelHeight);
