// Runs a program of the build as a child process, for the tests of whole
// programs and of how a process ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Runs `program` with `args` in `folder` (the current one when empty) and
// waits for it. Answers its exit status, or minus the number of the signal
// that ended it (-127 at most when it could not be started).
inline int runProgram(const char* program, const std::vector<std::string>& args, const std::string& folder = "") {
  const pid_t child = fork();
  if (child == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -127;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -127;
}

// How many times the tests of how a process ends run each ending:
// KORU2_EXIT_RUNS, or `defaultRuns` when it is unset or not a positive number.
inline int exitRuns(int defaultRuns) {
  const char* text = std::getenv("KORU2_EXIT_RUNS");
  const int runs = text ? std::atoi(text) : 0;
  return runs > 0 ? runs : defaultRuns;
}
