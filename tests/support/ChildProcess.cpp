/*
 * Forks a child that installs a seccomp filter built from the SyscallRule list, runs the body and
 * leaves with `_exit` of its result, while the parent watches it only by polling `waitpid`. A Stop
 * rule traps with SIGSYS, whose handler raises SIGSTOP, so the parent sees a stopped child through
 * `WUNTRACED`. `m_pid`, `m_reaped` and `m_end` are shared by the wait and kill methods: once the
 * child is reaped, later calls return the cached end. The destructor kills and reaps a child that
 * is still running.
 */
#include "ChildProcess.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ardl::test {

namespace {

#if defined(__x86_64__)
// Compared with `seccomp_data.arch`; 0 makes `Supported` return false.
constexpr unsigned FilterArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned FilterArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned FilterArch = 0;
#endif

constexpr auto PollStep = std::chrono::milliseconds(2);
constexpr auto StopDeadline = std::chrono::seconds(60);

// SIGSYS handler: `SECCOMP_RET_TRAP` sends SIGSYS before the call runs, and stopping here holds
// the process at that call.
void stopHere(int)
{
    ::raise(SIGSTOP);
}

bool installFilter(const std::vector<SyscallRule> &rules)
{
    // Calls of another architecture jump to the allow and pass unfiltered; a matching one skips it
    // and loads the call number for the rules.
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, FilterArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const SyscallRule &rule : rules) {
        // Return packs `value` into the data bits: value 5 gives `SECCOMP_RET_ERRNO|5`, so the
        // call fails with errno 5, and value 0 makes it return 0.
        unsigned action = SECCOMP_RET_KILL_PROCESS;
        if (rule.action == SyscallRule::Action::Return)
            action = SECCOMP_RET_ERRNO | (unsigned(rule.value) & SECCOMP_RET_DATA);
        else if (rule.action == SyscallRule::Action::Stop)
            action = SECCOMP_RET_TRAP;
        if (rule.mask == 0) {
            // On a match, fall through to the return; otherwise skip it and reach the next rule.
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(rule.number), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
            continue;
        }
        // The argument's low word (little-endian), then the number again
        // for the rules that follow.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(rule.number), 0, 4));
        // `args` holds 64-bit values, so argument 1 sits at `offsetof(args) + 8`; a 32-bit load
        // there takes its low word.
        program.push_back(
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, unsigned(offsetof(seccomp_data, args) + 8 * size_t(rule.argument))));
        // JSET is taken when the argument has any of the mask's bits; otherwise it skips the
        // return and reaches the reload.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, rule.mask, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
        // The accumulator holds the argument now; the following rules compare the call number.
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Setting no_new_privs first lets a process without privileges install a filter.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A stopped status is neither exited nor signalled, leaving exitCode -1 and signal 0.
ChildProcess::End endOf(int status)
{
    ChildProcess::End end;
    end.ended = true;
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

} // namespace

bool ChildProcess::Supported()
{
    // Computed once: a probe child with no rules exits 0 only if the filter went in, since a
    // failed install exits 126.
    static const bool supported = [] {
        if (FilterArch == 0)
            return false;
        ChildProcess probe({}, [] { return 0; });
        const End end = probe.wait();
        return end.ended && end.exitCode == 0;
    }();
    return supported;
}

ChildProcess::ChildProcess(const std::vector<SyscallRule> &rules, const std::function<int()> &body)
{
    // The parent returns with the pid; when fork fails, `m_pid` is -1, so the wait loops do not
    // run and `kill` returns at once.
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    // Installed before the filter, so a trap is already caught when the first rule can fire.
    struct sigaction stop {};
    stop.sa_handler = stopHere;
    ::sigaction(SIGSYS, &stop, nullptr);
    if (!installFilter(rules))
        ::_exit(126);
    // No exit handlers, no buffers flushed twice: the parent owns those.
    ::_exit(body());
}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::waitUntilStopped()
{
    const auto deadline = std::chrono::steady_clock::now() + StopDeadline;
    while (!m_reaped && m_pid > 0) {
        int status = 0;
        const pid_t got = ::waitpid(m_pid, &status, WNOHANG | WUNTRACED);
        // `WUNTRACED` makes a stop reportable; any other status for this pid means the child
        // ended.
        if (got == m_pid && WIFSTOPPED(status))
            return true;
        if (got == m_pid) {
            m_reaped = true;
            m_end = endOf(status);
            return false;
        }
        // EINTR retries; another error such as ECHILD gives false.
        if (got < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(PollStep);
    }
    return false;
}

ChildProcess::End ChildProcess::wait(std::chrono::seconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!m_reaped && m_pid > 0) {
        int status = 0;
        const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
        if (got == m_pid) {
            m_reaped = true;
            m_end = endOf(status);
            break;
        }
        if (got < 0 && errno != EINTR)
            break;
        // `kill` records SIGKILL as the end, but `ended` is reset so the caller sees a time-out.
        if (std::chrono::steady_clock::now() > until) {
            kill();
            m_end.ended = false;
            break;
        }
        std::this_thread::sleep_for(PollStep);
    }
    return m_end;
}

void ChildProcess::kill()
{
    if (m_reaped || m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // Blocking wait, retried on EINTR; SIGKILL also ends a stopped child, so this returns.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_reaped = true;
    m_end = endOf(status);
}

} // namespace ardl::test
