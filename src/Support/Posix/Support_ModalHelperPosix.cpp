#include "Support/Posix/Support_ModalHelperPosix.h"

#include "Support/Support_DialogUp.h"
#include "Support/Support_HelperProcess.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// An answer is a short line; more than this is no answer.
constexpr size_t kMostAnswerBytes = 32;

// The answer in `text`: a whole number ended by a line feed.
bool ParseAnswer(const std::string& text, int* answer)
{
    const size_t end = text.find('\n');
    if (end == std::string::npos || end == 0)
        return false;
    const std::string number = text.substr(0, end);
    char* rest = nullptr;
    errno = 0;
    const long value = std::strtol(number.c_str(), &rest, 10);
    if (errno != 0 || rest == number.c_str() || *rest != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    *answer = static_cast<int>(value);
    return true;
}

}  // namespace

ModalHelperOutcome Support_RunModalHelper(const char* program, const std::vector<std::string>& arguments,
                                          const std::string& request, int* answer, bool (*keepWaiting)())
{
    const CDialogUpScope dialogUp;
    if (answer == nullptr)
        return MODAL_HELPER_FAILED;
    CHelperProcess helper;
    if (!helper.Start(program, arguments))
        return MODAL_HELPER_FAILED;
    // The whole request goes before the wait (a helper reads it before it shows anything).
    const HelperWait sent = helper.Send(request.data(), request.size(), kHelperNoDeadline, keepWaiting);
    ModalHelperOutcome outcome = sent == HELPER_STOPPED ? MODAL_HELPER_ENDED : MODAL_HELPER_FAILED;
    std::string received;
    while (sent == HELPER_DONE) {
        char bytes[kMostAnswerBytes];
        size_t got = 0;
        const HelperWait how = helper.ReceiveSome(bytes, sizeof bytes, &got, kHelperNoDeadline, keepWaiting);
        if (how == HELPER_STOPPED) {
            outcome = MODAL_HELPER_ENDED;
            break;
        }
        if (how != HELPER_DONE)
            break;  // the helper ended without an answer
        received.append(bytes, got);
        if (received.find('\n') != std::string::npos) {
            if (ParseAnswer(received, answer))
                outcome = MODAL_HELPER_ANSWERED;
            break;
        }
        if (received.size() > kMostAnswerBytes)
            break;
    }
    // A helper that answered has ended or is ending; any other is stopped (a failed wait leaves it
    // running).
    helper.End(outcome == MODAL_HELPER_ANSWERED ? CHelperProcess::HELPER_WAIT : CHelperProcess::HELPER_ASK);
    return outcome;
}
