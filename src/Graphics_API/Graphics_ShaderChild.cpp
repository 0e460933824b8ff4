// The shader translator: the parent's side (CShaderTranslator) and the translator's entry.
#include "Graphics_API/Graphics_ShaderChild.h"

#include "Graphics_API/Graphics_ShaderWire.h"
#include "Support/Support_Stop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

bool KeepTranslating()
{
    return !Support_StopRequested();
}

std::string Seconds(std::chrono::milliseconds time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(time.count()) / 1000.0);
    return text;
}

// Why a translator that closed its end without an answer ended.
std::string EndedWhy(const HelperExit& exit, std::chrono::milliseconds processorTime)
{
    if (exit.signal != 0)
        return "the translator crashed (signal " + std::to_string(exit.signal) + ")";
    if (exit.code == SUPPORT_HELPER_OUT_OF_MEMORY)
        return "the translator ran out of memory";
    if (exit.code == SUPPORT_HELPER_OUT_OF_TIME)
        return "the translator took longer than " + Seconds(processorTime) + " of processor time";
    return "the translator ended without an answer (exit code " + std::to_string(exit.code) + ")";
}

// A time of more than 0 seconds and at most a day, in seconds with fractions or in whole
// milliseconds; false for anything else.
bool ReadBound(const char* text, bool milliseconds, std::chrono::milliseconds* bound)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* rest = nullptr;
    const double value = std::strtod(text, &rest) * (milliseconds ? 1.0 : 1000.0);
    if (*rest != '\0' || !(value >= 1.0 && value <= 86400.0 * 1000.0))
        return false;
    *bound = std::chrono::milliseconds(static_cast<int64_t>(value));
    return true;
}

// In the translator: a frame to the parent; a parent gone ends the translator.
void Send(const std::string& frame)
{
    if (!Support_HelperWrite(frame.data(), frame.size()))
        std::_Exit(1);
}

void SendStage(int32_t stage)
{
    Send(ShaderWire_StageFrame(stage));
}

}  // namespace

std::chrono::milliseconds ShaderTranslator_Bound()
{
    std::chrono::milliseconds bound = std::chrono::seconds(kShaderTranslateSeconds);
    ReadBound(std::getenv("CX_SHADER_TRANSLATE_SECONDS"), false, &bound);
    return bound;
}

CShaderTranslator::CShaderTranslator(std::chrono::milliseconds processorTime)
    : CShaderTranslator(processorTime, {Support_OwnProgram(), "shader-translator", kShaderHelperWord,
                                        std::to_string(processorTime.count())})
{
}

CShaderTranslator::CShaderTranslator(std::chrono::milliseconds processorTime, std::vector<std::string> arguments)
    : m_processorTime(processorTime), m_command(std::move(arguments))
{
}

ShaderTranslation CShaderTranslator::Failed(int32_t stage, const std::string& why)
{
    ShaderTranslation result;
    result.errorStage = stage;
    result.errors = why;
    result.contained = true;
    return result;
}

ShaderTranslation CShaderTranslator::WaitFailed(int32_t stage, HelperWait outcome)
{
    if (outcome == HELPER_CLOSED)
        return Failed(stage, EndedWhy(m_translator.End(CHelperProcess::HELPER_WAIT), m_processorTime));
    m_translator.End(CHelperProcess::HELPER_KILL);
    if (outcome == HELPER_STOPPED)
        return Failed(stage, "the runner is ending");
    return Failed(stage, "the translator took longer than " + Seconds(m_processorTime * kShaderTranslateBackstop));
}

ShaderTranslation CShaderTranslator::Translate(const char* vertex, const char* fragment)
{
    if (Support_StopRequested())
        return Failed(kShaderVertex, "the runner is ending");
    const std::string request = ShaderWire_Request(vertex, fragment);
    // The translator bounds its own processor time; this deadline is for one that does not use it.
    const HelperDeadline deadline = HelperClock::now() + m_processorTime * kShaderTranslateBackstop;
    // A translator left from an earlier shader may have ended since: one new one is tried then.
    HelperWait sent = HELPER_CLOSED;
    if (m_translator.Running())
        sent = m_translator.Send(request.data(), request.size(), deadline, KeepTranslating);
    if (sent == HELPER_CLOSED) {
        m_translator.End(CHelperProcess::HELPER_KILL);
        // What the libraries or a sanitizer print as the translator fails is said by the reason instead.
        const HelperLimits limits{kShaderTranslatorStackBytes, kShaderTranslatorMemoryBytes, true};
        const std::vector<std::string> words(m_command.begin() + (m_command.empty() ? 0 : 1), m_command.end());
        if (m_command.empty() || !m_translator.Start(m_command[0].c_str(), words, limits)) {
            m_translator.End(CHelperProcess::HELPER_KILL);
            return Failed(kShaderVertex, "the translator could not be started");
        }
        sent = m_translator.Send(request.data(), request.size(), deadline, KeepTranslating);
    }
    if (sent == HELPER_CLOSED) {
        m_translator.End(CHelperProcess::HELPER_KILL);
        return Failed(kShaderVertex, "the translator could not be started");
    }
    if (sent != HELPER_DONE)
        return WaitFailed(kShaderVertex, sent);
    int32_t stage = kShaderVertex;
    for (;;) {
        uint8_t header[kShaderHeaderBytes];
        ShaderFrameHeader frame;
        std::vector<uint8_t> payload;
        HelperWait outcome = m_translator.Receive(header, sizeof header, deadline, KeepTranslating);
        if (outcome == HELPER_DONE) {
            if (!ShaderWire_ReadFrameHeader(header, &frame)) {
                m_translator.End(CHelperProcess::HELPER_KILL);
                return Failed(stage, "the translator's answer was damaged (no frame)");
            }
            payload.resize(frame.bytes);
            outcome = m_translator.Receive(payload.data(), payload.size(), deadline, KeepTranslating);
        }
        if (outcome != HELPER_DONE)
            return WaitFailed(stage, outcome);
        std::string why;
        if (frame.kind == kShaderFrameStage && ShaderWire_ReadStage(payload.data(), payload.size(), &stage))
            continue;
        ShaderTranslation result;
        if (frame.kind == kShaderFrameTranslation &&
            ShaderWire_ReadTranslation(payload.data(), payload.size(), &result, &why))
            return result;
        m_translator.End(CHelperProcess::HELPER_KILL);
        return Failed(stage, "the translator's answer was damaged (" + (why.empty() ? "no such frame" : why) + ")");
    }
}

bool ShaderHelper_IsCall(int argc, char** argv)
{
    return argc >= 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], kShaderHelperWord) == 0;
}

int ShaderHelper_Main(int argc, char** argv)
{
    std::chrono::milliseconds bound = ShaderTranslator_Bound();
    if (!ShaderHelper_IsCall(argc, argv) || (argc >= 3 && !ReadBound(argv[2], true, &bound)))
        return 2;
    // Asked to end, the translator ends at once; memory it cannot have ends it with the code that
    // says so.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::set_new_handler([] { std::_Exit(SUPPORT_HELPER_OUT_OF_MEMORY); });
    for (;;) {
        uint8_t header[kShaderHeaderBytes];
        uint32_t vertexBytes = 0, fragmentBytes = 0;
        if (!Support_HelperRead(header, sizeof header))
            std::_Exit(0);  // the parent is done
        if (!ShaderWire_ReadRequestHeader(header, &vertexBytes, &fragmentBytes))
            std::_Exit(2);
        // Each request has its bound, kept here whether or not anyone waits for the answer.
        if (!Support_HelperBoundProcessorTime(bound))
            std::_Exit(2);
        std::string vertex(vertexBytes, '\0'), fragment(fragmentBytes, '\0');
        if (!Support_HelperRead(vertex.data(), vertex.size()) || !Support_HelperRead(fragment.data(), fragment.size()))
            std::_Exit(2);
        Send(ShaderWire_TranslationFrame(Graphics_TranslateShader(vertex.c_str(), fragment.c_str(), SendStage)));
        Support_HelperBoundProcessorTime(std::chrono::milliseconds(0));
    }
}
