// A program of the build running as a child process while the test acts on
// it: signals it, watches the files it writes, waits for its end. Every wait
// is bounded, as a guard against a program that hangs, never as a measure
// of speed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Seconds a child may take to reach a state or to end before the test gives
// up on it: far beyond a run under the i386 emulator on a loaded machine.
constexpr int kChildPatienceSeconds = 300;

class ChildProgram {
 public:
  // The status of a child that had to be ended by the test.
  static constexpr int kHung = -1000;

  ChildProgram() = default;
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  ~ChildProgram() {
    if (_pid > 0 && !_ended) {
      ::kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }

  // Starts `program` with `args` in `folder`, its standard output and error
  // into the file `output`, with the environment changed by `environment`
  // ("NAME=value" sets a variable, "NAME" removes it).
  bool start(const char* program, const std::vector<std::string>& args, const std::string& folder,
             const std::string& output, const std::vector<std::string>& environment = {}) {
    _pid = fork();
    if (_pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      // Signals as a program started at a terminal has them, even when the
      // tests run as a background job (which ignores SIGINT).
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
      for (const std::string& change : environment) {
        const size_t equals = change.find('=');
        if (equals == std::string::npos)
          unsetenv(change.c_str());
        else
          setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program));
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program, argv.data());
      _exit(127);
    }
    return _pid > 0;
  }

  // True while the child has not ended.
  bool running() {
    if (_ended) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
    record(status);
    return false;
  }

  // Polls `ready` until it holds (true), or until the child has ended or
  // kChildPatienceSeconds have passed (false).
  bool waitFor(const std::function<bool()>& ready) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kChildPatienceSeconds);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (ready()) return true;
      if (!running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void signal(int number) {
    if (!_ended) ::kill(_pid, number);
  }

  // The child's exit status, or minus the signal that ended it, once it has
  // ended; kHung when it has not within kChildPatienceSeconds (the test then
  // ends it).
  int end() {
    if (!waitFor([] { return false; }) && running()) {
      ::kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
      _ended = true;
      return kHung;
    }
    return _status;
  }

 private:
  void record(int status) {
    _ended = true;
    _status = WIFSIGNALED(status) ? -WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -127;
  }

  pid_t _pid = -1;
  bool _ended = false;
  int _status = 0;
};
