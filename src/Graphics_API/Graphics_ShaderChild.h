// Shader translation in a helper process. glslang and SPIRV-Cross crash, recurse without bound or
// blow up on some texts; a shader text is the game's data, so they never run in the runner (nor in
// packgame): the program starts itself afresh with kShaderHelperWord, and that child translates
// every shader of a load, one request at a time (Graphics_ShaderWire.h). It runs with a large stack
// (deep but valid nesting translates), a memory bound and a deadline a shader. A child that
// crashes, runs past the deadline or out of memory fails that one shader with the reason, and the
// next shader gets a new child.
#pragma once

#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Support/Support_HelperProcess.h"

#include <cstdint>
#include <string>
#include <vector>

// The most time one shader's translation may take.
constexpr int32_t kShaderTranslateSeconds = 10;
// The child's stack and memory.
constexpr uint64_t kShaderTranslatorStackBytes = uint64_t{1} << 30;
constexpr uint64_t kShaderTranslatorMemoryBytes = uint64_t{2} << 30;

// The word after the program's name that makes the program the translator.
constexpr const char* kShaderHelperWord = "--shader-translator";

class CShaderTranslator {
public:
    explicit CShaderTranslator(int64_t deadlineMilliseconds = int64_t{kShaderTranslateSeconds} * 1000);
    // A translator that starts `arguments` (the program's file, then its words from its name on)
    // instead of this program: for tests of what a child may answer.
    CShaderTranslator(int64_t deadlineMilliseconds, std::vector<std::string> arguments);
    // Translates one shader's pair of texts in the child (started on first use, and again after one
    // failed); `files` name the texts in its messages. When the child failed, the result is not ok,
    // `contained` is set and `errors` says how ("the translator crashed (signal 11)", "the
    // translator took longer than 10 s", ...), as does `message`. A text larger than the child takes
    // fails its stage without a child. A stop request ends the wait (and the child) and fails the
    // shader.
    ShaderTranslation Translate(const char* vertex, const char* fragment, const ShaderFiles& files = {});

private:
    ShaderTranslation Failed(int32_t stage, const std::string& why);

    ShaderFiles m_files;  // of the request under way

    CHelperProcess m_child;
    int64_t m_deadline;
    std::vector<std::string> m_command;
};

// The translator's entry (kShaderHelperWord in the table of helpers, Corvantix_Helpers.h): it ends
// when its parent closes the socket.
int ShaderHelper_Main(int argc, char** argv);
