// Runs a check in a fresh process in which the Core started as the game
// starts it (its settings text, separate pools), for the tests of what the
// start-up builds: it runs once per process.
#pragma once

#include <functional>
#include <string>

// In a body: adds the condition's text to the body's `findings` text when
// the condition does not hold.
#define CHECK_THAT(condition)                      \
  do {                                             \
    if (!(condition)) findings += #condition "\n"; \
  } while (false)

namespace Gap::Core::testing {

// Runs `body` in a fresh process (a death test of the "threadsafe" style
// runs the test binary anew) once the Core runs. The test fails, showing
// the text, when `body` answers a non-empty text (or the process ends
// otherwise). Reports are dropped.
void igRunInFreshCore(const std::function<std::string()>& body);
// The same with the Core started from another settings text.
void igRunInFreshCore(const char* settingsText, const std::function<std::string()>& body);

}  // namespace Gap::Core::testing
