// The main of every test binary: each test runs in a child process of its
// own, forked from a parent that never runs a test, so that every test starts
// from the program's initial state (the engine keeps process-wide state)
// without paying for a program start per test, which dominates under an
// emulator and with the sanitizers.
//
//   <binary> [gtest flags]              every selected test, each in a child
//   <binary> --shard=I/N [gtest flags]  only the tests whose index is I mod N
//   <binary> --in-process [gtest flags] plain GoogleTest, for debuggers
//
// KORU2_TEST_TIMEOUT sets the seconds a test may take (default 600: a
// whole-program test runs several programs, which take minutes under the
// emulator on a busy machine; a hang still ends well within the shard's
// hour).
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_paths.h"

std::filesystem::path koru2SourcePath(const std::filesystem::path& relative) {
  return std::filesystem::path(KORU2_SOURCE_DIR) / relative;
}

namespace {

// GoogleTest's filter patterns: '*' any run of characters, '?' one.
bool globMatches(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*') return globMatches(pattern + 1, text) || (*text && globMatches(pattern, text + 1));
  if (*text == '\0') return false;
  return (*pattern == '?' || *pattern == *text) && globMatches(pattern + 1, text + 1);
}

bool anyMatches(const std::string& patterns, const std::string& name) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(':', start);
    if (end == std::string::npos) end = patterns.size();
    if (globMatches(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

// "positive[-negative]", as --gtest_filter reads it.
bool filterSelects(const std::string& filter, const std::string& name) {
  const size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  if (positive.empty()) positive = "*";
  if (!anyMatches(positive, name)) return false;
  return dash == std::string::npos || !anyMatches(filter.substr(dash + 1), name);
}

bool isDisabled(const std::string& suite, const std::string& test) {
  return suite.rfind("DISABLED_", 0) == 0 || test.rfind("DISABLED_", 0) == 0;
}

std::vector<std::string> selectedTests() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool runDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
  std::vector<std::string> names;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      std::string name = std::string(suite.name()) + "." + info.name();
      if (!runDisabled && isDisabled(suite.name(), info.name())) continue;
      if (filterSelects(filter, name)) names.push_back(std::move(name));
    }
  }
  return names;
}

// Runs GoogleTest's runner once with no test selected and nothing printed,
// so that every child forked after it inherits the runner's code already
// translated when the tests run under an emulator. No test runs: the state
// the children start from stays the program's initial one.
void warmRunner() {
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
  const std::string filter = GTEST_FLAG_GET(filter);
  GTEST_FLAG_SET(filter, "-*");
  if (RUN_ALL_TESTS() != 0) std::fprintf(stderr, "the runner failed with no test selected\n");
  GTEST_FLAG_SET(filter, filter);
  if (printer) listeners.Append(printer);
}

// Runs one test in a child; answers whether it passed, saying why not.
bool runIsolated(const std::string& name, unsigned timeout) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return false;
  }
  if (child == 0) {
    GTEST_FLAG_SET(filter, name);
    GTEST_FLAG_SET(brief, true);
    alarm(timeout);
    const int result = RUN_ALL_TESTS();
    // The test's result is known: the child ends without running the
    // program's exit handlers and static destructors, whose code would be
    // translated afresh in every child under the emulator. A leak check, where
    // the sanitizer makes one, still runs.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    _exit(result);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("waitpid");
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    std::printf("[  FAILED  ] %s: timed out after %u s\n", name.c_str(), timeout);
  else if (WIFSIGNALED(status))
    std::printf("[  FAILED  ] %s: ended by signal %d (%s)\n", name.c_str(), WTERMSIG(status),
                strsignal(WTERMSIG(status)));
  else
    std::printf("[  FAILED  ] %s: exit status %d\n", name.c_str(), WEXITSTATUS(status));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int shard = 0;
  int shards = 1;
  bool inProcess = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    // A death test's re-run of the binary runs its one statement in place.
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) inProcess = true;
    if (std::sscanf(argv[i], "--shard=%d/%d", &shard, &shards) == 2) continue;
    if (std::strcmp(argv[i], "--in-process") == 0) {
      inProcess = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  testing::InitGoogleTest(&argc, argv);
  if (shards < 1 || shard < 0 || shard >= shards) {
    std::fprintf(stderr, "--shard=I/N needs 0 <= I < N\n");
    return 2;
  }
  if (inProcess || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  const char* timeoutText = std::getenv("KORU2_TEST_TIMEOUT");
  const unsigned timeout = timeoutText && std::atoi(timeoutText) > 0 ? std::atoi(timeoutText) : 600;
  const std::vector<std::string> names = selectedTests();
  warmRunner();
  int passed = 0;
  int failed = 0;
  for (size_t i = static_cast<size_t>(shard); i < names.size(); i += static_cast<size_t>(shards))
    (runIsolated(names[i], timeout) ? passed : failed) += 1;
  std::printf("%s, shard %d/%d: %d tests passed, %d failed\n", argv[0], shard, shards, passed, failed);
  return failed == 0 ? 0 : 1;
}
