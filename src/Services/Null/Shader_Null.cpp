// The stand-in of the shader component: the chunk is accepted and nothing else exists.
#include "Services/Shader.h"

namespace {

bool AcceptChunk(uint8_t*, size_t, uint8_t*)
{
    return true;
}

void NoFunctions() {}

const char* NoShader()
{
    return nullptr;
}

bool NotFragment()
{
    return false;
}

constexpr ShaderDriver kNoShaders = {AcceptChunk, NoFunctions, NoShader, NotFragment};

}  // namespace

CSocket<ShaderDriver> g_ShaderDriver(&kNoShaders);
