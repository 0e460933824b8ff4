/*
 * Starts a child with posix_spawnp from a ready argument vector, then leaves it to the caller to
 * collect it. CSpawnSetup holds the signal, descriptor and folder settings for one start. A
 * started child is reaped either by the polling wait, which turns its status into one number, or
 * by a detached thread. Use one of the two per pid, since a reaped pid may be given to another
 * process.
 */
#include "Support/Posix/Support_ProcessPosix.h"

#include "Platform/Platform_Thread.h"
#include "Support/Support_MessagePump.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Owns the spawn attributes and file actions for one start.
class CSpawnSetup {
public:
    CSpawnSetup()
    {
        m_ok = posix_spawnattr_init(&m_attributes) == 0;
        // The init call stands before `&& m_ok` so it runs even after the first one failed: the
        // destructor destroys both objects.
        m_ok = posix_spawn_file_actions_init(&m_actions) == 0 && m_ok;
    }
    ~CSpawnSetup()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    bool Prepare(const char* folder)
    {
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        // Without the two flags the signal sets would be ignored. The folder change happens in the
        // child before the exec, so a relative program path containing "/" is resolved from
        // `folder`.
        return m_ok && posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
               posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0 &&
               (!folder || !*folder || posix_spawn_file_actions_addchdir_np(&m_actions, folder) == 0);
    }

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes{};
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

// Exit code 3 gives 3; an end by SIGKILL (9) gives 137, the same as a plain exit with 137.
int ExitStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

bool Support_SpawnProcess(const std::vector<std::string>& argv, const char* folder, pid_t* pid)
{
    if (argv.empty() || argv[0].empty() || !pid)
        return false;
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    CSpawnSetup setup;
    if (!setup.Prepare(folder))
        return false;
    pid_t child = 0;
    // The result is itself the error number, so errno is not consulted; `*pid` is written only on
    // success.
    if (posix_spawnp(&child, pointers[0], setup.Actions(), setup.Attributes(), pointers.data(), environ) != 0)
        return false;
    *pid = child;
    return true;
}

int Support_WaitForProcess(pid_t pid, int pollMs)
{
    for (;;) {
        int status = 0;
        const pid_t answer = waitpid(pid, &status, WNOHANG);
        if (answer == pid)
            return ExitStatus(status);
        // 0 (still running) and an interrupted call both go on to the pump and the next poll.
        if (answer < 0 && errno != EINTR)
            return -1;
        Support_PumpMessages();
        Platform_Sleep(pollMs);
    }
}

void Support_ReapProcessLater(pid_t pid)
{
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to spare: the child stays unreaped until the process ends.
    }
}
