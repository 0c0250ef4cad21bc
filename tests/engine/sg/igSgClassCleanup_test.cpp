// The class-wide objects that scene-graph classes make when they register
// (function lists, shared pools and locks, "shaderInfo", the attribute-stack
// manager's class list) live until the Core's clean-up callbacks run; then
// none of them is left.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igCallbackList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;

using ClassCounts = std::map<std::string, int>;

// The live objects of every pool but the one of the class descriptions, by
// class: an object is a block whose first word is a registered class's
// virtual table.
ClassCounts liveObjectsOutsideMetaData() {
  std::map<void*, std::string> classes;
  Core::__internalObjectList* metas = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < metas->getCount(); ++i) {
    auto* meta = static_cast<Core::igMetaObject*>(metas->get(i));
    if (meta->_vTablePointer) classes[meta->_vTablePointer] = meta->getName();
  }
  struct Walk {
    std::map<void*, std::string>* classes;
    ClassCounts counts;
  } walk{&classes, {}};
  std::set<Core::igMemoryPool*> seen;
  for (int handle = 0; handle < 64; ++handle) {
    Core::igMemoryPool* pool = Core::igGetMemoryPool(handle);
    if (!pool || handle == Core::kIGMemoryPoolHandleMetaData || !seen.insert(pool).second) continue;
    pool->walkBlocks(
        [](void* block, unsigned int size, bool inUse, void* user) {
          auto* w = static_cast<Walk*>(user);
          if (!inUse || size < sizeof(void*)) return 0;
          auto found = w->classes->find(*static_cast<void**>(block));
          if (found != w->classes->end()) ++w->counts[found->second];
          return 0;
        },
        &walk);
  }
  return walk.counts;
}

TEST(igSgClassCleanupTest, TheCoreCallbacksLeaveOnlyWhatTheRegistryAndStatisticsKeep) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  const Core::igCallbackList* callbacks = Core::igCoreState::getInstance()->_coreCallbacks;
  const int firstCallback = callbacks ? callbacks->_count : 0;
  const ClassCounts before = liveObjectsOutsideMetaData();

  Sg::igRegisterSgClasses();
  // Class-wide state that first instances and switches make.
  Sg::igAttrStackManager::instantiateFromPool(nullptr)->release();
  Sg::igKeyflowAnimationState::setKeyflowEnabled(true);
  Sg::igKeyflowAnimationState::setKeyflowEnabled(false);
  EXPECT_NE(liveObjectsOutsideMetaData(), before) << "registration makes class-wide objects";

  callbacks = Core::igCoreState::getInstance()->_coreCallbacks;
  ASSERT_NE(callbacks, nullptr);
  for (int i = firstCallback; i < callbacks->_count; ++i) callbacks->_functions[i]();

  // Keys added to the registry and the traversal statistics published to the
  // statistics context belong to those, not to the library.
  const std::set<std::string> keptByTheCore = {"igRegistrySection", "igRegistryValue", "igStringObj",
                                               "igStatisticDataList", "igBoolList"};
  for (const auto& [name, count] : liveObjectsOutsideMetaData()) {
    const auto was = before.find(name);
    const int added = count - (was == before.end() ? 0 : was->second);
    if (keptByTheCore.count(name)) continue;
    EXPECT_LE(added, 0) << name << " objects left after the clean-up";
  }
}

}  // namespace
