// The debugger keep-alive thread: while a modal dialog holds the main thread, it polls the
// debugger every 16 ms so that the debugger's requests are still answered. The main thread runs
// no debugger code until the thread is joined.
#include "Dialog/Dialog_KeepAlive.h"

#include <memory>

#include "Platform/Platform_Thread.h"
#include "Services/Debug.h"
#include "VM/VM_Debug.h"

namespace {

constexpr int kPollMilliseconds = 16;

std::unique_ptr<Thread> s_pollThread;

int Debug_PollThreadMain(Thread* thread)
{
    for (;;) {
        Debug_Tick();
        if (thread->StopRequested())
            return 0;
        Platform_Sleep(kPollMilliseconds);
    }
}

}  // namespace

void Debug_StartDialogPoll()
{
    Profiler::SetPaused(true);
    if (s_pollThread != nullptr || !Debug_IsConnected())
        return;
    VM_ClearBreakRequest();
    auto thread = std::make_unique<Thread>();
    // A thread that cannot start leaves the link unserved until the dialog closes.
    if (thread->Start(Debug_PollThreadMain, nullptr))
        s_pollThread = std::move(thread);
}

void Debug_StopDialogPoll()
{
    Profiler::SetPaused(false);
    if (s_pollThread == nullptr)
        return;
    s_pollThread->RequestStop();
    s_pollThread->Join();
    s_pollThread.reset();
}

bool Debug_DialogPollRunning()
{
    return s_pollThread != nullptr;
}
