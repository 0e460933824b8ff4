// HLSL to SPIR-V with glslang: the Direct3D 9 dialect, entry "main", SPIR-V for OpenGL, legalized
// so the GLSL writer sees plain code; semantics are kept on the inputs and outputs.
#include "Graphics_API/Graphics_ShaderTranslate.h"

// The installed library is built with its HLSL front end; its header hides that part without this.
#ifndef ENABLE_HLSL
#define ENABLE_HLSL 1
#endif
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cstring>
#include <mutex>

namespace {

// glslang's process-wide tables are made once and kept until exit.
void InitialiseGlslang()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

void Append(std::string& to, const char* text)
{
    if (text != nullptr && *text != '\0')
        to += text;
}

}  // namespace

bool Graphics_HlslToSpirv(ShaderStage stage, const char* source, std::vector<uint32_t>& words, std::string& errors,
                          std::string& warnings)
{
    words.clear();
    if (source == nullptr) {
        errors = "no source";
        return false;
    }
    InitialiseGlslang();
    const EShLanguage language = stage == kShaderVertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const int length = static_cast<int>(std::strlen(source));
    shader.setStringsWithLengths(&source, &length, 1);
    shader.setEntryPoint("main");
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapLocations(true);
    const auto messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        Append(errors, shader.getInfoLog());
        return false;
    }
    Append(warnings, shader.getInfoLog());
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO()) {
        Append(errors, program.getInfoLog());
        if (errors.empty())
            errors = "link failed";
        return false;
    }
    Append(warnings, program.getInfoLog());
    glslang::SpvOptions options;
    options.disableOptimizer = false;  // legalization of HLSL
    options.validate = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(language), words, &logger, &options);
    const std::string log = logger.getAllMessages();
    if (words.empty()) {
        errors = log.empty() ? "no SPIR-V produced" : log;
        return false;
    }
    warnings += log;
    return true;
}

bool Graphics_ShaderTranslationAvailable()
{
    return true;
}
