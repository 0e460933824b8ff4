// HLSL to SPIR-V with glslang: the Direct3D 9 dialect, entry "main", SPIR-V for OpenGL, legalized
// so the GLSL writer sees plain code; semantics are kept on the inputs and outputs, and samplers
// take their registers as that dialect's compiler gives them. glslang's GLSL front end then reads
// the GLSL written for the driver, as the driver's compiler and linker would.
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include "Graphics_API/Graphics_SpirvModule.h"

// The installed library is built with its HLSL front end; its header hides that part without this.
#ifndef ENABLE_HLSL
#define ENABLE_HLSL 1
#endif
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <algorithm>
#include <cstring>
#include <map>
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

// A sampler the text declares: the register it names (-1: none) and the registers it takes.
struct DeclaredSampler {
    std::string name;
    int32_t named = -1;
    int32_t count = 1;
};

// The text's samplers in the order it declares them (the linker's list of globals keeps that order).
std::vector<DeclaredSampler> DeclaredSamplers(const glslang::TIntermediate* intermediate)
{
    std::vector<DeclaredSampler> out;
    TIntermNode* root = intermediate != nullptr ? intermediate->getTreeRoot() : nullptr;
    glslang::TIntermAggregate* top = root != nullptr ? root->getAsAggregate() : nullptr;
    if (top == nullptr)
        return out;
    for (TIntermNode* node : top->getSequence()) {
        glslang::TIntermAggregate* objects = node != nullptr ? node->getAsAggregate() : nullptr;
        if (objects == nullptr || objects->getOp() != glslang::EOpLinkerObjects)
            continue;
        for (TIntermNode* object : objects->getSequence()) {
            const glslang::TIntermSymbol* symbol = object != nullptr ? object->getAsSymbolNode() : nullptr;
            if (symbol == nullptr || symbol->getBasicType() != glslang::EbtSampler || !symbol->getType().getSampler().isCombined())
                continue;
            const glslang::TType& type = symbol->getType();
            const glslang::TQualifier& qualifier = type.getQualifier();
            out.push_back({symbol->getName().c_str(), qualifier.hasBinding() ? static_cast<int32_t>(qualifier.layoutBinding) : -1,
                           type.isArray() ? std::clamp(type.getCumulativeArraySize(), 1, 1 << 16) : 1});
        }
    }
    return out;
}

// A sampler's index is its first register. glslang gives every sampler without `register(sN)`
// register 0; the dialect's compiler gives each a free run of registers of its own, in declaration
// order, after those a register names. Samplers the code never reads take none.
void AssignSamplerRegisters(std::vector<uint32_t>& words, const std::vector<DeclaredSampler>& declared)
{
    CSpirvModule module(words);
    if (!module.Valid())
        return;
    std::map<std::string, uint32_t> variables;
    for (const SpirvInstruction& instruction : module.Instructions())
        if (instruction.opcode == kSpvOpVariable && module.Operand(instruction, 2) == kSpvStorageUniformConstant)
            variables[module.Name(module.Operand(instruction, 1))] = module.Operand(instruction, 1);
    std::vector<bool> taken;
    const auto take = [&taken](int32_t first, int32_t count) {
        if (taken.size() < static_cast<size_t>(first + count))
            taken.resize(static_cast<size_t>(first + count), false);
        std::fill(taken.begin() + first, taken.begin() + first + count, true);
    };
    // The first register of the lowest free run of `count`: a run that meets a taken register
    // starts again past it, so no register is looked at twice.
    const auto firstFree = [&taken](int32_t count) {
        int32_t first = 0;
        for (int32_t r = 0; r < first + count; ++r)
            if (static_cast<size_t>(r) < taken.size() && taken[static_cast<size_t>(r)])
                first = r + 1;
        return first;
    };
    for (const DeclaredSampler& sampler : declared)
        if (sampler.named >= 0 && variables.count(sampler.name) != 0)
            take(sampler.named, sampler.count);
    std::map<uint32_t, uint32_t> registers;
    for (const DeclaredSampler& sampler : declared) {
        const auto variable = variables.find(sampler.name);
        if (variable == variables.end())
            continue;
        int32_t first = sampler.named;
        if (first < 0) {
            first = firstFree(sampler.count);
            take(first, sampler.count);
        }
        registers[variable->second] = static_cast<uint32_t>(first);
    }
    for (const SpirvInstruction& instruction : module.Instructions()) {
        if (instruction.opcode != kSpvOpDecorate || module.Operand(instruction, 1) != kSpvDecorationBinding)
            continue;
        const auto found = registers.find(module.Operand(instruction, 0));
        if (found != registers.end())
            module.SetOperand(instruction, 2, found->second);
    }
}

// The first error of glslang's log on the GLSL written for the driver, read as every glslang log
// is (Graphics_ShaderMessage.h) and said of the stage: its lines are the GLSL's, not the text's, so
// no line is named.
std::string GlslRefusal(int32_t stage, const char* log)
{
    std::string reason = ShaderMessage_FromLog(stage, log != nullptr ? log : "", "", "").text;
    if (reason.rfind("Linking ", 0) == 0 && reason.find(": ") != std::string::npos)
        reason = reason.substr(reason.find(": ") + 2);
    return std::string(ShaderMessage_StageName(stage)) + ": the translation is GLSL that OpenGL refuses (" + reason +
           ")";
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
    AssignSamplerRegisters(words, DeclaredSamplers(program.getIntermediate(language)));
    return true;
}

bool Graphics_CheckGlsl(const ShaderStageGlsl (&stages)[2], int32_t& stage, std::string& errors)
{
    InitialiseGlslang();
    const EShLanguage languages[2] = {EShLangVertex, EShLangFragment};
    glslang::TShader vertex(EShLangVertex), fragment(EShLangFragment);
    glslang::TShader* shaders[2] = {&vertex, &fragment};
    glslang::TProgram program;
    for (int32_t s = kShaderVertex; s <= kShaderFragment; ++s) {
        const char* text = stages[s].glsl.c_str();
        const int length = static_cast<int>(stages[s].glsl.size());
        shaders[s]->setStringsWithLengths(&text, &length, 1);
        shaders[s]->setEnvInput(glslang::EShSourceGlsl, languages[s], glslang::EShClientOpenGL, 100);
        shaders[s]->setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
        if (!shaders[s]->parse(GetDefaultResources(), kShaderGlslVersion, ECoreProfile, false, false, EShMsgDefault)) {
            stage = s;
            errors = GlslRefusal(s, shaders[s]->getInfoLog());
            return false;
        }
        program.addShader(shaders[s]);
    }
    if (!program.link(EShMsgDefault)) {
        const std::string log = program.getInfoLog() != nullptr ? program.getInfoLog() : "";
        stage = log.find("Linking vertex stage") != std::string::npos &&
                        log.find("Linking fragment stage") == std::string::npos
                    ? kShaderVertex
                    : kShaderFragment;
        errors = GlslRefusal(stage, log.c_str());
        return false;
    }
    return true;
}

bool Graphics_ShaderTranslationAvailable()
{
    return true;
}
