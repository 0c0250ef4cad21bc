// The static graphs' buffer count from the registry, read when the class
// registers.
#include "engine/sg/igStaticGraph.h"

#include <gtest/gtest.h>

#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/sg/igSgSettings.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

TEST(igStaticGraphTest, AMissingBufferCountIsAddedWithItsDefault) {
  // With no registry text given, the key is absent, so the count of 1 has to come from the
  // default.
  testing::startSgCore();
  EXPECT_EQ(igStaticGraph::getTransformBufferCount(), 1);
  // Starts at 0, not 1, so the final check passes only if the lookup finds the added entry.
  int stored = 0;
  EXPECT_TRUE(igSgRegistry()->getIntValue(kSgRegistrySection, "staticGraphTransformBufferCount", stored, 0, false));
  EXPECT_EQ(stored, 1);
}

TEST(igStaticGraphTest, TheRegistrysBufferCountIsKept) {
  // 3 differs from the default of 1, so a default overwriting the entry would show.
  testing::startSgCore("[SG]\nstaticGraphTransformBufferCount = 3\n");
  EXPECT_EQ(igStaticGraph::getTransformBufferCount(), 3);
  auto* graph = testing::createByName<igStaticGraph>("igStaticGraph");
  EXPECT_EQ(graph->_instanceBufferCount, 1) << "each graph's own count keeps its default";
  // The test owns the reference from createByName.
  graph->release();
}

}  // namespace
}  // namespace Gap::Sg
