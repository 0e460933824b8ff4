// The resources of the device's shader profile, Direct3D 9's shader model 3, and the check of a
// stage's SPIR-V against them. That model's compiler refuses a program beyond its registers and
// instruction slots; a translated program past them reached the GL driver, whose link then held
// the runner for minutes (a static array of a million float4 written at a varying index took 7 GB).
// A stage's globals are also one uniform block, which holds them all, the ones the code never reads
// too: the block must fit the least any OpenGL device holds.
// The check counts registers as that model does (each array element, and each matrix column, a
// register of its own) and instruction slots from below, so it refuses only what cannot fit.
#pragma once

#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <cstdint>
#include <string>
#include <vector>

struct ShaderModelLimits {
    int64_t temporaries;  // temporary registers (r#)
    int64_t constants;    // float constant registers (c#): the globals and constant arrays
    int64_t samplers;     // sampler registers (s#)
    int64_t slots;        // instruction slots: the most any device of the model has (512 at least)
};

// vs_3_0 and ps_3_0.
constexpr ShaderModelLimits kShaderModel3[2] = {{32, 256, 4, 32768}, {32, 224, 16, 32768}};

// Checks a stage's SPIR-V against shader model 3; false, with the reason in `errors` ("fragment: a
// static array of 1,000,000 float4 needs more than the 32 temporary registers of shader model 3"),
// when it exceeds one of the limits.
bool Graphics_ShaderWithinLimits(ShaderStage stage, const std::vector<uint32_t>& words, std::string& errors);

// The bytes a stage's globals block may take: the uniform block of desktop OpenGL drivers
// (GL_MAX_UNIFORM_BLOCK_SIZE); a device that holds less refuses such a stage at load on its own.
constexpr int64_t kShaderBlockBytes = 65536;

// Checks the bytes of a stage's globals block against kShaderBlockBytes; false, with the reason in
// `errors` ("fragment: the globals take 80,000 bytes, the unread ones too, more than the 65,536
// bytes of a uniform block"), when it takes more.
bool Graphics_ShaderBlockWithinLimits(ShaderStage stage, int64_t blockBytes, std::string& errors);
