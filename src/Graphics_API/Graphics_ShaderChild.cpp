// The shader translator: the parent's side (CShaderTranslator) and the translator's entry.
#include "Graphics_API/Graphics_ShaderChild.h"

#include "Graphics_API/Graphics_ShaderWire.h"
#include "Support/Support_Stop.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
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

// What a text too large for the child is told.
std::string TooLarge(int32_t stage, size_t bytes)
{
    return std::string("the ") + ShaderMessage_StageName(stage) + " text is " + std::to_string(bytes) +
           " bytes, more than the " + std::to_string(kShaderMostTextBytes) + " bytes a text may have";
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

bool CShaderTranslator::StartTranslator()
{
    m_translator.End(CHelperProcess::HELPER_KILL);
    // What the libraries or a sanitizer print as the translator fails is said by the reason instead.
    const HelperLimits limits{kShaderTranslatorStackBytes, kShaderTranslatorMemoryBytes, true};
    const std::vector<std::string> words(m_command.begin() + (m_command.empty() ? 0 : 1), m_command.end());
    if (!m_command.empty() && m_translator.Start(m_command[0].c_str(), words, limits))
        return true;
    m_translator.End(CHelperProcess::HELPER_KILL);
    return false;
}

bool CShaderTranslator::Start()
{
    if (m_translator.Running())
        return true;
    return !Support_StopRequested() && StartTranslator();
}

ShaderTranslation CShaderTranslator::Failed(int32_t stage, const std::string& why)
{
    ShaderTranslation result;
    result.errorStage = stage;
    result.errors = why;
    result.contained = true;
    result.message = {stage, m_files.stage[stage == kShaderFragment ? 1 : 0], 0, 0, why};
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

ShaderTranslation CShaderTranslator::Translate(const char* vertex, const char* fragment, const ShaderFiles& files)
{
    m_files = files;
    if (Support_StopRequested())
        return Failed(kShaderVertex, "the runner is ending");
    const size_t bytes[2] = {vertex != nullptr ? std::strlen(vertex) : 0, fragment != nullptr ? std::strlen(fragment) : 0};
    for (const int32_t stage : {kShaderVertex, kShaderFragment}) {
        if (bytes[stage] > kShaderMostTextBytes)
            return Failed(stage, TooLarge(stage, bytes[stage]));
    }
    const std::string request = ShaderWire_Request(vertex, fragment, files);
    // The translator bounds its own processor time; this deadline is for one that does not use it.
    const HelperDeadline deadline = HelperClock::now() + m_processorTime * kShaderTranslateBackstop;
    // A translator left from an earlier shader (or started ahead) may have ended since: one new one
    // is tried then.
    HelperWait sent = HELPER_CLOSED;
    if (m_translator.Running())
        sent = m_translator.Send(request.data(), request.size(), deadline, KeepTranslating);
    if (sent == HELPER_CLOSED) {
        if (!StartTranslator())
            return Failed(kShaderVertex, "the translator could not be started");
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

int ShaderHelper_Main(int argc, char** argv)
{
    std::chrono::milliseconds bound = ShaderTranslator_Bound();
    if (argc >= 3 && !ReadBound(argv[2], true, &bound))
        return 2;
    // Memory the translator cannot have ends it with the code that says so.
    std::set_new_handler([] { std::_Exit(SUPPORT_HELPER_OUT_OF_MEMORY); });
    // The tables first, while the parent may still be busy before its first shader.
    const std::chrono::milliseconds setUp = std::chrono::seconds(kShaderTranslateSeconds);
    if (!Support_HelperBoundProcessorTime(std::max(bound, setUp)))
        return 2;
    Graphics_PrepareShaderTranslation();
    Support_HelperBoundProcessorTime(std::chrono::milliseconds(0));
    for (;;) {
        uint8_t header[kShaderRequestHeaderBytes];
        ShaderRequestSizes sizes;
        if (!Support_HelperRead(header, sizeof header))
            return 0;  // the parent is done
        if (!ShaderWire_ReadRequestHeader(header, &sizes))
            return 2;
        std::string texts[2];
        ShaderFiles files;
        for (const int32_t stage : {kShaderVertex, kShaderFragment}) {
            texts[stage].resize(sizes.text[stage]);
            files.stage[stage].resize(sizes.name[stage]);
        }
        // Each request has its bound, kept here whether or not anyone waits for the answer.
        if (!Support_HelperBoundProcessorTime(bound))
            return 2;
        for (std::string* part : {&texts[0], &texts[1], &files.stage[0], &files.stage[1]}) {
            if (!Support_HelperRead(part->data(), part->size()))
                return 2;
        }
        ShaderTranslation translation = Graphics_TranslateShader(texts[0].c_str(), texts[1].c_str(), SendStage);
        if (!translation.ok) {
            const int32_t stage = translation.errorStage == kShaderFragment ? kShaderFragment : kShaderVertex;
            translation.message = ShaderMessage_FromLog(stage, translation.errors, texts[stage], files.stage[stage]);
        }
        Send(ShaderWire_TranslationFrame(translation));
        Support_HelperBoundProcessorTime(std::chrono::milliseconds(0));
    }
}
