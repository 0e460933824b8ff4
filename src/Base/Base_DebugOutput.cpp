// The console text and the pending error text that the remote debugger collects.
#include "Base/Base_DebugOutput.h"

#include "Services/Debug.h"

#include <cstring>

void CDebugOutputText::Append(const char* line)
{
    if (line == nullptr)
        return;
    const size_t length = std::strlen(line);
    std::lock_guard<std::mutex> hold(m_lock);
    // The subtraction cannot wrap, because only this method adds text and it never lets it pass
    // m_limit. With a limit of 32766 and 32760 characters held, a line of 6 fits and one of 7 is
    // dropped, while a later, shorter line may still fit.
    if (length > m_limit - m_text.size())
        return;
    m_text.append(line, length);
}

std::string CDebugOutputText::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::string text;
    // Taking and emptying happen under one lock, so a line appended by another thread lands either
    // in this text or in the next.
    text.swap(m_text);
    return text;
}

size_t CDebugOutputText::Length() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_text.size();
}

namespace {

CDebugOutputText& OutputText()
{
    static CDebugOutputText text(kDebugOutputLimit);
    return text;
}

std::mutex g_LastErrorLock;
std::string g_LastError;

}  // namespace

void Debug_AppendOutput(const char* line)
{
    OutputText().Append(line);
}

std::string Debug_TakeOutput()
{
    return OutputText().Take();
}

void Debug_WriteOutput(IBuffer* packet)
{
    const std::string text = Debug_TakeOutput();
    Debug_WriteString(packet, text.c_str());
}

void Debug_SetLastError(const char* text)
{
    std::lock_guard<std::mutex> hold(g_LastErrorLock);
    g_LastError = text != nullptr ? text : "";
}

void Debug_WriteLastError(IBuffer* packet)
{
    std::string text;
    {
        // The lock covers only the swap, so Debug_SetLastError does not have to wait for the
        // packet to be written.
        std::lock_guard<std::mutex> hold(g_LastErrorLock);
        text.swap(g_LastError);
    }
    Debug_WriteString(packet, text.c_str());
}
