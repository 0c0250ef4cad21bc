// The IGB reader's fuzz harness run over its own seeds and its regression
// files, as the fuzzer starts from them: each file is read and what it gave
// is used as the game would use it (tools/fuzz/igbUseHarness.h: deep copies,
// a write into memory, drawing on the console context), twice; the second
// time must give back every byte of pool memory it took, and the pools'
// heaps must stay sound. One test for each group of seeds: the generator's
// files, one object of every persistent class of each library (the
// attribute classes' objects among the attribute files), the geometry files,
// the attribute files and the regression folder.
//
// A file that crashes the test is named on the standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/GameMemorySizes.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/igbSeeds.h"
#include "tools/fuzz/igbUseHarness.h"

namespace Gap::Core::testing {

namespace {

int dropReport(int, const char*) { return 0; }

// The name of the file in use, for the crash handler.
const char* gFileInUse = nullptr;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPreviousActions[std::size(kCrashSignals)];

// Names the file in use, then puts the previous handlers back: a fault
// repeats and reaches them, abort raises its signal again.
void nameFileInUse(int) {
  if (gFileInUse) {
    constexpr char kText[] = "crashed while using the IGB file ";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)!write(STDERR_FILENO, gFileInUse, std::strlen(gFileInUse));
    (void)!write(STDERR_FILENO, "\n", 1);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &gPreviousActions[i], nullptr);
}

void nameFilesThatCrash() {
  struct sigaction action {};
  action.sa_handler = &nameFileInUse;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &gPreviousActions[i]);
}

// The Core as the game starts it (game/app/EngineStart.cpp), every library
// registered, reports dropped.
void startAsTheGame() {
  igSetReportHandler(&dropReport);
  setGameMemorySizes();
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  igSetDefaultRegistryText(kDefaultSettingsText);
  igInitializeCore(kCoreHeaderVersion);
  igbgen::igIGBSinkFile::registerClass();
  igbuse::registerLibraries();
}

// The class seeds of one library's classes (null: those no library lists).
fuzzseed::Seeds librarySeeds(const char* library, std::string& failures) {
  std::vector<igMetaObject*> classes;
  for (igMetaObject* meta : fuzzseed::igb::seedClasses()) {
    const char* of = igLibraryOf(meta);
    if (library ? of && std::strcmp(of, library) == 0 : !of) classes.push_back(meta);
  }
  return fuzzseed::igb::classSeeds(classes, failures);
}

fuzzseed::Seeds seedsOf(const std::string& group, std::string& failures) {
  if (group == "generator") return fuzzseed::igb::generatorSeeds(failures);
  if (group == "geometry") return fuzzseed::igb::geometrySeeds(failures);
  if (group == "attributes") return fuzzseed::igb::attributeSeeds(failures);
  if (group == "regressions") return igFuzzRegressionFiles("tests/engine/core/io/fuzz_regressions");
  if (group == "unlisted") return librarySeeds(nullptr, failures);
  fuzzseed::Seeds seeds = librarySeeds(group.c_str(), failures);
  if (group == "utils") fuzzseed::igb::addObjectSeeds(seeds, "lib_pump", fuzzseed::igb::floatPump(), failures);
  return seeds;
}

class IGBFuzzSeeds : public ::testing::TestWithParam<const char*> {};

TEST_P(IGBFuzzSeeds, EveryFileIsReadAndUsedGivingBackItsMemory) {
  startAsTheGame();
  std::string failures;
  // Made before the context starts: the class seeds hold a context object
  // of their own.
  const fuzzseed::Seeds seeds = seedsOf(GetParam(), failures);
  EXPECT_EQ(failures, "");
  ASSERT_TRUE(igbuse::startContext());
  nameFilesThatCrash();
  // The regression files hold inputs the reader must refuse.
  const bool mustRead = std::strcmp(GetParam(), "regressions") != 0;
  const std::string findings = igRunFuzzInputs(seeds, [&](const uint8_t* data, std::size_t size) {
    for (const auto& [name, bytes] : seeds)
      if (reinterpret_cast<const uint8_t*>(bytes.data()) == data) gFileInUse = name.c_str();
    std::string problems;
    if (igbuse::readAndUse(data, size) < 0 && mustRead) problems += "the reader refuses it\n";
    return problems + fuzzpools::heapFindings();
  });
  gFileInUse = nullptr;
  EXPECT_EQ(findings, "");
}

INSTANTIATE_TEST_SUITE_P(Groups, IGBFuzzSeeds,
                         ::testing::Values("generator", "core", "math", "utils", "gfx", "attrs", "sg", "unlisted",
                                           "geometry", "attributes", "regressions"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace Gap::Core::testing
