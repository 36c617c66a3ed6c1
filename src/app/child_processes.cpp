/*
 * Keeps a limited number of child processes going until the job list is used up. Run fills the
 * free slots through Start, then blocks until a child ends, files its status under the job that
 * the pid maps to, and fills the slot again. A job that cannot start only marks its own outcome,
 * and the rest go on.
 */
#include "app/child_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace app {
namespace {

// Starts one job; its pid, or -1 with `error` set.
pid_t Start(const ChildProcesses::Job& job, std::string& error) {
    if (job.argv.empty()) {
        error = "no program to start";
        return -1;
    }
    // These pointers borrow the job's strings, which must outlive the spawn call; the closing null
    // marks the end of the list for the new program.
    std::vector<char*> argv;
    argv.reserve(job.argv.size() + 1);
    for (const std::string& a : job.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, job.output.c_str(), flags, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, job.errors.c_str(), flags, 0644);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message is built from the result and not
    // from errno.
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        error = "cannot start " + job.argv[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

// Turns a waitpid status into one number as shells do: exit code 3 stays 3, and an end by signal 9
// gives 137.
int StatusOf(int waited) {
    if (WIFEXITED(waited)) return WEXITSTATUS(waited);
    if (WIFSIGNALED(waited)) return 128 + WTERMSIG(waited);
    return -1;
}

}  // namespace

std::vector<ChildProcesses::Outcome> ChildProcesses::Run(const std::vector<Job>& jobs, int atOnce) {
    std::vector<Outcome> outcomes(jobs.size());
    std::map<pid_t, size_t> running;  // pid -> job
    size_t next = 0;
    // At least one slot is needed, since with none the loop below would spin without starting
    // anything.
    const size_t most = static_cast<size_t>(std::max(atOnce, 1));
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < most) {
            const size_t i = next++;
            const pid_t pid = Start(jobs[i], outcomes[i].error);
            if (pid < 0) continue;
            outcomes[i].started = true;
            running.emplace(pid, i);
        }
        // Every start in this round failed, so there is no child to wait for; the outer condition
        // decides whether jobs remain.
        if (running.empty()) continue;
        int waited = 0;
        const pid_t pid = waitpid(-1, &waited, 0);
        if (pid < 0) {
            // A signal handler interrupted the wait; the children are still running, so wait
            // again.
            if (errno == EINTR) continue;
            // No child left to wait for (someone else reaped it): nothing more will be heard.
            for (const auto& [p, i] : running)
                outcomes[i].error = "its end was not heard";
            running.clear();
            continue;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;  // a child this call did not start
        outcomes[it->second].status = StatusOf(waited);
        running.erase(it);
    }
    return outcomes;
}

std::filesystem::path ChildProcesses::Self() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("/proc/self/exe") : self;
}

}  // namespace app
