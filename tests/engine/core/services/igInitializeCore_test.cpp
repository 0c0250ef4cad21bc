// The Core's start-up runs once per process: every case runs in a fresh
// process of its own and fails with its findings on the error output.
#include "engine/core/services/igInitializeCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igPSPSystemMemory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "engine/core/services/igStringTable.h"
#include "game/app/DefaultSettingsText.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core {
namespace {

struct Report {
  int level;
  std::string text;
};

// Each case runs in a process of its own, so the list starts empty there and holds only that
// case's reports.
std::vector<Report>& reports() {
  static std::vector<Report> all;
  return all;
}

int recordReport(int level, const char* text) {
  reports().push_back({level, text});
  return 0;
}

// Runs the case in a child process; its findings (one per line) fail it.
void runInFreshProcess(const std::function<std::string()>& body) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The "threadsafe" style runs the binary anew, and the child goes through the test up to its own
  // death test, so no Core state is carried over from the parent or from another case. The parent
  // accepts only exit code 0 with an empty error output; a finding breaks both.
  EXPECT_EXIT(
      {
        igSetStdOutEcho(false);
        igSetReportHandler(&recordReport);
        const std::string findings = body();
        if (!findings.empty()) std::fprintf(stderr, "%s", findings.c_str());
        std::fflush(stderr);
        // The Core lives until the process ends, and its pools keep their
        // records in console memory that the leak checker does not scan:
        // ended without the exit handlers.
        std::_Exit(findings.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The game's default text with lines added to section CORE.
std::string settingsWithCore(const std::string& lines) {
  // The game's text already sets options of CORE, so this opens the section a second time. A key
  // given here wins over the earlier one: a second defaultReportLevel replaces the game's kNotice.
  return std::string(kDefaultSettingsText) + "\n[CORE]\n" + lines;
}

// Text and pool flags must be set before igInitializeCore, which starts the Core from them. A null
// text installs none, for the start-up with defaults. The static copy keeps the characters alive
// after the caller's string is gone.
void startWith(const std::string* text) {
  static std::string kept;
  if (text) {
    kept = *text;
    igSetDefaultRegistryText(kept.c_str());
  }
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  igInitializeCore(kCoreHeaderVersion);
}

constexpr const char* kMismatchStart = "The headers used to build the Corvane Core (version 5000) do not match";

// Counts only error reports that begin with the mismatch text and also name version 4999, the
// wrong number the tests pass, so other errors do not disturb the count.
int mismatchReports() {
  int count = 0;
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  for (const Report& report : reports())
    if (report.level == kError && report.text.rfind(kMismatchStart, 0) == 0 &&
        report.text.find("(version 4999)") != std::string::npos)
      ++count;
  return count;
}

TEST(InitializeCoreDeathTest, TheGameSettingsBuildTheCoreInOrder) {
  runInFreshProcess([] {
    std::string findings;
    const std::string text = kDefaultSettingsText;
    startWith(&text);
    igCoreState* state = igCoreState::getInstance();
    // The checks below read through this pointer, so a missing state ends the case with a finding
    // of its own instead of a crash.
    if (!state) return std::string("no core state\n");
    CHECK_THAT(state->_running);
    CHECK_THAT(state->_initializing);
    CHECK_THAT(state->_registry != nullptr);
    // The CORE options of the game's text are in force.
    CHECK_THAT(igGetDefaultReportLevel() == kNotice);
    CHECK_THAT(state->_failOnDllVersionMismatch);
    // The configured pools exist: they were built from the registry read.
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    CHECK_THAT(main && std::strcmp(main->getContextName(), "Main") == 0);
    // The handle is looked up by the pool's short name, while the pool itself answers its name
    // with the context in front.
    igMemoryPool* user0 = igGetMemoryPool(igFindMemoryPoolHandle("User0"));
    CHECK_THAT(user0 && std::strcmp(user0->getName(), "Main.User0") == 0);
    CHECK_THAT(igGetMemoryPool(kIGMemoryPoolHandleVRAM) != nullptr);
    // The resource manager came before the file context, both in Bootstrap.
    CHECK_THAT(state->_resource && state->_resource == igResource::getInstance());
    CHECK_THAT(state->_fileContext && state->_fileContext == igFileContext::getFileContext());
    igMemoryPool* bootstrap = igGetMemoryPool(kIGMemoryPoolHandleBootstrap);
    CHECK_THAT(state->_resource && state->_resource->getMemoryPool() == bootstrap);
    CHECK_THAT(state->_fileContext && state->_fileContext->getMemoryPool() == bootstrap);
    // Both objects come from one pool, and the lower address is taken as the sign of the earlier
    // creation. This works as long as that pool hands out rising addresses.
    CHECK_THAT(reinterpret_cast<uintptr_t>(state->_resource) < reinterpret_cast<uintptr_t>(state->_fileContext));
    // The "system" directory with its meta-field info.
    igDirectory* system = state->_resource ? state->_resource->getDirectory("system") : nullptr;
    CHECK_THAT(system && system->getInfo("metafield info") != nullptr);
    if (system) system->release();
    // Classes: the object model first, the Core's first classes after it.
    igMetaObject* metaObject = igMetaObject::findMetaObject("igMetaObject");
    igMetaObject* arena = igMetaObject::findMetaObject("igArenaMemoryPool");
    igMetaObject* fileContext = igMetaObject::findMetaObject("igFileContext");
    CHECK_THAT(metaObject && arena && fileContext);
    if (metaObject && arena && fileContext) {
      CHECK_THAT(metaObject->_index < arena->_index);
      CHECK_THAT(arena->_index < fileContext->_index);
    }
    CHECK_THAT(state->_metaObjectCount > 0 && state->_metaObjectCount <= state->_optionsMetaObjectCount);
    // Locks, timer, statistics.
    CHECK_THAT(state->_poolLock && state->_eventLock);
    CHECK_THAT(igGetCoreTimer() != nullptr);
    CHECK_THAT(state->_statisticContext != nullptr);
    if (state->_statisticContext && state->_statisticContext->_groupStatisticList) {
      auto* core = static_cast<igStatisticDataList*>(
          state->_statisticContext->_groupStatisticList->get(IG_STATISTIC_GROUP_CORE));
      // The count is exact, so adding or removing a statistic in this group needs the number
      // changed here.
      CHECK_THAT(core && core->getCount() == 27);
    }
    // Defaults of the options the text does not set.
    CHECK_THAT(state->_resourceTemporaryPool == nullptr);
    CHECK_THAT(state->_resource && state->_resource->_temporaryMemoryPool == nullptr);
    CHECK_THAT(state->_vTableCache == nullptr);
    // A report of any level fails the case, even a notice: the game's own settings have to start
    // the Core silently.
    CHECK_THAT(reports().empty());
    return findings;
  });
}

TEST(InitializeCoreDeathTest, ALaterCallOnlyChecksTheVersion) {
  runInFreshProcess([] {
    std::string findings;
    const std::string text = kDefaultSettingsText;
    startWith(&text);
    igCoreState* state = igCoreState::getInstance();
    igRegistry* registry = state ? state->_registry : nullptr;
    const int classes = state && state->_metaObjects ? state->_metaObjects->getCount() : -1;
    // The second call must leave state, registry and class count as they were and only report the
    // version. The matching version afterwards adds no report, so the count stays at one.
    igInitializeCore(4999);
    CHECK_THAT(igCoreState::getInstance() == state);
    CHECK_THAT(state && state->_registry == registry);
    CHECK_THAT(state && state->_metaObjects->getCount() == classes);
    CHECK_THAT(mismatchReports() == 1);
    igInitializeCore(kCoreHeaderVersion);
    CHECK_THAT(mismatchReports() == 1);
    return findings;
  });
}

TEST(InitializeCoreDeathTest, AFirstCallWithAnotherVersionStartsAndReports) {
  runInFreshProcess([] {
    std::string findings;
    // startWith always passes the matching version, so this case makes its first call by hand. The
    // text is static so that its characters outlive this function.
    static const std::string text = kDefaultSettingsText;
    igSetDefaultRegistryText(text.c_str());
    igInitializeCore(4999);
    CHECK_THAT(igCoreState::getInstance() && igCoreState::getInstance()->_running);
    CHECK_THAT(mismatchReports() == 1);
    return findings;
  });
}

TEST(InitializeCoreDeathTest, NoMismatchReportWhenTheCheckIsOff) {
  runInFreshProcess([] {
    std::string findings;
    const std::string text = settingsWithCore("failOnDllVersionMismatch = false\n");
    startWith(&text);
    // The first start, inside startWith, has read the option; this call brings a wrong version and
    // must stay silent.
    igInitializeCore(4999);
    CHECK_THAT(!igCoreState::getInstance()->_failOnDllVersionMismatch);
    CHECK_THAT(mismatchReports() == 0);
    return findings;
  });
}

TEST(InitializeCoreDeathTest, WithoutATextEveryOptionHasItsDefault) {
  runInFreshProcess([] {
    std::string findings;
    startWith(nullptr);
    igCoreState* state = igCoreState::getInstance();
    if (!state) return std::string("no core state\n");
    CHECK_THAT(state->_registry != nullptr);
    CHECK_THAT(state->_failOnDllVersionMismatch);
    CHECK_THAT(state->_warnOnDllDateMismatch);
    CHECK_THAT(state->_resourceTempMemoryPoolSize == 0);
    CHECK_THAT(state->_stringPoolStatisticsLevel == 0);
    // The cast relies on the instance being the PSP class, which these two flags belong to. By
    // default the graphics pool is added and the volatile one is not.
    auto* systemMemory = static_cast<igPSPSystemMemory*>(igSystemMemory::ensureInstance());
    CHECK_THAT(!systemMemory->_volatilePoolAdded);
    CHECK_THAT(systemMemory->_graphicsPoolAdded);
    CHECK_THAT(state->_fileContext != nullptr);
    return findings;
  });
}

TEST(InitializeCoreDeathTest, ATemporaryResourcePoolOnlyWhenSized) {
  runInFreshProcess([] {
    std::string findings;
    // Without this key the pool does not exist, as the first case checks. A size of 8192 creates
    // it, and the resource manager must be given that same pool.
    const std::string text = settingsWithCore("resourceTempMemoryPoolSize = 8192\n");
    startWith(&text);
    igCoreState* state = igCoreState::getInstance();
    igMemoryPool* pool = state->_resourceTemporaryPool;
    CHECK_THAT(pool != nullptr);
    CHECK_THAT(state->_resource->_temporaryMemoryPool == pool);
    if (pool) {
      void* block = pool->malloc(64);
      CHECK_THAT(block != nullptr);
      if (block) pool->free(block);
    }
    return findings;
  });
}

TEST(InitializeCoreDeathTest, TheTemporaryResourcePoolHasATrackerOfItsOwnWhenTrackersAreSaved) {
  for (bool save : {false, true}) {
    runInFreshProcess([save] {
      std::string findings;
      // useGlobalEventTracker is on in both rounds, so saveEventTrackerOnExit alone decides
      // whether the pool has a tracker of its own.
      const std::string text = settingsWithCore(std::string("resourceTempMemoryPoolSize = 8192\n") +
                                                "useGlobalEventTracker = true\neventTrackerInitialCapacity = 1024\n" +
                                                (save ? "saveEventTrackerOnExit = true\n" : ""));
      startWith(&text);
      igCoreState* state = igCoreState::getInstance();
      igMemoryPool* pool = state->_resourceTemporaryPool;
      if (!pool) return std::string("no temporary pool\n");
      igEventTracker* tracker = pool->getEventTracker();
      CHECK_THAT((tracker != nullptr) == save);
      if (tracker) {
        CHECK_THAT(tracker != state->_globalEventTracker);
        // This tracker does not take its size from eventTrackerInitialCapacity alone: 1024 is
        // configured, yet at least 16384 is expected.
        CHECK_THAT(tracker->_capacity >= 16384);
        CHECK_THAT(tracker->getMemoryPool() == igGetNonTrackedMemoryPool());
      }
      return findings;
    });
  }
}

TEST(InitializeCoreDeathTest, TheClassNameTableNeedsMoveVTablesToScratchPad) {
  struct Case {
    const char* move;
    bool table;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
    runInFreshProcess([&c] {
      std::string findings;
      // The class list is the same in both rounds, so the option alone decides whether a table is
      // built. Being listed is not enough to enter it: igNode with 1 is found, igGroup with 0 is
      // not.
      const std::string text = settingsWithCore(std::string("moveVTablesToScratchPad = ") + c.move +
                                                "\n[CLASSES_TO_VTABLE_CACHE]\nigNode = 1\nigGroup = 0\n");
      startWith(&text);
      igStringTable* table = igCoreState::getInstance()->_vTableCache;
      CHECK_THAT((table != nullptr) == c.table);
      if (table) {
        CHECK_THAT(table->findString("igNode") >= 0);
        CHECK_THAT(table->findString("igGroup") < 0);
      }
      return findings;
    });
  }
}

TEST(InitializeCoreDeathTest, ReportOptionsComeFromSectionCore) {
  // The first case adds no lines and gives the values the other two are measured against: each of
  // those changes only the options its lines name.
  struct Case {
    const char* lines;
    int level;
    bool assertOnErrors;
    bool dialogForStdOut;
  };
  // The game's text sets kNotice; an unknown name parses as kError; without
  // the key the level stays as it was.
  for (const Case& c : {Case{"", kNotice, true, false},
                        Case{"defaultReportLevel = kLoud\nassertOnErrors = false\n", kError, false, false},
                        Case{"enableDialogBoxForStdOut = true\n", kNotice, true, true}}) {
    runInFreshProcess([&c] {
      std::string findings;
      const std::string text = settingsWithCore(c.lines);
      startWith(&text);
      CHECK_THAT(igGetDefaultReportLevel() == c.level);
      CHECK_THAT(igGetAssertOnErrors() == c.assertOnErrors);
      CHECK_THAT(igGetEnableDialogBoxForStdOut() == c.dialogForStdOut);
      // No case has a line for the error-output option, and it must stay on even when its
      // standard-output counterpart changes.
      CHECK_THAT(igGetEnableDialogBoxForStdErr());
      return findings;
    });
  }
}

}  // namespace
}  // namespace Gap::Core

namespace Gap::Core {
namespace {

// Generated settings texts that once broke the start-up.
TEST(InitializeCoreDeathTest, PoolsAliasingEachOtherAreReportedAndLeftToTheDefault) {
  runInFreshProcess([] {
    std::string findings;
    // User0 leads through POOL_A to User1, and User1 through POOL_B back to User0, so following
    // the aliases never reaches a real pool.
    const std::string text = std::string(kDefaultSettingsText) +
                             "\n[MEMORYPOOLS]\nUser0 = POOL_A\nUser1 = POOL_B\n"
                             "[POOL_A]\nAliasedTo = User1\nDirectAlias = true\n"
                             "[POOL_B]\nAliasedTo = User0\nDirectAlias = true\n";
    startWith(&text);
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    int cycles = 0;
    for (const Report& report : reports())
      if (report.level == kError && report.text.find("aliased to itself") != std::string::npos) ++cycles;
    CHECK_THAT(cycles >= 1);
    CHECK_THAT(main->getMemoryPool(kIGMemoryPoolHandleUser0) == igGetDefaultMemoryPool());
    CHECK_THAT(main->getMemoryPool(kIGMemoryPoolHandleUser1) == igGetDefaultMemoryPool());
    CHECK_THAT(igGetDefaultMemoryPool() != nullptr);
    // User2 is outside the cycle and must not end up with the default pool, so the fallback stays
    // limited to the pools concerned.
    CHECK_THAT(main->getMemoryPool(kIGMemoryPoolHandleUser2) != igGetDefaultMemoryPool());
    return findings;
  });
}

TEST(InitializeCoreDeathTest, AUserStatisticCapacityThatDoesNotFitIsRefused) {
  // Added to the 28 that the context keeps as _maxIndex, neither value gives a usable sum: 28 - 29
  // is -1, and 28 + 2147483620 is 2147483648, one more than the largest 32-bit int.
  for (const char* capacity : {"-29", "2147483620"}) {
    runInFreshProcess([capacity] {
      std::string findings;
      const std::string text = settingsWithCore(std::string("userStatisticCapacity = ") + capacity + "\n");
      startWith(&text);
      igStatisticContext* statistics = igCoreState::getInstance()->_statisticContext;
      if (!statistics) return std::string("no statistics context\n");
      int refusals = 0;
      for (const Report& report : reports())
        if (report.level == kError && report.text.find("user statistic capacity") != std::string::npos) ++refusals;
      // The refusal is reported once and does not stop the set-up: the context still counts as
      // configured, with its index limit left at 28.
      CHECK_THAT(refusals == 1);
      CHECK_THAT(statistics->_configured);
      CHECK_THAT(statistics->_maxIndex == 28);
      return findings;
    });
  }
}

TEST(InitializeCoreDeathTest, ALeadByteBeforeALineEndLeavesTheNextLineItsOwn) {
  runInFreshProcess([] {
    std::string findings;
    // 0x81 opens a two-byte character in encodings such as Shift-JIS. A reader that took the line
    // end as the second byte would join the next line to this one and lose the pool size. The
    // level must still read as 3 despite the stray byte.
    const std::string text = settingsWithCore("stringPoolStatisticsLevel = 3\x81\nresourceTempMemoryPoolSize = 8192\n");
    startWith(&text);
    igCoreState* state = igCoreState::getInstance();
    CHECK_THAT(state->_stringPoolStatisticsLevel == 3);
    CHECK_THAT(state->_resourceTemporaryPool != nullptr);
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core
