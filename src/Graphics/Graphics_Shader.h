// The game's shaders: the records read from the data file's shader chunk and their table (the
// shader id is the index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CImageReader;
struct ShaderProgram;

// The built-in uniforms the engine sets, in the order of CShader::builtins.
enum ShaderBuiltin : int32_t {
    kShaderMatrices = 0,
    kShaderLightsDirection,
    kShaderLightsPosRange,
    kShaderLightsColour,
    kShaderAmbientColour,
    kShaderLightingEnabled,
    kShaderBuiltinCount
};

class CShader {
public:
    CShader();
    ~CShader();
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    int32_t index = -1;
    const char* name = "";  // in the data image, which outlives the table
    int32_t type = 0;
    // Four (vertex, fragment) pairs of texts; the third pair (4 and 5) is the HLSL this runner runs.
    const char* sources[8] = {};
    // Precompiled programs, kept as read and not used.
    const uint8_t* programs[4] = {};
    uint32_t programSizes[4] = {};
    std::vector<const char*> attributes;
    // The files the vertex and fragment texts came from, where the debug-information file names
    // them ("" otherwise): a shader's errors name them.
    std::string textFiles[2];
    // Why the shader cannot be used (empty: it compiled) and the stage that failed (0 vertex, 1 fragment).
    std::string errorText;
    int32_t errorStage = 0;
    std::unique_ptr<ShaderProgram> program;
    int32_t baseTextureRegister = -1;
    int32_t builtins[kShaderBuiltinCount] = {-1, -1, -1, -1, -1, -1};

    bool Compiled() const { return errorText.empty() && program != nullptr; }
    const char* VertexSource() const { return sources[4]; }
    const char* FragmentSource() const { return sources[5]; }
};

// The text of a shader that has no HLSL pair, or that this build cannot translate.
constexpr const char* kInvalidShaderText = "Invalid shader";

// Appends a shader (its index becomes the table's count before) and answers it.
CShader* Shader_Add(std::unique_ptr<CShader> shader);
// nullptr when the id names no shader.
CShader* Shader_Get(int32_t id);
bool Shader_Exists(int32_t id);
// The id of the first shader whose name equals the text exactly (case-sensitive), or -1.
int32_t Shader_Find(const char* name);
int32_t Shader_Count();
// Empties the table (the end of a run); no shader stays pending or active.
void Shader_FreeAll();
// Reads the shader chunk: every entry checked against the data image, then each added and compiled.
// False, with the reader's failure line and no shader, when the list or any entry does not fit the
// image (the file is refused then). The first form reads from the image of `reader`, the second
// from the game data's.
bool Shader_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);
bool Shader_ReadChunk(uint8_t* payload, size_t size, uint8_t* image);
// Starts the translator process that the next shader chunk's load then takes, ahead of it, so that
// the translator's start and set-up overlap what comes before (the window, the GL device, the
// chunks ahead of the shaders); nothing when this build does not translate or one is started
// already. The thread that loads the chunk starts it (a helper ends with the thread that started it).
void Shader_StartTranslator();
// Ends a translator started ahead for a load that did not come (the start ended before the chunk).
void Shader_EndTranslator();
