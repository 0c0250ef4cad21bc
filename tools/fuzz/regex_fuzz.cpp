// libFuzzer harness of the regular expressions: each input is a pattern, a
// text and a replacement template (regexHarness.h), compiled, matched,
// copied out and replaced in the engine core started as the game starts it.
// After every input the pools must hold what they held before and their
// heaps must be sound.
//
// With REGEX_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// inputs into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/regexHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int dropReport(int, const char*) { return 0; }

int writeSeeds(const char* folder) {
  const regexharness::Input seeds[] = {
      {false, "a|b|c", "xcx", "[\\0]"},
      {false, "ab*", "abbbc", "<\\0>"},
      {false, "(a)*", "aaa", "\\1"},
      {false, "^b", "ab", ""},
      {false, "b$", "ab", "B"},
      {true, "a", "banana", "o"},
      {true, "x*", "abc", "-"},
      {false, "[]a]+", "a]a]", "\\0\\0"},
      {false, "[a-]|[^z-z]", "-", "\\\\"},
      {false, "([a-z]+)@([a-z]+)\\.(com|org)", "mail joe@host.org now", "\\3:\\2:\\1"},
      {false, "(((((((((a)))))))))", "a", "\\9\\8"},
      {true, "(ab|cd)+e?", "abcdeabe", "\\1"},
      {false, "colou?r", "colour", "\\0"},
      {false, "(a|a)*b", "aaaaaaaaaaaaaaaaaaaaaaaa", ""},
      {false, "(a)*b", std::string(1000, 'a') + "b", ""},
      {false, "x.*y.*z", "xyyxyzz", "."},
  };
  int written = 0;
  for (const regexharness::Input& seed : seeds) {
    const std::string path = std::string(folder) + "/seed_" + std::to_string(written) + ".bin";
    if (!fuzzseed::writeFile(path, regexharness::join(seed))) {
      std::fprintf(stderr, "regex_fuzz: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("regex_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  if (!startEngineCore()) {
    std::fprintf(stderr, "regex_fuzz: the engine core did not start\n");
    std::abort();
  }
  if (const char* folder = std::getenv("REGEX_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzpools::runWithoutGrowth("regex_fuzz", [&] {
    const std::string findings = regexharness::run(data, size);
    if (!findings.empty()) {
      std::fprintf(stderr, "regex_fuzz: %s", findings.c_str());
      std::abort();
    }
  });
  return 0;
}
