// What the pool-configuration tests share: the object model with the
// registry, a registry parsed from a text and installed as the Core's while
// a test runs, and further contexts stacked over "Main" for the duration of
// a test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igMemoryPoolInfoList.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {

class PoolConfigurationTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartRegistryModel();
    igMemoryPoolContextInfo::registerClass();
    igMemoryPoolStatisticsInfo::registerClass();
    state_ = igCoreState::getInstance();
    previousRegistry_ = state_->_registry;
  }
  void TearDown() override {
    state_->_registry = previousRegistry_;
    for (; pushed_ > 0; --pushed_) igPopMemoryPoolContext();
    for (igObject* object : made_) object->release();
  }

  // A registry holding the text, installed as the Core's until the end of
  // the test.
  igRegistry* useSettings(const std::string& text) {
    state_->_registry = parsed(text);
    return state_->_registry;
  }
  // A registry holding the text, read as the memory file "corvane.ini";
  // released at the end of the test.
  igRegistry* parsed(const std::string& text) {
    igRegistry* registry = make<igRegistry>();
    files_.add("corvane.ini", text);
    auto* file = make<igMemoryFile>();
    EXPECT_NE(file->openNamed("corvane.ini", "r"), nullptr);
    registry->parse(*file, true);
    file->close();
    files_.clear();
    return registry;
  }
  // A context named `name` with the given flags, current until the end of
  // the test (it falls back to "Main" for the slots it leaves empty).
  igMemoryPoolContext* stackedContext(int flags, const char* name = "Test") {
    auto* context = static_cast<igMemoryPoolContext*>(
        igMetaObject::createInstance(igMemoryPoolContext::getClassMeta(), igGetDefaultMemoryPool()));
    context->setContextName(name);
    context->setFlags(flags);
    made_.push_back(context);
    if (igPushMemoryPoolContext(context) == 0) ++pushed_;
    return context;
  }
  // A definition (released at the end of the test).
  igMemoryPoolInfo* definition(const char* name) {
    auto* info = make<igMemoryPoolInfo>();
    info->setName(name);
    return info;
  }
  template <class T>
  T* make() {
    auto* object = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), igGetDefaultMemoryPool()));
    made_.push_back(object);
    return object;
  }
  static void setText(igStringRef& field, const char* text) { field.adopt(igInternShared(text)); }

  igRegistryTestFiles files_;
  igCoreState* state_ = nullptr;
  igRegistry* previousRegistry_ = nullptr;
  std::vector<igObject*> made_;
  int pushed_ = 0;
};

}  // namespace Gap::Core::testing
