/*
 * Exercises object copying and comparison through a small class whose hooks write to one shared
 * log. The fixture keeps the creation reference of the objects it makes, releases them at teardown
 * and then checks that the live counts are back where they began. Tests steer behaviour by
 * changing the policies of a single field; these belong to the class's meta and outlive a test, so
 * the fixture saves and restores them. The log is not emptied by the fixture, so a test clears it
 * before the calls it judges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igSmartPointer.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {

namespace {

// One call of a copy or comparison hook.
struct Hook {
  std::string name;
  igObject* self;
  igObject* other;
  // Compares the hook's name as text and both objects by address, so an expected entry also pins
  // which object was the receiver and which the argument.
  bool operator==(const Hook&) const = default;
};

std::vector<Hook>& hooks() {
  static std::vector<Hook> log;
  return log;
}

}  // namespace

// An int, an int whose policies each test sets, and a counted reference
// that shallow copies share and deep copies copy. Its hooks are logged.
class igCopyItem : public igObject {
  IG_DECLARE_META(igCopyItem)

 public:
  // The receiver is the new copy and the argument is the object copied from, so a logged entry
  // reads copy first, source second.
  void userShallowCopy(igObject* source) override { hooks().push_back({"userShallowCopy", this, source}); }
  void userDeepCopy(igObject* source) override { hooks().push_back({"userDeepCopy", this, source}); }
  int userIsAlikeDeep(igObject* other) override {
    hooks().push_back({"userIsAlikeDeep", this, other});
    return answer;
  }
  int userIsAlikeShallow(igObject* other) override {
    hooks().push_back({"userIsAlikeShallow", this, other});
    return answer;
  }
  // There is no second object here, so the entry carries null in its place.
  void trimMemory() override { hooks().push_back({"trimMemory", this, nullptr}); }

  // Starts at 1 from the field table below, since no constructor sets it; the fixture's create
  // then overwrites it.
  int _value;
  int _policy;
  igCopyItem* _link;

  // Returned by both comparison hooks for objects of either class. SetUp puts it back to 1 so that
  // a test which sets 0 does not affect the next.
  static inline int answer = 1;
};

// The same fields, another class.
class igCopyItemDerived : public igCopyItem {
  // Adds no fields, so when two objects with equal values compare as different, the class alone is
  // the reason.
  IG_DECLARE_META(igCopyItemDerived)
};

// The defaults matter to the tests: 1 is what an object shows when nothing was copied into it, and
// 2 is what a policy that resets the field leaves behind.
IG_FIELDS(igCopyItem) = {
    IG_FIELD(igIntMetaField, _value).value(1),
    IG_FIELD(igIntMetaField, _policy).value(2),
    IG_FIELD(igObjectRefMetaField, _link).shallowCopy(igMetaField::kCopyBits).deepCopy(igMetaField::kCopyDeep),
};
IG_DEFINE_META(igCopyItem, igObject, .fields = &igCopyItem::_fields)
IG_DEFINE_META(igCopyItemDerived, igCopyItem)

namespace {

class ObjectCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectModel();
    // Registration lasts for the whole process while SetUp runs before every test, hence the
    // static flag. The base class is registered before the class derived from it.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igCopyItem::registerClass();
      igCopyItemDerived::registerClass();
    }
    policy_ = igCopyItem::getClassMeta()->getMetaFieldByName("_policy");
    // The order here is the order of the indices TearDown uses to put the values back.
    saved_ = {policy_->_shallowCopyMethod, policy_->_deepCopyMethod, policy_->_isAlikeExactlyMethod,
              policy_->_isAlikeDeepMethod, policy_->_isAlikeShallowMethod};
    igCopyItem::answer = 1;
    // Taken after registration, so whatever starting the model created is already part of the
    // baseline.
    alive_ = igCoreState::_objectsAlive;
    instances_ = igCopyItem::getClassMeta()->_instanceCount;
  }
  void TearDown() override {
    // Must come before the count checks below, because these references are what keeps the test's
    // objects alive.
    for (igObject* object : objects_) object->release();
    policy_->_shallowCopyMethod = saved_[0];
    policy_->_deepCopyMethod = saved_[1];
    policy_->_isAlikeExactlyMethod = saved_[2];
    policy_->_isAlikeDeepMethod = saved_[3];
    policy_->_isAlikeShallowMethod = saved_[4];
    EXPECT_EQ(igCoreState::_objectsAlive, alive_) << "live objects must balance";
    EXPECT_EQ(igCopyItem::getClassMeta()->_instanceCount, instances_);
  }

  // Returns a borrowed pointer: the fixture holds the creation reference, so a test must not
  // release the object itself. A null pool means the default one, and _policy keeps its default of
  // 2.
  template <class T = igCopyItem>
  T* create(int value = 1, igMemoryPool* pool = nullptr) {
    auto* item =
        static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), pool ? pool : igGetDefaultMemoryPool()));
    item->_value = value;
    objects_.push_back(item);
    return item;
  }
  // Hands the creation reference of a copy to the fixture.
  igCopyItem* keep(igObject* copy) {
    // A failed copy is passed on as null without being recorded, which lets the test assert on it
    // and keeps TearDown from releasing null.
    if (copy) objects_.push_back(copy);
    return static_cast<igCopyItem*>(copy);
  }
  // Goes through the reference field because _link is counted; a bare pointer store would leave
  // the target one reference short once the holder lets go of it.
  static void link(igCopyItem* holder, igCopyItem* target) {
    static_cast<igObjectRefMetaField*>(igCopyItem::getClassMeta()->getMetaFieldByName("_link"))->assign(holder, target);
  }

  igMetaField* policy_ = nullptr;
  std::vector<int8_t> saved_;
  std::vector<igObject*> objects_;
  int64_t alive_ = 0;
  int instances_ = 0;
};

// --- Copies ----------------------------------------------------------------------------

TEST_F(ObjectCopyTest, AShallowCopySharesTheReferencedObject) {
  igCopyItem* item = create(10);
  igCopyItem* target = create(20);
  link(item, target);
  // Read after linking, so it already includes the reference held by item and any rise comes from
  // the copy alone.
  const int count = target->getRefCount();
  hooks().clear();

  igCopyItem* copy = keep(item->createCopy(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getMeta(), igCopyItem::getClassMeta());
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->_value, 10);
  EXPECT_EQ(copy->_link, target);
  // The copy holds its own count on the shared target although the field's shallow policy is named
  // for copying bits.
  EXPECT_EQ(target->getRefCount(), count + 1);
  EXPECT_EQ(hooks(), (std::vector<Hook>{{"userShallowCopy", copy, item}})) << "no trimming for shallow copies";
}

TEST_F(ObjectCopyTest, ADeepCopyFollowsTheFieldsDeepCopyMethod) {
  igCopyItem* item = create(10);
  igCopyItem* target = create(20);
  link(item, target);
  const int count = target->getRefCount();
  hooks().clear();

  igCopyItem* copy = keep(item->createCopy(1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_value, 10);
  ASSERT_NE(copy->_link, nullptr);
  EXPECT_NE(copy->_link, target);
  EXPECT_EQ(copy->_link->_value, 20);
  // The new link target belongs to the copy alone, so it is not handed to the fixture and goes
  // away with the copy.
  EXPECT_EQ(target->getRefCount(), count);
  // Both sides are trimmed before any field is copied; the hook comes last.
  ASSERT_GE(hooks().size(), 3u);
  EXPECT_EQ(hooks()[0], (Hook{"trimMemory", copy, nullptr}));
  EXPECT_EQ(hooks()[1], (Hook{"trimMemory", item, nullptr}));
  // Looked up from the end rather than at index 2, since copying the linked object may log calls
  // of its own in between.
  EXPECT_EQ(hooks().back(), (Hook{"userDeepCopy", copy, item}));
}

TEST_F(ObjectCopyTest, EachFieldIsCopiedByItsPolicy) {
  struct Case {
    int method;
    int expected;  // destination 5, source 7, default 2
  };
  // Methods 0, 1 and 2 take the source's 7, method 3 resets to the default 2, and 4 and the
  // unknown 9 leave the destination's 5 alone.
  const Case cases[] = {{0, 7}, {1, 7}, {2, 7}, {3, 2}, {4, 5}, {9, 5}};
  // When mode 1 starts, the shallow policy is still 9 from the last case, so a deep copy that read
  // it by mistake would leave 5 where 7 is expected.
  for (int mode : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", method " + std::to_string(c.method));
      (mode == 0 ? policy_->_shallowCopyMethod : policy_->_deepCopyMethod) = static_cast<int8_t>(c.method);
      igCopyItem* source = create(3);
      igCopyItem* destination = create(4);
      source->_policy = 7;
      destination->_policy = 5;
      destination->copy(source, mode);
      EXPECT_EQ(destination->_policy, c.expected);
      EXPECT_EQ(destination->_value, 3) << "the other fields keep their own policies";
    }
  }
}

TEST_F(ObjectCopyTest, OtherCopyModesDoNothing) {
  igCopyItem* item = create(10);
  igCopyItem* other = create(30);
  hooks().clear();
  // Modes other than 0 and 1 return without touching fields or calling hooks, so the 30 survives.
  other->copy(item, 2);
  other->copy(item, -1);
  EXPECT_EQ(other->_value, 30);
  igCopyItem* fresh = keep(item->createCopy(2));
  ASSERT_NE(fresh, nullptr) << "the new object is made, but nothing is copied into it";
  // This is the field table's default, not the 10 held by item.
  EXPECT_EQ(fresh->_value, 1);
  EXPECT_TRUE(hooks().empty());
}

TEST_F(ObjectCopyTest, CopiesLandInTheChosenPool) {
  igMemoryPool* stringPool = igGetMemoryPool(kIGMemoryPoolHandleString);
  // The checks below could not tell the pools apart if these two were the same.
  ASSERT_NE(stringPool, igGetDefaultMemoryPool());
  igCopyItem* item = create(10, stringPool);
  EXPECT_EQ(keep(item->createCopy(0))->getMemoryPool(), stringPool) << "createCopy keeps the object's pool";
  // A null pool does not mean the source's pool: item lives in the string pool, yet this copy
  // lands in the default one.
  EXPECT_EQ(keep(item->createCopyInPool(nullptr, 0))->getMemoryPool(), igGetDefaultMemoryPool())
      << "no pool: the class's own rules";
  igCopyItem* inString = keep(create(11)->createCopyInPool(stringPool, 1));
  EXPECT_EQ(inString->getMemoryPool(), stringPool);
  EXPECT_EQ(inString->_value, 11);
  {
    // The smart pointer releases the copy at the end of this block, so it must not go through keep
    // as well, or it would be released twice.
    igSmartPointer<igObject> copy = item->createCopyInPoolRef(stringPool, 0);
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(copy->getRefCount(), 1) << "the smart pointer owns the creation reference";
    EXPECT_EQ(static_cast<igCopyItem*>(copy.get())->_value, 10);
  }
}

TEST_F(ObjectCopyTest, ACopyThatCannotBeCreatedIsNull) {
  igCopyItem* item = create(10);
  igMetaObject* meta = igCopyItem::getClassMeta();
  // A proxy that yields no class makes creation fail, which is how both copy calls below are
  // driven to null.
  meta->_abstractProxy = [](igMetaObject*, igMemoryPool*) -> igMetaObject* { return nullptr; };
  igObject* copy = item->createCopy(1);
  igSmartPointer<igObject> viaPointer = item->createCopyInPoolRef(nullptr, 0);
  // Put back before the checks, because the meta is shared and later tests could not create
  // objects with the proxy still in place.
  meta->_abstractProxy = nullptr;
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(viaPointer.get(), nullptr);
}

// --- Comparisons -----------------------------------------------------------------------

TEST_F(ObjectCopyTest, AnObjectIsAlikeItselfAndItsCopies) {
  igCopyItem* item = create(10);
  link(item, create(20));
  EXPECT_EQ(item->isAlikeExactly(item), 1);
  EXPECT_EQ(item->isAlikeDeep(item), 1);
  EXPECT_EQ(item->isAlikeShallow(item), 1);
  igCopyItem* deep = keep(item->createCopy(1));
  // The two _link pointers differ here, so the result can only be 1 if the linked objects are
  // compared by content.
  EXPECT_EQ(item->isAlikeDeep(deep), 1) << "the referenced copies compare deeply";
  EXPECT_EQ(item->isAlikeShallow(keep(item->createCopy(0))), 1);
}

TEST_F(ObjectCopyTest, ExactComparisonIgnoresTheHooks) {
  igCopyItem* item = create(10);
  igCopyItem* copy = keep(item->createCopy(0));
  copy->_value = 11;
  hooks().clear();
  // With 11 against 10 all three comparisons fail on the field itself, before a hook could be
  // asked.
  EXPECT_EQ(item->isAlikeExactly(copy), 0);
  EXPECT_EQ(item->isAlikeDeep(copy), 0);
  EXPECT_EQ(item->isAlikeShallow(copy), 0);
  EXPECT_TRUE(hooks().empty()) << "the hooks decide only when every field is alike";
  copy->_value = 10;
  // The fields match again and the hooks would now say no, so a result of 1 shows that the exact
  // comparison does not consult them.
  igCopyItem::answer = 0;
  EXPECT_EQ(item->isAlikeExactly(copy), 1);
}

TEST_F(ObjectCopyTest, DeepAndShallowComparisonsEndWithTheirHooks) {
  igCopyItem* item = create(10);
  igCopyItem* copy = keep(item->createCopy(0));
  for (int answer : {1, 0}) {
    igCopyItem::answer = answer;
    hooks().clear();
    EXPECT_EQ(item->isAlikeDeep(copy), answer);
    EXPECT_EQ(item->isAlikeShallow(copy), answer);
    // One entry for each comparison, with the object being asked as receiver; the hook's answer
    // comes back unchanged as the result.
    EXPECT_EQ(hooks(), (std::vector<Hook>{{"userIsAlikeDeep", item, copy}, {"userIsAlikeShallow", item, copy}}));
  }
}

TEST_F(ObjectCopyTest, EachComparisonUsesItsOwnPolicy) {
  struct Case {
    int method;
    bool sameValue;
    int expected;
  };
  // Methods 0, 1 and 2 reject differing values, 3 accepts them, and the unknown 7 rejects even
  // equal ones.
  const Case cases[] = {{0, true, 1},  {0, false, 0}, {1, false, 0}, {2, false, 0},
                        {3, false, 1}, {7, false, 0}, {7, true, 0}};
  // This table and the next are matched by index: kind 1, for example, pairs the deep policy with
  // isAlikeDeep.
  int8_t igMetaField::*const policies[] = {&igMetaField::_isAlikeExactlyMethod, &igMetaField::_isAlikeDeepMethod,
                                           &igMetaField::_isAlikeShallowMethod};
  int (igObject::*const compares[])(igObject*) = {&igObject::isAlikeExactly, &igObject::isAlikeDeep,
                                                  &igObject::isAlikeShallow};
  for (int kind = 0; kind < 3; ++kind) {
    for (const Case& c : cases) {
      SCOPED_TRACE("comparison " + std::to_string(kind) + ", method " + std::to_string(c.method));
      // Resets all three policies first, so the method set for one comparison does not linger
      // while another is tested.
      for (int8_t igMetaField::*policy : policies) policy_->*policy = igMetaField::kAlikeExactly;
      policy_->*policies[kind] = static_cast<int8_t>(c.method);
      igCopyItem* a = create(10);
      igCopyItem* b = create(10);
      // Both objects start with the default 2, so the differing case compares 2 with 3. All other
      // fields are equal and the hooks answer 1, which leaves this field to decide the result.
      b->_policy = c.sameValue ? a->_policy : a->_policy + 1;
      EXPECT_EQ((a->*compares[kind])(b), c.expected);
    }
  }
}

TEST_F(ObjectCopyTest, ObjectsOfDifferentClassesAreNeverAlike) {
  igCopyItem* item = create(10);
  auto* derived = create<igCopyItemDerived>(10);
  hooks().clear();
  // The casts give both list elements one type. The derived object also holds 10, so only its
  // class sets it apart, and null counts as not alike.
  for (igObject* other : {static_cast<igObject*>(derived), static_cast<igObject*>(nullptr)}) {
    EXPECT_EQ(item->isAlikeExactly(other), 0);
    EXPECT_EQ(item->isAlikeDeep(other), 0);
    EXPECT_EQ(item->isAlikeShallow(other), 0);
  }
  // The other direction matters too: a derived object does not accept its base class either, even
  // though it has all the base's fields.
  EXPECT_EQ(derived->isAlikeDeep(item), 0);
  EXPECT_TRUE(hooks().empty());
}

}  // namespace
}  // namespace Gap::Core::testing
