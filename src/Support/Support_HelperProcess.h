// A helper: a program started afresh by exec to do one job in a process of its own, as a rule the
// running program itself with words of its own (a message box, the shader translator); the program
// that starts it is its parent. Never a bare fork: the parent holds the display, the GL context
// and audio threads, which a forked copy would share and break at its exit. The two talk over one
// socket, the helper's descriptor SUPPORT_HELPER_FD; the helper keeps the parent's standard input,
// output and error and no other file of the parent's. The helper leads a process group of its own
// (so a terminal's Ctrl-C reaches only the parent, which ends it) and takes the default action of
// SIGTERM, SIGINT and SIGHUP.
//
// A helper ends when its parent ends, whatever the way (a SIGKILL or a crash of the parent
// included): the system kills it when the thread that started it ends, so a helper is started,
// used and ended on one thread.
//
// Every wait has one deadline, a time point on HelperClock (kHelperNoDeadline: none).
//
// What the helper sends is read as untrusted: the parent asks for exact byte counts and decides
// what they mean.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The helper's end of the socket.
constexpr int SUPPORT_HELPER_FD = 3;

// The exit code of a helper that ran out of memory (it ends with this code rather than crash on a
// failed allocation), and of one that used up its processor time (Support_HelperBoundProcessorTime).
constexpr int SUPPORT_HELPER_OUT_OF_MEMORY = 86;
constexpr int SUPPORT_HELPER_OUT_OF_TIME = 87;

using HelperClock = std::chrono::steady_clock;
using HelperDeadline = HelperClock::time_point;
constexpr HelperDeadline kHelperNoDeadline = HelperDeadline::max();

struct HelperLimits {
    uint64_t stackBytes = 0;   // the main thread's stack; 0 keeps the parent's limit
    uint64_t memoryBytes = 0;  // the whole address space (under a sanitizer, resident memory); 0 unbounded
    bool quiet = false;        // the helper's standard error goes nowhere (its failures are the parent's to tell)
};

// How a wait for the helper ended.
enum HelperWait {
    HELPER_DONE,     // every byte was sent or came
    HELPER_CLOSED,   // the helper closed its end (or ended) first
    HELPER_LATE,     // the deadline passed first
    HELPER_STOPPED,  // keepWaiting answered false
};

// How a helper ended: by a signal, with an exit code, or not known (never started, or not reaped).
struct HelperExit {
    int signal = 0;
    int code = -1;
};

class CHelperProcess {
public:
    CHelperProcess() = default;
    ~CHelperProcess();
    CHelperProcess(const CHelperProcess&) = delete;
    CHelperProcess& operator=(const CHelperProcess&) = delete;

    // Starts `program` with `arguments` (the first is the program's name); false when no helper
    // could start. A helper already running is killed first.
    bool Start(const char* program, const std::vector<std::string>& arguments, const HelperLimits& limits = {});
    bool Running() const { return m_pid > 0; }
    // Sends every byte by the deadline; between polls keepWaiting (may be null) may end the wait.
    HelperWait Send(const void* bytes, size_t size, HelperDeadline deadline, bool (*keepWaiting)());
    // Reads exactly `size` bytes by the deadline, as Send waits.
    HelperWait Receive(void* bytes, size_t size, HelperDeadline deadline, bool (*keepWaiting)());
    // As Receive, but takes what comes first: at least one byte and at most `capacity` (*got).
    HelperWait ReceiveSome(void* bytes, size_t capacity, size_t* got, HelperDeadline deadline, bool (*keepWaiting)());
    // Ends the helper and reaps it: HELPER_WAIT waits a moment for a helper that is ending of itself,
    // HELPER_ASK sends it SIGTERM first, and either kills it when it has not ended by then;
    // HELPER_KILL kills it at once. Nothing when none runs.
    enum EndHow { HELPER_WAIT, HELPER_ASK, HELPER_KILL };
    HelperExit End(EndHow how);

private:
    // Waits until the socket is ready for `events` (POLLIN, POLLOUT); HELPER_DONE when it is.
    HelperWait WaitReady(short events, HelperDeadline deadline, bool (*keepWaiting)());
    // Where no limit of the system holds the helper's memory, it is watched here while the parent
    // waits; true (the helper killed) once it passed the bound.
    bool OverMemory();

    int m_pid = -1;
    int m_socket = -1;
    uint64_t m_watchedBytes = 0;  // the resident memory watched by OverMemory; 0: none
    bool m_overMemory = false;
};

// The words of a message between a helper and its parent: 32 bits, lowest byte first; a text is its
// byte count as a word, then its bytes.
inline void Support_HelperPutWord(std::string& out, uint32_t word)
{
    const char bytes[4] = {static_cast<char>(word & 0xFF), static_cast<char>((word >> 8) & 0xFF),
                           static_cast<char>((word >> 16) & 0xFF), static_cast<char>(word >> 24)};
    out.append(bytes, 4);
}

inline void Support_HelperPutText(std::string& out, std::string_view text)
{
    Support_HelperPutWord(out, static_cast<uint32_t>(text.size()));
    out += text;
}

inline uint32_t Support_HelperWordAt(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The running program's own file, to start it again as a helper.
const char* Support_OwnProgram();

// In the helper: reads exactly `size` bytes from the parent (false at its end), and sends every byte.
bool Support_HelperRead(void* bytes, size_t size);
bool Support_HelperWrite(const void* bytes, size_t size);
// In the helper: the work from here on may use `bound` of processor time, after which the helper
// ends with SUPPORT_HELPER_OUT_OF_TIME, whether or not its parent still waits; each call sets the
// bound afresh (zero lifts it). False when no bound could be set.
bool Support_HelperBoundProcessorTime(std::chrono::milliseconds bound);
