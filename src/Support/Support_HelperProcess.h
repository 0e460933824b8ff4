// A helper process: the running program started afresh by exec with words of its own (never a bare
// fork: the caller holds the display, the GL context and audio threads, which a forked copy would
// share and break at its exit). The two talk over one socket, the child's descriptor
// SUPPORT_HELPER_FD; the child keeps the caller's standard input, output and error and no other
// file of the caller's. The child leads a process group of its own (so a terminal's Ctrl-C reaches
// only the caller, which ends it) and takes the default action of SIGTERM and SIGINT.
//
// What the child sends is read as untrusted: the caller asks for exact byte counts and decides
// what they mean.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The child's end of the socket.
constexpr int SUPPORT_HELPER_FD = 3;

// The exit code of a helper that ran out of memory (it ends with this code rather than crash on a
// failed allocation).
constexpr int SUPPORT_HELPER_OUT_OF_MEMORY = 86;

struct HelperLimits {
    uint64_t stackBytes = 0;   // the main thread's stack; 0 keeps the caller's limit
    uint64_t memoryBytes = 0;  // the whole address space (under AddressSanitizer, resident memory); 0 unbounded
    bool quiet = false;        // the child's standard error goes nowhere (its failures are the caller's to tell)
};

enum HelperReceive {
    HELPER_RECEIVED,  // every byte asked for came
    HELPER_CLOSED,    // the child closed its end (or ended) first
    HELPER_LATE,      // the time given passed first
    HELPER_STOPPED,   // keepWaiting answered false
};

// How a child ended: by a signal, with an exit code, or not known (never started, or not reaped).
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

    // Starts `program` with `arguments` (the first is the program's name); false when no child
    // could start. A child already running is killed first.
    bool Start(const char* program, const std::vector<std::string>& arguments, const HelperLimits& limits = {});
    bool Running() const { return m_pid > 0; }
    // Sends every byte; false when the child is gone or its end is closed.
    bool Send(const void* bytes, size_t size);
    // Reads exactly `size` bytes within `milliseconds` (negative: no limit); between polls
    // keepWaiting (may be null) may end the wait.
    HelperReceive Receive(void* bytes, size_t size, int64_t milliseconds, bool (*keepWaiting)());
    // As Receive, but takes what comes first: at least one byte and at most `capacity` (*got).
    HelperReceive ReceiveSome(void* bytes, size_t capacity, size_t* got, int64_t milliseconds, bool (*keepWaiting)());
    // Ends the child and reaps it: HELPER_WAIT waits a moment for a child that is ending of itself,
    // HELPER_ASK sends it SIGTERM first, and either kills it when it has not ended by then;
    // HELPER_KILL kills it at once. Nothing when none runs.
    enum EndHow { HELPER_WAIT, HELPER_ASK, HELPER_KILL };
    HelperExit End(EndHow how);

    // A monotonic clock in milliseconds, for deadlines over several receives.
    static int64_t NowMilliseconds();

private:
    int m_pid = -1;
    int m_socket = -1;
};

// The running program's own file, to start it again as a helper.
const char* Support_OwnProgram();

// In the child: reads exactly `size` bytes from the caller (false at its end), and sends every byte.
bool Support_HelperRead(void* bytes, size_t size);
bool Support_HelperWrite(const void* bytes, size_t size);
