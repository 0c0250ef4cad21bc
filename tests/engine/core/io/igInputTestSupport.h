// What the input tests share: the input classes registered, a rendering
// context that records what the window asks of it, event functions that
// record what reaches them, and the console controller back at rest
// around each test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/io/igDefaultInterfaceManager.h"
#include "engine/gfx/context/igVisualContext.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"
#include "tests/engine/gfx/context/StandInVisualContext.h"

namespace Gap::Core::testing {

// A rendering context with handle-numbered destinations of the sizes asked
// for (at most 480 x 272), which records the descriptions (thirteen words
// each: callers pass a block that long) and configures.
class igTestVisualContext : public Gfx::StandInVisualContext {
  IG_DECLARE_META(igTestVisualContext)

 public:
  int configure(void* mode) override;
  int createRenderDestination(const Gfx::RenderDestinationDesc* description) override;
  int getRenderDestination() override;
  void getRenderDestinationSize(int handle, int* width, int* height) override;
  void userConstruct(bool fresh) override;
  void userRelease() override;

  static constexpr int kMaxDestinations = 4;

  // Not reflected: the test reads them, the object model leaves them alone.
  int _configureCount;
  int _current;
  int _destinationCount;
  int _widths[kMaxDestinations];
  int _heights[kMaxDestinations];

  // Of every test context: the descriptions' thirteen words as the window
  // passed them, and the number of contexts released.
  static std::vector<std::vector<int32_t>> _descriptions;
  static int _releasedCount;
};

// One event as an installed function received it.
struct igInputEvent {
  std::string kind;
  igWindow* window;
  igController* controller;
  int index;
  float x;
  float y;
  bool operator==(const igInputEvent&) const = default;
};

void PrintTo(const igInputEvent& event, std::ostream* out);

class InputTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A default interface manager whose controller functions record in events().
  igDefaultInterfaceManager* makeRecordingManager();

 public:
  static std::vector<igInputEvent>& events();
};

}  // namespace Gap::Core::testing
