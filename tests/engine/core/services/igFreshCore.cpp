/*
 * Starts the Core inside a gtest death-test child, runs the body there and turns its findings into
 * the exit code and error output that the parent checks.
 */
#include "tests/engine/core/services/igFreshCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"

namespace Gap::Core::testing {

namespace {

int dropReport(int, const char*) { return 0; }

}  // namespace

void igRunInFreshCore(const std::function<std::string()>& body) { igRunInFreshCore(kDefaultSettingsText, body); }

void igRunInFreshCore(const char* settingsText, const std::function<std::string()>& body) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The setters come before igInitializeCore because the Core starts from the settings text and
  // pool flags they leave. The parent accepts only exit code 0 with an empty error output, so a
  // finding fails the test on both counts.
  EXPECT_EXIT(
      {
        igSetStdOutEcho(false);
        igSetReportHandler(&dropReport);
        igSetDefaultRegistryText(settingsText);
        igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
        igInitializeCore(kCoreHeaderVersion);
        const std::string findings = body();
        if (!findings.empty()) std::fprintf(stderr, "%s", findings.c_str());
        std::fflush(stderr);
        // The Core lives until the process ends: ended without the exit handlers.
        std::_Exit(findings.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace Gap::Core::testing
