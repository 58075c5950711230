#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <sys/types.h>

namespace ardl::test {

// What a system call does in a ChildProcess instead of its work.
struct SyscallRule {
    enum class Action {
        Return, // returns at once: 0 (a write of no bytes) when `value` is 0, else fails with errno `value`
        Stop,   // stops the whole process just before the call (as SIGSTOP would)
        Kill,   // ends the process with SIGSYS
    };
    long number = 0; // SYS_pwrite64, SYS_umask, ...
    Action action = Action::Return;
    int value = 0;
    // With a mask, only calls whose argument `argument` (from 0) has one of
    // the mask's bits set in its low 32 bits (open flags, say).
    int argument = 0;
    unsigned mask = 0;
};

// A forked copy of the test process that runs `body` with some system calls
// changed by a seccomp filter, to meet faults the kernel never gives on
// demand (a write that makes no progress), or to be stopped at a chosen
// call and killed there, as a power cut or `kill -9` would end a run. The
// child exits with what `body` returns. Killed and reaped with the object.
class ChildProcess {
public:
    // Whether this kernel and architecture take the filters (else skip).
    static bool Supported();

    ChildProcess(const std::vector<SyscallRule> &rules, const std::function<int()> &body);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Waits until the child stopped at a Stop rule; false when it ended
    // first or did not stop within a generous deadline.
    bool waitUntilStopped();

    struct End {
        bool ended = false; // false: still running at the deadline (then killed)
        int exitCode = -1;  // when it exited
        int signal = 0;     // when a signal ended it
    };
    // Waits for the child to end, killing it when the deadline passes.
    End wait(std::chrono::seconds deadline = std::chrono::seconds(60));
    // Ends the child at once with SIGKILL.
    void kill();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    End m_end;
};

} // namespace ardl::test
