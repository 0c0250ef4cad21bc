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

#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/regexHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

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
  return fuzzseed::writeFiles("regex_fuzz", folder, fuzzseed::numbered(seeds, regexharness::join, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine("regex_fuzz");
  fuzzharness::writeSeedsWhenAsked("REGEX_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput("regex_fuzz", [&] { return regexharness::run(data, size); });
  return 0;
}
