// The translation's stand-in for builds without glslang and SPIRV-Cross: every stage fails.
#include "Graphics_API/Graphics_ShaderTranslate.h"

namespace {

// Each translation step here does no work: it sets this one message as its error and returns
// false. The availability query answers false as well, so a caller can ask first or learn it from
// whichever step it calls.
constexpr const char* kUnsupported = "shaders are not supported by this build";

}  // namespace

bool Graphics_HlslToSpirv(ShaderStage, const char*, std::vector<uint32_t>& words, std::string& errors, std::string&)
{
    // Emptied so that no words of an earlier stage stand beside the failure.
    words.clear();
    errors = kUnsupported;
    return false;
}

bool Graphics_SpirvInterface(const std::vector<uint32_t>&, std::vector<std::string>&, std::vector<std::string>&,
                             std::string& errors)
{
    errors = kUnsupported;
    return false;
}

bool Graphics_SpirvToGlsl(ShaderStage, const std::vector<uint32_t>&, const std::vector<int32_t>&,
                          const std::vector<int32_t>&, ShaderStageGlsl&, std::string& errors)
{
    errors = kUnsupported;
    return false;
}

bool Graphics_CheckGlsl(const ShaderStageGlsl (&)[2], int32_t& stage, std::string& errors)
{
    // The stage goes with the error, so it is set although neither text is read.
    stage = kShaderVertex;
    errors = kUnsupported;
    return false;
}

bool Graphics_ShaderTranslationAvailable()
{
    return false;
}
