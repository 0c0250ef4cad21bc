/*
 * Checks the single Core state: how it comes into being, the values it starts with and the setters
 * of its option texts. Before createInstance() there is no state, and further calls return the
 * same object. The later tests therefore share one state within a process, and the initial values
 * hold only while no earlier test has changed those fields.
 */
#include "engine/core/services/igCoreState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Gap::Core {
namespace {

// Runs in a fresh process (the state, once made, lives for the whole run).
TEST(CoreStateDeathTest, NoStateBeforeTheCoreStarts) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The "threadsafe" style starts the test program anew for this statement, so no other test can
  // have made the state there. The exit code is 0 only if all four conditions hold.
  EXPECT_EXIT(
      {
        const bool before = igCoreState::getInstance() == nullptr;
        igCoreState* state = igCoreState::createInstance();
        std::exit(before && state && igCoreState::getInstance() == state && igCoreState::createInstance() == state
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CoreStateTest, InitialValues) {
  igCoreState* state = igCoreState::createInstance();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->_eventTrackerInitialCapacity, 524288);
  EXPECT_EQ(state->_eventTrackerEventTypeFilter, -1);
  EXPECT_EQ(state->_eventTrackerMarkerTypeFilter, -1);
  EXPECT_EQ(state->_eventTrackerNotificationTypeFilter, -1);
  EXPECT_EQ(state->_eventTrackerNotificationCodeFilter, -1);
  EXPECT_EQ(state->getPrimarySearchDirectory(), nullptr);
  EXPECT_EQ(state->getSecondarySearchDirectory(), nullptr);
}

TEST(CoreStateTest, OptionTextsKeepAtMost127Characters) {
  igCoreState* state = igCoreState::createInstance();
  ASSERT_NE(state, nullptr);
  using Setter = void (igCoreState::*)(const char*);
  struct Case {
    Setter set;
    char* buffer;
  } cases[] = {{&igCoreState::setMemoryEventFormat, state->_memoryEventFormat},
               {&igCoreState::setMarkerEventFormat, state->_markerEventFormat},
               {&igCoreState::setNotificationEventFormat, state->_notificationEventFormat},
               {&igCoreState::setEventTrackerFileName, state->_eventTrackerFileName},
               {&igCoreState::setSystemPoolEventTrackerFileName, state->_systemPoolEventTrackerFileName},
               {&igCoreState::setSymbolsFileName, state->_symbolsFileName}};
  const std::string longText(300, 'a');
  for (const Case& c : cases) {
    (state->*c.set)("short");
    EXPECT_STREQ(c.buffer, "short");
    (state->*c.set)(longText.c_str());
    // Of the 300 characters the first 127 stay, followed by the zero that ends the text.
    EXPECT_EQ(std::string(c.buffer), longText.substr(0, 127));
    (state->*c.set)(nullptr);
    // Null empties the option and must not leave the long text standing.
    EXPECT_STREQ(c.buffer, "");
  }
}

}  // namespace
}  // namespace Gap::Core
