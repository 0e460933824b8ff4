// HLSL shader texts (the Direct3D 9 dialect: "main", semantics, sampler2D with tex2D) turned into
// GLSL 4.4 core for the OpenGL device: each stage goes through SPIR-V, its globals become one
// uniform block laid out in 16-byte registers, its samplers get texture units, and the values
// passed from the vertex to the fragment stage meet by semantic, not by declaration order. The
// fragment stage always sets render target 0 (0 unless its code writes it): drivers crash on one
// that leaves it unset. A fragment input the vertex stage does not write is 0. A stage past shader
// model 3's resources or with globals past the least uniform block of a device fails
// (Graphics_ShaderLimits.h), and so does GLSL that glslang's GLSL front end, reading it as the
// driver will, refuses.
#pragma once

#include "Graphics_API/Graphics_ShaderMessage.h"

#include <cstdint>
#include <string>
#include <vector>

enum ShaderStage : int32_t { kShaderVertex = 0, kShaderFragment = 1 };

// One global of a stage's block: its registers are its byte offset / 16 and its size / 16 rounded
// up. Small globals share a register (a float3 and a float), so writes keep to the global's bytes.
struct ShaderUniformInfo {
    std::string name;
    int32_t firstRegister = 0;
    int32_t registerCount = 0;
    int32_t byteOffset = 0;
    int32_t byteSize = 0;
};

// A sampler and the texture unit it reads.
struct ShaderSamplerInfo {
    std::string name;
    int32_t unit = 0;
};

struct ShaderStageGlsl {
    std::string glsl;
    std::vector<ShaderUniformInfo> uniforms;
    std::vector<ShaderSamplerInfo> samplers;
    int64_t blockBytes = 0;  // bytes of the whole block (0: the stage has no globals), at most
                             // kShaderBytesUnbounded
};

struct ShaderTranslation {
    bool ok = false;
    int32_t errorStage = kShaderVertex;  // the stage that failed
    std::string errors;                  // the failing step's messages
    std::string warnings;                // messages of steps that succeeded
    ShaderStageGlsl stages[2];
    bool contained = false;  // the translator itself failed (crashed, too slow, out of memory)
    ShaderMessage message;   // the failure as one message, made by the translator process
};

// What a stage's globals are said to take when they take more (a figure beyond any device's block).
constexpr int64_t kShaderBytesUnbounded = INT64_MAX;

// The uniform-block binding point of each stage's globals (0 is the fixed-function block's).
constexpr int32_t kShaderBlockBinding[2] = {1, 2};
// The GLSL version the translation writes and the check reads: all a shader model 3 text needs, and
// the OpenGL 4.5 device takes it. From 450 on, glslang also builds the ray-tracing, mesh and task
// stages' built-in tables in each new translator, which took about 0.2 s of every load with shaders.
constexpr int32_t kShaderGlslVersion = 440;

// Whether this build translates shaders (it has glslang and SPIRV-Cross).
bool Graphics_ShaderTranslationAvailable();

// Translates the vertex and fragment texts of one shader, in this process: only the translator
// process calls it (Graphics_ShaderChild.h), since the libraries crash on some texts. `onStage`
// (may be null) hears of each stage as its translation starts.
ShaderTranslation Graphics_TranslateShader(const char* vertex, const char* fragment,
                                           void (*onStage)(int32_t stage) = nullptr);

// Translates a small fixed shader, so that the libraries build their tables of built-in names (those
// of the HLSL front end and of the GLSL one the check reads with, a few hundred milliseconds of
// processor time) once, before the first shader of a load needs them: the translator does it as it
// starts, while its parent goes on with its own work. True when the fixed shader translated.
bool Graphics_PrepareShaderTranslation();

// The index at the end of a semantic, upper case ("SV_TARGET1" gives 1, "COLOR" 0): the render
// target a fragment output writes.
int32_t Graphics_SemanticIndex(const std::string& semantic);

// The attribute location a vertex input of this semantic reads: POSITION0, NORMAL0, COLOR0 and
// TEXCOORD0 are the engine's layouts' locations 0 to 3; -1 for a semantic with none, which a
// vertex stage may not read (the translation fails, naming the vertex stage and the input).
int32_t Graphics_VertexInputLocation(const std::string& semantic);

// The two steps, each in the folder of the library it calls. The SPIR-V step fills `words` and
// answers false with `errors` on failure; messages of a success go to `warnings`.
bool Graphics_HlslToSpirv(ShaderStage stage, const char* source, std::vector<uint32_t>& words, std::string& errors,
                          std::string& warnings);
// Sets the fragment stage's render target 0 to 0 as the stage starts, declaring a float4 output
// of semantic COLOR0 there when the stage has none: drivers take badly a fragment stage that
// leaves it unwritten (llvmpipe crashed drawing into the window with one whose only output is
// COLOR1 or a depth, or whose COLOR0 the code never sets). The stage's own writes follow. False,
// with the reason, when the SPIR-V has no entry point to set it in.
bool Graphics_SpirvSetTargetZero(std::vector<uint32_t>& words, std::string& errors);
// Declares in the vertex stage's SPIR-V an output for each of `semantics`, inputs of the fragment
// stage that the vertex stage does not write, so that the stages link: of the input's type and
// interpolation, and 0 from the stage's start, so the fragment stage reads 0 there. False, with
// the reason, for an input of a type no output can take.
bool Graphics_SpirvDeclareUnwrittenOutputs(std::vector<uint32_t>& vertex, const std::vector<uint32_t>& fragment,
                                           const std::vector<std::string>& semantics, std::string& errors);
// The semantics of a stage's own inputs and outputs (built-in values left out), in declaration order.
bool Graphics_SpirvInterface(const std::vector<uint32_t>& words, std::vector<std::string>& inputs,
                             std::vector<std::string>& outputs, std::string& errors);
// Writes the GLSL of a stage whose inputs and outputs take the locations given by semantic
// (parallel to Graphics_SpirvInterface's lists); an output location of kShaderPositionOutput is
// the clip-space position (the vertex stage's POSITION).
constexpr int32_t kShaderPositionOutput = -2;
bool Graphics_SpirvToGlsl(ShaderStage stage, const std::vector<uint32_t>& words, const std::vector<int32_t>& inputLocations,
                          const std::vector<int32_t>& outputLocations, ShaderStageGlsl& out, std::string& errors);
// Reads the two stages' GLSL with glslang's GLSL front end and links them, as the driver will:
// false, with the stage and the first reason ("fragment: the translation is GLSL that OpenGL
// refuses (...)"), for GLSL a driver refuses (a bool fragment output, discard in a vertex stage,
// outputs that overlap) rather than one the driver would be the first to see.
bool Graphics_CheckGlsl(const ShaderStageGlsl (&stages)[2], int32_t& stage, std::string& errors);
