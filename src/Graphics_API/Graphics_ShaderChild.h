// Shader translation in a helper process. glslang and SPIRV-Cross crash, recurse without bound or
// blow up on some texts; a shader text is the game's data, so they never run in the runner (nor in
// packgame): the program starts itself afresh with kShaderHelperWord as the translator, a helper
// (Support_HelperProcess.h) that translates every shader of a load, one request at a time
// (Graphics_ShaderWire.h). It runs with a large stack (deep but valid nesting translates), a memory
// bound and a bound of processor time a shader, which it keeps itself (so one started by hand is
// bounded too), and it ends with its parent. A translator that crashes, uses up its time or runs
// out of memory fails that one shader with the reason, and the next shader gets a new translator.
#pragma once

#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Support/Support_HelperProcess.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The most processor time one shader's translation may take (the environment variable
// CX_SHADER_TRANSLATE_SECONDS sets another, for tests), and how many times as long in all the
// parent waits for a translator that does not use it (one held waiting), from the request's send.
constexpr int32_t kShaderTranslateSeconds = 10;
constexpr int32_t kShaderTranslateBackstop = 6;
// The translator's stack and memory.
constexpr uint64_t kShaderTranslatorStackBytes = uint64_t{1} << 30;
constexpr uint64_t kShaderTranslatorMemoryBytes = uint64_t{2} << 30;

// The word after the program's name that makes the program the translator; the word after it, when
// there is one, is its processor time a shader in milliseconds.
constexpr const char* kShaderHelperWord = "--shader-translator";

// The processor time a shader: kShaderTranslateSeconds, or CX_SHADER_TRANSLATE_SECONDS (a number of
// seconds from 0.001 to a day, fractions allowed) when that is set to one.
std::chrono::milliseconds ShaderTranslator_Bound();

class CShaderTranslator {
public:
    explicit CShaderTranslator(std::chrono::milliseconds processorTime = ShaderTranslator_Bound());
    // A translator that starts `arguments` (the program's file, then its words from its name on)
    // instead of this program: for tests of what a translator may answer.
    CShaderTranslator(std::chrono::milliseconds processorTime, std::vector<std::string> arguments);
    // Translates one shader's pair of texts in the translator (started on first use, and again after
    // one failed); `files` name the texts in its messages; every call comes from one thread, whose
    // end ends the translator. When the translator failed, the result is not ok, `contained` is set
    // and `errors` says how ("the translator crashed (signal 11)", "the translator took longer than
    // 10 s of processor time", ...), as does `message`. A text larger than the translator takes
    // fails its stage without a translator. A stop request ends the wait (and the translator) and
    // fails the shader.
    ShaderTranslation Translate(const char* vertex, const char* fragment, const ShaderFiles& files = {});
    // Starts the translator now, when none runs, so that its start and set-up (its first
    // translation's tables, made before it reads a request) overlap what the caller does before
    // its first shader; Translate then takes it. False when it could not be started (Translate
    // tries again and says why).
    bool Start();

private:
    bool StartTranslator();
    ShaderTranslation Failed(int32_t stage, const std::string& why);
    // Why a wait for the translator ended without its answer.
    ShaderTranslation WaitFailed(int32_t stage, HelperWait outcome);

    ShaderFiles m_files;  // of the request under way

    CHelperProcess m_translator;
    std::chrono::milliseconds m_processorTime;
    std::vector<std::string> m_command;
};

// The translator's entry (kShaderHelperWord in the table of helpers, Corvantix_Helpers.h): it
// builds the libraries' tables first (Graphics_PrepareShaderTranslation, within a bound of
// processor time of its own, at least kShaderTranslateSeconds, so that no shader's bound pays for
// them), then translates requests until its parent closes the socket.
int ShaderHelper_Main(int argc, char** argv);
