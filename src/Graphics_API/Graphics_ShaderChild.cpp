// The shader translator process: the parent's side (CShaderTranslator) and the child's entry.
#include "Graphics_API/Graphics_ShaderChild.h"

#include "Graphics_API/Graphics_ShaderWire.h"
#include "Support/Support_Stop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

bool KeepTranslating()
{
    return !Support_StopRequested();
}

std::string Seconds(int64_t milliseconds)
{
    char text[32];
    if (milliseconds % 1000 == 0)
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(milliseconds / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(milliseconds) / 1000.0);
    return text;
}

// Why a child that closed its end without an answer ended.
std::string EndedWhy(const HelperExit& exit)
{
    if (exit.signal != 0)
        return "the translator crashed (signal " + std::to_string(exit.signal) + ")";
    if (exit.code == SUPPORT_HELPER_OUT_OF_MEMORY)
        return "the translator ran out of memory";
    return "the translator ended without an answer (exit code " + std::to_string(exit.code) + ")";
}

// What a text too large for the child is told.
std::string TooLarge(int32_t stage, size_t bytes)
{
    return std::string("the ") + ShaderMessage_StageName(stage) + " text is " + std::to_string(bytes) +
           " bytes, more than the " + std::to_string(kShaderMostTextBytes) + " bytes a text may have";
}

// In the child: a frame to the parent; a parent gone ends the child.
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

CShaderTranslator::CShaderTranslator(int64_t deadlineMilliseconds)
    : CShaderTranslator(deadlineMilliseconds, {Support_OwnProgram(), "shader-translator", kShaderHelperWord})
{
}

CShaderTranslator::CShaderTranslator(int64_t deadlineMilliseconds, std::vector<std::string> arguments)
    : m_deadline(deadlineMilliseconds), m_command(std::move(arguments))
{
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
    // A child left from an earlier shader may have ended since: one new child is tried then.
    bool sent = m_child.Running() && m_child.Send(request.data(), request.size());
    if (!sent) {
        m_child.End(CHelperProcess::HELPER_KILL);
        // What the libraries or a sanitizer print as the child fails is said by the reason instead.
        const HelperLimits limits{kShaderTranslatorStackBytes, kShaderTranslatorMemoryBytes, true};
        const std::vector<std::string> words(m_command.begin() + (m_command.empty() ? 0 : 1), m_command.end());
        if (m_command.empty() || !m_child.Start(m_command[0].c_str(), words, limits) ||
            !m_child.Send(request.data(), request.size())) {
            m_child.End(CHelperProcess::HELPER_KILL);
            return Failed(kShaderVertex, "the translator could not be started");
        }
    }
    const int64_t deadline = CHelperProcess::NowMilliseconds() + m_deadline;
    // What is left of the deadline; never negative, which would wait without one.
    const auto left = [deadline] { return std::max<int64_t>(0, deadline - CHelperProcess::NowMilliseconds()); };
    int32_t stage = kShaderVertex;
    for (;;) {
        uint8_t header[kShaderHeaderBytes];
        ShaderFrameHeader frame;
        std::vector<uint8_t> payload;
        HelperReceive outcome =
            m_child.Receive(header, sizeof header, left(), KeepTranslating);
        if (outcome == HELPER_RECEIVED) {
            if (!ShaderWire_ReadFrameHeader(header, &frame)) {
                m_child.End(CHelperProcess::HELPER_KILL);
                return Failed(stage, "the translator's answer was damaged (no frame)");
            }
            payload.resize(frame.bytes);
            outcome = m_child.Receive(payload.data(), payload.size(), left(), KeepTranslating);
        }
        if (outcome == HELPER_LATE) {
            m_child.End(CHelperProcess::HELPER_KILL);
            return Failed(stage, "the translator took longer than " + Seconds(m_deadline));
        }
        if (outcome == HELPER_STOPPED) {
            m_child.End(CHelperProcess::HELPER_KILL);
            return Failed(stage, "the runner is ending");
        }
        if (outcome == HELPER_CLOSED)
            return Failed(stage, EndedWhy(m_child.End(CHelperProcess::HELPER_WAIT)));
        std::string why;
        if (frame.kind == kShaderFrameStage && ShaderWire_ReadStage(payload.data(), payload.size(), &stage))
            continue;
        ShaderTranslation result;
        if (frame.kind == kShaderFrameTranslation &&
            ShaderWire_ReadTranslation(payload.data(), payload.size(), &result, &why))
            return result;
        m_child.End(CHelperProcess::HELPER_KILL);
        return Failed(stage, "the translator's answer was damaged (" + (why.empty() ? "no such frame" : why) + ")");
    }
}

int ShaderHelper_Main(int, char**)
{
    // Memory the child cannot have ends it with the code that says so.
    std::set_new_handler([] { std::_Exit(SUPPORT_HELPER_OUT_OF_MEMORY); });
    for (;;) {
        uint8_t header[kShaderRequestHeaderBytes];
        ShaderRequestSizes sizes;
        if (!Support_HelperRead(header, sizeof header))
            std::_Exit(0);  // the parent is done
        if (!ShaderWire_ReadRequestHeader(header, &sizes))
            std::_Exit(2);
        std::string texts[2];
        ShaderFiles files;
        for (const int32_t stage : {kShaderVertex, kShaderFragment}) {
            texts[stage].resize(sizes.text[stage]);
            files.stage[stage].resize(sizes.name[stage]);
        }
        for (std::string* part : {&texts[0], &texts[1], &files.stage[0], &files.stage[1]}) {
            if (!Support_HelperRead(part->data(), part->size()))
                std::_Exit(2);
        }
        ShaderTranslation translation = Graphics_TranslateShader(texts[0].c_str(), texts[1].c_str(), SendStage);
        if (!translation.ok) {
            const int32_t stage = translation.errorStage == kShaderFragment ? kShaderFragment : kShaderVertex;
            translation.message = ShaderMessage_FromLog(stage, translation.errors, texts[stage], files.stage[stage]);
        }
        Send(ShaderWire_TranslationFrame(translation));
    }
}
