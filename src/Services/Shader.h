// Socket of the shader component: the shader chunk of the game data, the shader builtins and the
// name of a shader whose error is being reported. The stand-in loads nothing, registers no
// builtin and reports no shader.
#pragma once

#include "Services/Services_Socket.h"

#include <cstddef>
#include <cstdint>

struct ShaderDriver {
    // Reads the "SHDR" chunk: the payload, its size and the whole data image it lies in.
    bool (*load)(uint8_t* payload, size_t size, uint8_t* image);
    // Registers the shader builtin family.
    void (*initFunctions)();
    // The shader whose compile or bind error is being reported (nullptr when none), and whether
    // it is the fragment one.
    const char* (*errorShaderName)();
    bool (*isErrorShaderFragment)();
};

extern CSocket<ShaderDriver> g_ShaderDriver;

inline bool Shader_Load(uint8_t* payload, size_t size, uint8_t* image)
{
    return g_ShaderDriver->load(payload, size, image);
}
inline void InitShaderFunctions()
{
    g_ShaderDriver->initFunctions();
}
