/*
 * Checks how a context finds, creates, keeps and notifies its extensions. A request by class name
 * returns a fitting instance the context already holds, or creates one, asks it whether it can
 * attach and attaches it; the records of usable extension classes are built on first need. Small
 * classes registered here cover the separate outcomes: accepted, refused, abstract, replaced by a
 * proxy, or registered late. Some of them write to a shared log, which the fixture clears before
 * each test. Registration lasts for the whole process, so two tests skip themselves when the run
 * order does not suit them.
 */
#include "engine/core/object/igContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igContextExtInfo.h"
#include "engine/core/object/igContextExtInfoList.h"
#include "engine/core/object/igContextExtList.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// A context the tests can create (igContext itself is abstract).
class igTestContext : public igContext {
  IG_DECLARE_META(igTestContext)
};

// Remembers what its context told it.
class igTestExtFirst : public igContextExt {
  IG_DECLARE_META(igTestExtFirst)

 public:
  // The name comes from the object's own class, so an igTestExtSecond, which inherits both
  // methods, still appears in the log under its own name.
  void attach(igContext*) override { igTestLog().push_back("attach " + std::string(getClassName())); }
  void notify(igContext*) override { igTestLog().push_back("notify " + std::string(getClassName())); }
};

// Derives from igTestExtFirst so that one held instance can answer requests for either name.
class igTestExtSecond : public igTestExtFirst {
  IG_DECLARE_META(igTestExtSecond)
};

// Refuses every context.
class igTestExtRefusing : public igContextExt {
  IG_DECLARE_META(igTestExtRefusing)

 public:
  // A result of 0 turns the context away. The call is counted in a static because the refused
  // object is gone before the test can look at it.
  int canAttach(igContext*) override {
    ++asked;
    return 0;
  }
  static inline int asked = 0;
};

// Abstract without a proxy: never an extension of its own.
class igTestExtAbstract : public igContextExt {
  IG_DECLARE_META(igTestExtAbstract)
};

// Abstract; its proxy names the platform class below.
class igTestExtNeutral : public igContextExt {
  IG_DECLARE_META(igTestExtNeutral)
};

class igTestExtPlatform : public igTestExtNeutral {
  IG_DECLARE_META(igTestExtPlatform)
};

// Registered only after a context has built its records.
class igTestExtLate : public igContextExt {
  IG_DECLARE_META(igTestExtLate)
};

namespace {
// Runs as the class's field setup. Without the proxy igTestExtNeutral would behave like
// igTestExtAbstract and give no extension.
void setupNeutralFields() { igTestExtNeutral::_Meta->_abstractProxy = &igProxyTo<igTestExtPlatform>; }
}  // namespace

IG_DEFINE_META(igTestContext, igContext)
IG_DEFINE_META(igTestExtFirst, igContextExt)
IG_DEFINE_META(igTestExtSecond, igTestExtFirst)
IG_DEFINE_META(igTestExtRefusing, igContextExt)
IG_DEFINE_META(igTestExtAbstract, igContextExt, .abstract = true)
IG_DEFINE_META(igTestExtNeutral, igContextExt, .abstract = true, .fieldSetup = &setupNeutralFields)
IG_DEFINE_META(igTestExtPlatform, igTestExtNeutral)
IG_DEFINE_META(igTestExtLate, igContextExt)

namespace {

// Runs before any test extension class is registered (the fixture below
// registers them); skipped when the run order put them in place already.
TEST(ContextWithoutExtensionsTest, AContextWithoutExtensionClassesHasNoList) {
  igStartObjectListModel();
  // Only a class that can yield an extension spoils this test: a concrete one, or an abstract one
  // with a proxy. An abstract class without a proxy may be present.
  for (int k = 1; k < igContextExt::_Meta->getDescendantCount(); ++k) {
    igMetaObject* meta = igContextExt::_Meta->getDescendant(k);
    if (!meta->_abstractState || meta->_abstractProxy) GTEST_SKIP() << "extension classes exist already";
  }
  igTestContext::registerClass();
  auto* context = static_cast<igContext*>(igMetaObject::createInstance(igTestContext::_Meta));
  ASSERT_NE(context, nullptr);
  // No records at all are reported as null even though the list object exists, so callers must
  // test the result before reading it.
  EXPECT_EQ(context->getExtensionList(), nullptr);
  EXPECT_NE(context->_pExtList, nullptr) << "the records were built, and are empty";
  EXPECT_EQ(context->_iNumExts, 0);
  EXPECT_EQ(context->getExtension("igContextExt"), nullptr);
  context->release();
}

class ContextTest : public ObjectListTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    // The flag outlives the fixture object, so the classes are registered once per process.
    // igTestExtLate is left out because its test needs it unknown while the records are built.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igTestContext::registerClass();
      igTestExtFirst::registerClass();
      igTestExtSecond::registerClass();
      igTestExtRefusing::registerClass();
      igTestExtAbstract::registerClass();
      igTestExtNeutral::registerClass();
      igTestExtPlatform::registerClass();
    }
    ObjectListTestBase::SetUp();
    igTestLog().clear();
    context_ = make<igTestContext>();
  }
  // A null list, which is how a context reports that it has no records, gives an empty vector.
  static std::vector<std::string> recordNames(igContextExtInfoList* list) {
    std::vector<std::string> names;
    for (int i = 0; list && i < list->getCount(); ++i)
      names.push_back(static_cast<igContextExtInfo*>(list->get(i))->getName());
    return names;
  }

  igContext* context_ = nullptr;
};

TEST_F(ContextTest, TheBaseClassesAreAbstract) {
  EXPECT_EQ(igMetaObject::createInstance(igContext::_Meta, pool_->get()), nullptr);
  EXPECT_EQ(igMetaObject::createInstance(igContextExt::_Meta, pool_->get()), nullptr);
  auto* info = make<igContextExtInfo>();
  EXPECT_EQ(info->_pMeta, nullptr);
  EXPECT_EQ(info->getName(), nullptr);
  EXPECT_EQ(info->_pVendorName, nullptr);
  EXPECT_EQ(context_->isReady(), 1);
  EXPECT_EQ(igContextList::_Meta->_parent->getName(), std::string("igNonRefCountedObjectList"));
}

// The three lists hold their element classes; the contexts' list holds its
// contexts without references, and a record's name goes with the record.
TEST_F(ContextTest, ListsHoldTheirElementsAndARecordReleasesItsName) {
  EXPECT_EQ(make<igContextExtInfoList>()->getElementMeta(), igContextExtInfo::_Meta);
  EXPECT_EQ(make<igContextExtList>()->getElementMeta(), igContextExt::_Meta);
  auto* contexts = make<igContextList>();
  EXPECT_EQ(contexts->getElementMeta(), igContext::_Meta);
  const int count = context_->getRefCount();
  // The address of the pointer serves as an array of one element.
  contexts->appendArray(1, &context_);
  EXPECT_EQ(contexts->get(0), context_);
  EXPECT_EQ(context_->getRefCount(), count) << "held without a reference";

  const char* name = igInternShared("igContextTestName");
  igStringRef held;
  // The adopted reference is the only one at this point. Assigning the text to the record raises
  // the count to 2, and releasing the record brings it back to 1.
  held.adopt(name);
  auto* info = make<igContextExtInfo>(false);
  info->_pName = held;
  EXPECT_EQ(held.getHeader()->refCount, 2);
  info->release();
  EXPECT_EQ(held.getHeader()->refCount, 1);
}

TEST_F(ContextTest, RecordsListTheClassesThatCanBeCreated) {
  EXPECT_EQ(context_->_pExtList, nullptr) << "built on first need";
  EXPECT_NE(context_->_pExtInstances, nullptr) << "created with the context";
  igContextExtInfoList* records = context_->getExtensionList();
  ASSERT_NE(records, nullptr);
  std::vector<std::string> names = recordNames(records);
  // igTestExtNeutral is listed although it is abstract, because its proxy leads to a class that
  // can be created.
  for (const char* name :
       {"igTestExtFirst", "igTestExtSecond", "igTestExtRefusing", "igTestExtNeutral", "igTestExtPlatform"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(std::find(names.begin(), names.end(), "igTestExtAbstract"), names.end());
  EXPECT_EQ(context_->_iNumExts, records->getCount());
  auto* first = static_cast<igContextExtInfo*>(records->get(0));
  EXPECT_EQ(first->_pMeta, igMetaObject::findMetaObject(first->getName()));
  EXPECT_EQ(context_->getExtensionList(), records) << "built once";
}

TEST_F(ContextTest, AnExtensionIsCreatedOnceAndAttached) {
  // Taken as a baseline, so that both requests together must add exactly one instance.
  const int before = igTestExtFirst::_Meta->getInstanceCount(false);
  igContextExt* extension = context_->getExtension("igTestExtFirst");
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->getMeta(), igTestExtFirst::_Meta);
  EXPECT_EQ(extension->getMemoryPool(), pool_->get()) << "made in the context's pool";
  // The caller gets a borrowed pointer: the count stays at 1, so releasing it would take away the
  // context's own reference.
  EXPECT_EQ(extension->getRefCount(), 1) << "held by the context's list only";
  EXPECT_EQ(igTestLog(), (std::vector<std::string>{"attach igTestExtFirst"}));

  EXPECT_EQ(context_->getExtension("igTestExtFirst"), extension);
  EXPECT_EQ(igTestExtFirst::_Meta->getInstanceCount(false), before + 1);
  EXPECT_EQ(context_->_pExtInstances->getCount(), 1);
  EXPECT_EQ(context_->findExtensionInstance(igContextExt::_Meta), extension);
}

TEST_F(ContextTest, AnExistingExtensionOfADerivedClassAnswersForItsBase) {
  // The derived class has to be requested first. Once it is held, the request for its base finds
  // it and creates nothing.
  igContextExt* second = context_->getExtension("igTestExtSecond");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(context_->getExtension("igTestExtFirst"), second);
}

TEST_F(ContextTest, UnknownAndAbstractNamesGiveNothing) {
  // The names fail for different reasons: the first belongs to no class, the next two are
  // abstract, and igTestContext is a class that can be created but is not an extension.
  const char* const names[] = {"igTestExtNone", "igTestExtAbstract", "igContextExt", "igTestContext", "", nullptr};
  for (const char* name : names) EXPECT_EQ(context_->getExtension(name), nullptr) << (name ? name : "null");
  EXPECT_EQ(context_->_pExtInstances->getCount(), 0);
}

TEST_F(ContextTest, AnAbstractClassWithAProxyGivesThePlatformClass) {
  igContextExt* extension = context_->getExtension("igTestExtNeutral");
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->getMeta(), igTestExtPlatform::_Meta);
  // The platform class derives from the neutral one, so the held instance fits the second request
  // too.
  EXPECT_EQ(context_->getExtension("igTestExtNeutral"), extension);
}

TEST_F(ContextTest, ARefusedExtensionIsDestroyedAndAskedAgainLater) {
  // The counter is static and keeps its value between runs of the test in one process.
  igTestExtRefusing::asked = 0;
  EXPECT_EQ(context_->getExtension("igTestExtRefusing"), nullptr);
  EXPECT_EQ(context_->getExtension("igTestExtRefusing"), nullptr);
  // One question per request shows that a refusal is not remembered; the checks after it show that
  // no refused object stays behind.
  EXPECT_EQ(igTestExtRefusing::asked, 2);
  EXPECT_EQ(igTestExtRefusing::_Meta->getInstanceCount(false), 0);
  EXPECT_EQ(context_->_pExtInstances->getCount(), 0);
}

TEST_F(ContextTest, ExtensionsAreToldInListOrderAndGoWithTheContext) {
  auto* context = make<igTestContext>(false);
  // With no extension held yet, this call has nobody to notify and must still be harmless.
  context->notifyExtensions();
  // igTestExtFirst must come before igTestExtSecond. The other way round, the held igTestExtSecond
  // would answer for its base, and the log would show one notification instead of two.
  ASSERT_NE(context->getExtension("igTestExtFirst"), nullptr);
  ASSERT_NE(context->getExtension("igTestExtPlatform"), nullptr);
  ASSERT_NE(context->getExtension("igTestExtSecond"), nullptr);
  // Drops the attach entries. igTestExtPlatform overrides neither method, so it is held but does
  // not appear in the log.
  igTestLog().clear();
  context->notifyExtensions();
  EXPECT_EQ(igTestLog(), (std::vector<std::string>{"notify igTestExtFirst", "notify igTestExtSecond"}));
  const int live = igTestExtSecond::_Meta->getInstanceCount(false);
  context->release();
  EXPECT_EQ(igTestExtSecond::_Meta->getInstanceCount(false), live - 1);
}

TEST_F(ContextTest, AClassRegisteredLaterGetsItsRecordOnRequest) {
  // The class stays registered once this test has run, so a repeat in the same process can no
  // longer show the late case. _Meta may still be null here and is tested first.
  if (igTestExtLate::_Meta && igTestExtLate::_Meta->isComplete()) GTEST_SKIP() << "registered by an earlier run";
  // Builds the records while the class is unknown. Otherwise it would be part of the first build
  // and the count could not grow by one.
  ASSERT_NE(context_->getExtensionList(), nullptr);
  const int records = context_->_iNumExts;
  {
    // The class's meta object and descriptors live on with the Core.
    const int64_t before = igCoreState::_objectsAlive;
    igTestExtLate::registerClass();
    // Raises the fixture's baseline by what registration left alive, so those lasting objects are
    // not counted against this test.
    aliveAtStart_ += igCoreState::_objectsAlive - before;
  }
  igContextExt* late = context_->getExtension("igTestExtLate");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(context_->_iNumExts, records + 1);
  EXPECT_EQ(recordNames(context_->_pExtList).back(), "igTestExtLate");
  EXPECT_EQ(context_->getExtension("igTestExtLate"), late);
  EXPECT_EQ(context_->_iNumExts, records + 1) << "found among the records now";
}

}  // namespace
}  // namespace Gap::Core::testing
