// Runs a program of the build as a child process, for the tests of whole
// programs and of how a process ends.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

// Processes that keep every core busy while they live, at the lowest
// priority (nice 19), so that a program run meanwhile is slowed little but
// its threads are scheduled as on a loaded machine: a result that depends
// on thread timing shows. Started and stopped by the test itself; each child
// also ends with its parent.
class BusyCores {
 public:
  BusyCores() = default;
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;
  ~BusyCores() { stop(); }

  // One busy child per online core; nothing when they run already.
  void start() {
    if (!_children.empty()) return;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const pid_t parent = getpid();
    for (long core = 0; core < (cores > 0 ? cores : 1); ++core) {
      const pid_t child = fork();
      if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        setpriority(PRIO_PROCESS, 0, 19);
        volatile unsigned long spin = 0;
        while (true) spin = spin + 1;
      }
      if (child > 0) _children.push_back(child);
    }
  }
  void stop() {
    for (const pid_t child : _children) kill(child, SIGKILL);
    for (const pid_t child : _children) waitpid(child, nullptr, 0);
    _children.clear();
  }
  bool running() const { return !_children.empty(); }

 private:
  std::vector<pid_t> _children;
};
