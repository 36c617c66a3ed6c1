// Runs programs as child processes, each from its argument vector (posix_spawn of the program
// itself, never through a shell, so no argument is ever read as shell syntax), a few at a time,
// with each one's output and errors going to files of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

class ChildProcesses {
  public:
    struct Job {
        std::vector<std::string> argv;  // argv[0] is the program's path
        std::filesystem::path output;   // its standard output, made or replaced
        std::filesystem::path errors;   // its standard error, made or replaced
    };
    struct Outcome {
        bool started = false;
        int status = -1;    // the exit status; 128 + the signal's number when a signal ended it
        std::string error;  // why it did not start
    };

    // Runs every job, at most `atOnce` (1 or more) at the same time, starting the next as soon
    // as one ends; returns when all have ended, with one outcome per job in the jobs' order.
    static std::vector<Outcome> Run(const std::vector<Job>& jobs, int atOnce);

    // The path of the running program, for starting more of it.
    static std::filesystem::path Self();
};

}  // namespace app
