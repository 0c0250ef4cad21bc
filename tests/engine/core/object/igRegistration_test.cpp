/*
 * Exercises how classes enter the object model: what a meta object holds once its class is
 * registered, in which order parents, dependencies and initializers run, and who is told of it.
 * The fixture starts the model, registers the shared test classes and empties the shared log
 * before each of its tests. A test then sets off a registration through registerClass or
 * getClassMeta and reads the meta objects, the Core's list and the log. The classes declared here
 * register only when a test asks for them, so tests that count registrations or compare whole logs
 * need their classes untouched until then. Totals such as the length of the Core's list are
 * compared as differences, because they depend on what has registered before.
 */
#include "engine/core/object/igRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFastStackMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igPageMemoryPool.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

// A class of another library's namespace declares itself the same way.
namespace OtherLibrary {

class igOtherClass : public Gap::Core::igObject {
  IG_DECLARE_META(igOtherClass)
};

// The definition stands inside the class's own namespace and so needs the full path to the base.
// The registered name still carries no namespace.
IG_DEFINE_META(igOtherClass, Gap::Core::igObject)

}  // namespace OtherLibrary

namespace Gap::Core::testing {

// --- Classes that only these tests register ------------------------------------

class igRegParent : public igObject {
  IG_DECLARE_META(igRegParent)
 public:
  // Inherited by igRegChild, where it stands after igObject's two header fields and before _c.
  int _p;
};

class igRegChild : public igRegParent {
  IG_DECLARE_META(igRegChild)
 public:
  int _c;
};

// Has no pure virtual function of its own; what makes it abstract to the object model is the
// .abstract flag in its definition.
class igRegAbstract : public igRegParent {
  IG_DECLARE_META(igRegAbstract)
};

// Initializer order: igOrderChild (parent igOrderParent) depends on igOrderDep,
// which depends on igOrderChild again.
class igOrderParent : public igObject {
  IG_DECLARE_META(igOrderParent)
};
class igOrderChild : public igOrderParent {
  IG_DECLARE_META(igOrderChild)
};
class igOrderDep : public igObject {
  IG_DECLARE_META(igOrderDep)
};

// The shortest possible cycle: the class names itself in its own dependency list.
class igSelfRef : public igObject {
  IG_DECLARE_META(igSelfRef)
};

// Must stay unregistered until the listener test, which needs a class that registers after the
// listener was added.
class igRegLate : public igObject {
  IG_DECLARE_META(igRegLate)
};

// Its guard and its initializer both write to the log, so the log shows which of them ran first.
class igRegGuarded : public igObject {
  IG_DECLARE_META(igRegGuarded)
};

namespace {

// Tests compare the whole log with the entries they expect, so an extra, missing or repeated call
// fails just as a wrong order does.
void log(const char* entry) { igTestLog().push_back(entry); }

void initOrderParent() { log("init igOrderParent"); }
void initOrderChild() { log("init igOrderChild"); }
// The text records whether igOrderChild was already complete at this moment, which the order of
// the entries alone could not show. It reads the child's meta object without a null check, so the
// child's registration must have begun before this runs.
void initOrderDep() {
  log(igOrderChild::_Meta->isComplete() ? "init igOrderDep (igOrderChild complete)" : "init igOrderDep");
}
void initSelfRef() { log("init igSelfRef"); }
void guard() { log("guard"); }
void initGuarded() { log("init igRegGuarded"); }

// Each dependency list ends with nullptr, since the definitions below pass the bare array without
// a count. The entries are functions, not meta objects, because the classes they name need not be
// registered yet.
const igClassFunction kOrderChildDependencies[] = {&igOrderDep::registerClass, nullptr};
const igClassFunction kOrderDepDependencies[] = {&igOrderChild::registerClass, nullptr};
const igClassFunction kSelfRefDependencies[] = {&igSelfRef::registerClass, nullptr};

}  // namespace

// A table lists only the class's own fields. Those of the parent are taken over at registration,
// which is why igRegChild names _c but not _p.
IG_FIELDS(igRegParent) = {
    IG_FIELD(igTestIntField, _p),
};
IG_DEFINE_META(igRegParent, igObject, .fields = &igRegParent::_fields)
IG_FIELDS(igRegChild) = {
    IG_FIELD(igTestIntField, _c),
};
IG_DEFINE_META(igRegChild, igRegParent, .fields = &igRegChild::_fields)
IG_DEFINE_META(igRegAbstract, igRegParent, .abstract = true)
IG_DEFINE_META(igOrderParent, igObject, .initializer = &initOrderParent)
IG_DEFINE_META(igOrderChild, igOrderParent, .initializer = &initOrderChild, .dependencies = kOrderChildDependencies)
IG_DEFINE_META(igOrderDep, igObject, .initializer = &initOrderDep, .dependencies = kOrderDepDependencies)
IG_DEFINE_META(igSelfRef, igObject, .initializer = &initSelfRef, .dependencies = kSelfRefDependencies)
IG_DEFINE_META(igRegLate, igObject)
IG_DEFINE_META(igRegGuarded, igObject, .initializer = &initGuarded, .libraryGuard = &guard)

namespace {

using Log = std::vector<std::string>;

class RegistrationTest : public ::testing::Test {
 protected:
  // Runs before each test, so both calls have to bear being repeated. The log is emptied last, so
  // that nothing written during the set-up reaches the comparisons.
  void SetUp() override {
    igStartObjectModel();
    igRegisterTestClasses();
    igTestLog().clear();
  }
  // A registered meta object stands in this list at the position given by its own _index.
  static __internalObjectList* coreList() { return igCoreState::getInstance()->_metaObjects; }
};

// The state of a class whose registration has finished. The tests compare _validity for equality,
// so a kInProgress bit left behind fails them as well as a missing bit.
constexpr int kAllBits = igMetaObject::kCreated | igMetaObject::kRegistered | igMetaObject::kComplete;

TEST_F(RegistrationTest, ObjectModelClassesAreRegisteredAtStartUp) {
  EXPECT_TRUE(igIsCoreRunning());
  for (igMetaObject* meta :
       {igObject::_Meta, igMetaObject::_Meta, __internalObjectList::_Meta, __internalNonRefCountedObjectList::_Meta}) {
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->_validity, kAllBits) << meta->getName();
    EXPECT_EQ(coreList()->get(meta->_index), meta) << meta->getName();
  }
  EXPECT_EQ(igObject::_Meta->_parent, nullptr);
  EXPECT_EQ(igMetaObject::_Meta->_parent, igObject::_Meta);
  EXPECT_EQ(__internalObjectList::_Meta->_parent, __internalNonRefCountedObjectList::_Meta);
  EXPECT_STREQ(igObject::_Meta->getName(), "igObject");
  // Four bytes of virtual table pointer and the header word at offset 4; a plain igObject holds
  // nothing else.
  EXPECT_EQ(igObject::_Meta->_sizeofSize, 8);
  EXPECT_EQ(igMetaObject::_Meta->_sizeofSize, static_cast<int>(sizeof(igMetaObject)));
  EXPECT_EQ(igMetaObject::_Meta->getRefCount(), 1) << "held by the Core's list only";
}

TEST_F(RegistrationTest, DescriptorKindsAndTheCoresFirstClassesAreRegisteredAtStartUp) {
  for (igMetaObject* meta : {igMetaField::_Meta,
                             igRefMetaField::_Meta,
                             igBoolMetaField::_Meta,
                             igCharMetaField::_Meta,
                             igShortMetaField::_Meta,
                             igUnsignedShortMetaField::_Meta,
                             igIntMetaField::_Meta,
                             igUnsignedIntMetaField::_Meta,
                             igUnsignedLongMetaField::_Meta,
                             igRawRefMetaField::_Meta,
                             igObjectRefMetaField::_Meta,
                             igMemoryRefMetaField::_Meta,
                             igStringMetaField::_Meta,
                             igEnumMetaField::_Meta,
                             igStructMetaField::_Meta,
                             igMetaEnum::_Meta,
                             igMemoryPool::_Meta,
                             igArenaMemoryPool::_Meta,
                             igAliasMemoryPool::_Meta,
                             igPageMemoryPool::_Meta,
                             igBlockMemoryPool::_Meta,
                             igFixedSizeMemoryPool::_Meta,
                             igFastStackMemoryPool::_Meta,
                             igStackMemoryPool::_Meta,
                             igCharList::_Meta,
                             igCharListNoClean::_Meta,
                             igIntList::_Meta,
                             igIntListNoClean::_Meta,
                             igUnsignedIntList::_Meta,
                             igUnsignedIntListNoClean::_Meta,
                             igFloatMetaField::_Meta,
                             igLongMetaField::_Meta,
                             igUnsignedCharMetaField::_Meta}) {
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->_validity, kAllBits) << meta->getName();
    EXPECT_EQ(coreList()->get(meta->_index), meta) << meta->getName();
  }
  // Registered before the Core ran, the kinds' own descriptors were built
  // from raw memory: every descriptor's class knows all its fields.
  EXPECT_EQ(igObjectRefMetaField::_Meta->getMetaFieldByName("_refCounted")->getMeta(), igBoolMetaField::_Meta);
  // Counted relative to the parent kind, so the check keeps its meaning when igMetaField or
  // igRefMetaField gains a field.
  EXPECT_EQ(igObjectRefMetaField::_Meta->getMetaFieldCount(), igRefMetaField::_Meta->getMetaFieldCount() + 3);
}

// The header word is described by igObject's own two fields, which every
// class inherits first and no field walk touches.
TEST_F(RegistrationTest, ObjectDescribesItsHeaderWordWithTwoFields) {
  EXPECT_EQ(igMetaObject::getObjectFieldCount(), 2);
  const char* const names[] = {"_refCount", "_memPoolIndex"};
  for (int i = 0; i < 2; ++i) {
    igMetaField* field = igObject::_Meta->getMetaField(i);
    EXPECT_STREQ(field->getFieldName(), names[i]);
    EXPECT_EQ(field->getMeta(), igUnsignedIntMetaField::_Meta) << names[i];
    // The same offset for both is intended: the reference count and the pool index share one
    // 32-bit word. Code that assumes fields never overlap has to skip these two.
    EXPECT_EQ(field->_offset, 4) << names[i];
    EXPECT_FALSE(field->_persistent) << names[i];
    // A reset that wrote a default here would wipe the reference count and the pool index of a
    // live object.
    EXPECT_EQ(field->_resetMethod, igMetaField::kResetNothing) << names[i];
    // Compares pointers, not contents: a subclass holds igObject's very descriptors at positions 0
    // and 1, not copies of them.
    for (igMetaObject* meta : {igMetaObject::_Meta, igMetaField::_Meta, igTestDerived::_Meta})
      EXPECT_EQ(meta->getMetaField(i), field) << meta->getName();
  }
  igObject* object = igMetaObject::createInstance(igTestBase::getClassMeta());
  const uint32_t header = object->getHeader();
  object->resetFields();
  EXPECT_EQ(object->getHeader(), header) << "a reset leaves the header alone";
  object->release();
}

// One expected field. The kind is given as a function, so the meta object is read when the row is
// checked, not when the table is built.
struct FieldRow {
  const char* name;
  igMetaObject* (*kind)();
  bool persistent;
};

template <class Kind>
igMetaObject* kindOf() {
  return Kind::_Meta;
}

// Matches fields and rows by position, skipping only igObject's header fields, so it fits classes
// directly below igObject. With 25 rows the class must have 27 fields, and row 0 is compared with
// field 2. On a different count the assertion leaves this helper before the loop could reach past
// the end; the calling test still goes on.
void expectFieldTable(igMetaObject* meta, const std::vector<FieldRow>& rows) {
  const int first = igMetaObject::getObjectFieldCount();
  ASSERT_EQ(meta->getMetaFieldCount(), first + static_cast<int>(rows.size())) << meta->getName();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    igMetaField* field = meta->getMetaField(first + static_cast<int>(k));
    EXPECT_STREQ(field->getFieldName(), rows[k].name);
    EXPECT_EQ(field->getMeta(), rows[k].kind()) << rows[k].name;
    EXPECT_EQ(field->_persistent, rows[k].persistent) << rows[k].name;
    // Tells the class's own fields from inherited ones, which keep the class that declared them.
    EXPECT_EQ(field->_parentMetaObject, meta) << rows[k].name;
  }
}

TEST_F(RegistrationTest, MetaObjectsDescribeTheirTwentyFiveMembers) {
  using Int = igIntMetaField;
  using Raw = igRawRefMetaField;
  using Object = igObjectRefMetaField;
  // Seven members are persistent: the two versions, the three flags and the two names. Indices,
  // sizes, function pointers and references to other objects are not, so a new member of such a
  // kind belongs with the false rows.
  expectFieldTable(igMetaObject::_Meta, {{"_id", &kindOf<Int>, false},
                                         {"_index", &kindOf<Int>, false},
                                         {"_majorVersion", &kindOf<Int>, true},
                                         {"_minorVersion", &kindOf<Int>, true},
                                         {"_volatile", &kindOf<igBoolMetaField>, true},
                                         {"_persistent", &kindOf<igBoolMetaField>, true},
                                         {"_abstractState", &kindOf<igBoolMetaField>, true},
                                         {"_name", &kindOf<igStringMetaField>, true},
                                         {"_runTimeSize", &kindOf<Int>, false},
                                         {"_validity", &kindOf<Int>, false},
                                         {"_metaFields", &kindOf<Object>, false},
                                         {"_instanceCount", &kindOf<igStructMetaField>, false},
                                         {"_instances", &kindOf<Object>, false},
                                         {"_children", &kindOf<Object>, false},
                                         {"_parent", &kindOf<Object>, false},
                                         {"_abstractProxy", &kindOf<Raw>, false},
                                         {"_writeProxy", &kindOf<Raw>, false},
                                         {"_templateObject", &kindOf<Object>, false},
                                         {"_sizeofSize", &kindOf<Int>, false},
                                         {"_setupFunction", &kindOf<Raw>, false},
                                         {"_cleanupFunction", &kindOf<Raw>, false},
                                         {"_getMetaObjectFunction", &kindOf<Raw>, false},
                                         {"_requiredAlignment", &kindOf<igUnsignedShortMetaField>, false},
                                         {"_vTablePointer", &kindOf<Raw>, false},
                                         {"_poolName", &kindOf<igStringMetaField>, true}});
  struct Reference {
    const char* name;
    igMetaObject* target;
    bool construct;
    bool destruct;
  };
  // _parent has neither flag: it points up the chain to a class that others may share, so
  // destroying a child must not destroy it. Of the five, only _metaFields is marked for
  // construction.
  const Reference references[] = {{"_metaFields", __internalObjectList::_Meta, true, true},
                                  {"_instances", __internalNonRefCountedObjectList::_Meta, false, true},
                                  {"_children", __internalNonRefCountedObjectList::_Meta, false, true},
                                  {"_parent", igMetaObject::_Meta, false, false},
                                  {"_templateObject", igObject::_Meta, false, true}};
  for (const Reference& r : references) {
    auto* field = static_cast<igObjectRefMetaField*>(igMetaObject::_Meta->getMetaFieldByName(r.name));
    EXPECT_EQ(field->_metaObject, r.target) << r.name;
    // Uncounted, so a class is not kept alive merely because a child's _parent refers to it.
    EXPECT_FALSE(field->_refCounted) << r.name;
    EXPECT_EQ(field->_construct, r.construct) << r.name;
    EXPECT_EQ(field->_destruct, r.destruct) << r.name;
  }
  // The kind says only that the member is a struct, not how large it is, so the size is checked on
  // its own.
  EXPECT_EQ(igMetaObject::_Meta->getMetaFieldByName("_instanceCount")->_size, 4);
}

TEST_F(RegistrationTest, MetaFieldsDescribeTheirSeventeenMembers) {
  using Char = igCharMetaField;
  using Raw = igRawRefMetaField;
  // Nine of the seventeen are persistent: the name, the two flags and the six method selectors.
  // Position, size, owner and default block belong to the running program's layout and are not.
  expectFieldTable(igMetaField::_Meta, {{"_offset", &kindOf<igIntMetaField>, false},
                                        {"_fieldName", &kindOf<igStringMetaField>, true},
                                        {"_typeIndex", &kindOf<igShortMetaField>, false},
                                        {"_internalIndex", &kindOf<igShortMetaField>, false},
                                        {"_size", &kindOf<igUnsignedShortMetaField>, false},
                                        {"_parentMetaObject", &kindOf<igObjectRefMetaField>, false},
                                        {"_externalEnumStorage", &kindOf<Raw>, false},
                                        {"_default", &kindOf<igMemoryRefMetaField>, false},
                                        {"_resetMethod", &kindOf<Char>, true},
                                        {"_isRunTime", &kindOf<igBoolMetaField>, true},
                                        {"_persistent", &kindOf<igBoolMetaField>, true},
                                        {"_shallowCopyMethod", &kindOf<Char>, true},
                                        {"_deepCopyMethod", &kindOf<Char>, true},
                                        {"_isAlikeExactlyMethod", &kindOf<Char>, true},
                                        {"_isAlikeDeepMethod", &kindOf<Char>, true},
                                        {"_isAlikeShallowMethod", &kindOf<Char>, true},
                                        {"_invarianceFunction", &kindOf<Raw>, false}});
  auto* parent = static_cast<igObjectRefMetaField*>(igMetaField::_Meta->getMetaFieldByName("_parentMetaObject"));
  EXPECT_EQ(parent->_metaObject, igMetaObject::_Meta);
  EXPECT_FALSE(parent->_refCounted);
  // Both copies take over the bare pointer. If a deep copy followed it, copying one descriptor
  // would copy its class, and with that the class's other descriptors, which point back to it.
  EXPECT_EQ(parent->_shallowCopyMethod, igMetaField::kCopyBits);
  EXPECT_EQ(parent->_deepCopyMethod, igMetaField::kCopyBits);
  EXPECT_EQ(igMetaField::_Meta->getMetaFieldByName("_externalEnumStorage")->_deepCopyMethod, igMetaField::kCopyBits);
  auto* block = static_cast<igMemoryRefMetaField*>(igMetaField::_Meta->getMetaFieldByName("_default"));
  // The descriptor is answerable for its default block: the block has to be given back when the
  // descriptor is destroyed, when a copy replaces the pointer and when a reset clears it. Without
  // any one of these the old block would leak.
  EXPECT_TRUE(block->_destruct);
  EXPECT_TRUE(block->_releaseOnCopy);
  EXPECT_TRUE(block->_releaseOnReset);
}

TEST_F(RegistrationTest, ParentRegistersFirstAndChildInheritsItsFields) {
  // Taken before anything registers, as the base for the differences checked below.
  const int64_t classes = igCoreState::_classesRegistered;
  const int listed = coreList()->getCount();
  // The test needs igRegParent unregistered at this point, so no test before it may touch this
  // class, igRegChild or igRegAbstract, which also derives from it.
  ASSERT_EQ(igRegParent::_Meta, nullptr);
  igMetaObject* child = igRegChild::getClassMeta();
  igMetaObject* parent = igRegParent::_Meta;
  ASSERT_NE(parent, nullptr);
  // The single request for the child registered two classes, the parent along with it.
  EXPECT_EQ(igCoreState::_classesRegistered, classes + 2);
  EXPECT_EQ(parent->_validity, kAllBits);
  EXPECT_EQ(child->_validity, kAllBits);
  // A class gets the next free position when it is listed. With 100 classes listed before, the
  // parent gets 100 and the child 101, so the parent was listed first.
  EXPECT_EQ(parent->_index, listed) << "the parent's registration finished first";
  EXPECT_EQ(child->_index, listed + 1);
  EXPECT_EQ(coreList()->get(child->_index), child);
  EXPECT_EQ(child->_parent, parent);
  ASSERT_EQ(parent->getChildCount(), 1);
  EXPECT_EQ(parent->getChild(0), child);
  EXPECT_EQ(child->_sizeofSize, static_cast<int>(sizeof(igRegChild)));
  EXPECT_EQ(child->_vTablePointer, igGetVTable<igRegChild>());

  ASSERT_EQ(child->getMetaFieldCount(), parent->getMetaFieldCount() + 1);
  // The child shares its parent's descriptors. A change to an inherited descriptor through the
  // child would therefore change the parent too.
  for (int i = 0; i < parent->getMetaFieldCount(); ++i) EXPECT_EQ(child->getMetaField(i), parent->getMetaField(i));
  igMetaField* own = child->getMetaFieldByName("_c");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->_parentMetaObject, child);
  EXPECT_EQ(child->getMetaFieldByName("_p")->_parentMetaObject, parent) << "inherited fields keep their class";
  // Own fields follow the inherited ones. The parent has three fields, two for the header and _p,
  // so _c is the child's fourth and has index 3.
  EXPECT_EQ(own->_internalIndex, child->getMetaFieldCount() - 1);
  EXPECT_EQ(own->_offset, igOffsetOf(&igRegChild::_c));

  // Asking again changes nothing.
  igRegChild::registerClass();
  EXPECT_EQ(igRegChild::getClassMeta(), child);
  EXPECT_EQ(child->_index, listed + 1);
  EXPECT_EQ(igCoreState::_classesRegistered, classes + 2);
  EXPECT_EQ(coreList()->getCount(), listed + 2);
}

TEST_F(RegistrationTest, ClassesOfOtherNamespacesRegisterUnderTheirOwnName) {
  igMetaObject* meta = OtherLibrary::igOtherClass::getClassMeta();
  EXPECT_STREQ(meta->getName(), "igOtherClass");
  EXPECT_EQ(meta->_parent, igObject::_Meta);
  // The smart pointer gives the instance back at the end of the test, so there is no release call
  // as there is after createInstance.
  igSmartPointer<igObject> object = igMetaObject::createInstanceRef(meta);
  EXPECT_EQ(object->getMeta(), meta);
}

TEST_F(RegistrationTest, AbstractClassKeepsItsParentsVirtualTable) {
  // Asking for this class registers igRegParent too if that has not happened, so the comparison
  // below can rely on the parent's meta object.
  igMetaObject* meta = igRegAbstract::getClassMeta();
  EXPECT_TRUE(meta->_abstractState);
  EXPECT_EQ(meta->_vTablePointer, igRegParent::_Meta->_vTablePointer);
  // Creating an abstract class is answered with null, so code that creates instances of arbitrary
  // classes must check the result.
  EXPECT_EQ(igMetaObject::createInstance(meta), nullptr);
}

TEST_F(RegistrationTest, InitializersRunParentFirstAndDependenciesAfterTheClassIsComplete) {
  // The parent registers completely and logs first. The child is then made complete before its
  // dependency igOrderDep is registered. That one asks for igOrderChild again, which returns
  // without a second run, so igOrderDep's initializer finds the child complete. The child's own
  // initializer comes last. If the child became complete only after its dependencies, the second
  // entry would lack its addition.
  igOrderChild::registerClass();
  EXPECT_EQ(igTestLog(), (Log{"init igOrderParent", "init igOrderDep (igOrderChild complete)", "init igOrderChild"}));
  EXPECT_TRUE(igOrderDep::_Meta->isComplete());
  igTestLog().clear();
  // Entering the cycle from either side now finds both classes complete, so neither initializer
  // may log again.
  igOrderChild::registerClass();
  igOrderDep::registerClass();
  EXPECT_TRUE(igTestLog().empty()) << "initializers run once";
}

TEST_F(RegistrationTest, ClassThatDependsOnItselfRegistersOnce) {
  // While its dependencies are worked through, the class is asked to register once more. That
  // inner request has to return at once; otherwise the registration would recurse without end or
  // log twice.
  igSelfRef::registerClass();
  EXPECT_EQ(igTestLog(), (Log{"init igSelfRef"}));
  EXPECT_EQ(igSelfRef::_Meta->_validity, kAllBits);
}

TEST_F(RegistrationTest, RegistrationInProgressAnswersNoList) {
  igMetaObject* meta = igTestBase::_Meta;
  // The class is already complete, so the state of a running registration is imitated by setting
  // the bit by hand. It must be cleared again, since other tests use the same meta object.
  meta->_validity |= igMetaObject::kInProgress;
  EXPECT_EQ(igTestBase::registerCallback(), nullptr);
  meta->_validity &= ~igMetaObject::kInProgress;
  EXPECT_EQ(igTestBase::registerCallback(), nullptr) << "complete";
  EXPECT_EQ(meta->_validity, kAllBits);
}

TEST_F(RegistrationTest, LibraryGuardRunsBeforeTheClassRegisters) {
  igRegGuarded::registerClass();
  // The parent, igObject, registered when the model started, so only the guard and the class's own
  // initializer appear.
  EXPECT_EQ(igTestLog(), (Log{"guard", "init igRegGuarded"}));
}

// A static, because the listener is never removed: classes that later tests register are still
// appended here after the listener test has ended. The listener captures nothing and reaches the
// vector through this function.
std::vector<igMetaObject*>& heard() {
  static std::vector<igMetaObject*> metas;
  return metas;
}

TEST_F(RegistrationTest, ListenersHearEveryClassNowAndLater) {
  // Adding a listener calls it at once for each class already listed, in list order, so one that
  // comes late misses nothing.
  igMetaObject::addRegistrationListener([](igMetaObject* meta) { heard().push_back(meta); });
  ASSERT_EQ(static_cast<int>(heard().size()), coreList()->getCount());
  for (int i = 0; i < coreList()->getCount(); ++i) EXPECT_EQ(heard()[i], coreList()->get(i));
  // Drops the replayed classes, so that the comparison below sees only what is reported from now
  // on.
  heard().clear();
  igRegLate::registerClass();
  EXPECT_EQ(heard(), (std::vector<igMetaObject*>{igRegLate::_Meta}));
}

TEST_F(RegistrationTest, CoreCallbacksAreKeptNotRun) {
  // Static so that the lambda can count without a capture.
  static int calls = 0;
  igCallbackList* callbacks = igCoreState::getInstance()->_coreCallbacks;
  const int count = callbacks->_count;
  igMetaObject::addCoreCallback([] { ++calls; });
  EXPECT_EQ(callbacks->_count, count + 1);
  // The Core is already running here, yet adding a callback only stores it; nobody may count on it
  // being called at once.
  EXPECT_EQ(calls, 0);
}

TEST_F(RegistrationTest, LayoutPlacesRunTimeFieldsAndRaisesAlignment) {
  igMetaObject* derived = igTestDerived::_Meta;
  // igTestDerived has exactly one run-time field, whose four bytes are counted here. The base has
  // none and so stays at 0.
  EXPECT_EQ(derived->_runTimeSize, 4);
  EXPECT_EQ(derived->getNonRunTimeFieldCount(), derived->getMetaFieldCount() - 1);
  EXPECT_EQ(derived->getMetaFieldByName("_b")->_internalIndex, derived->getMetaFieldCount() - 2);
  EXPECT_EQ(igTestBase::_Meta->_runTimeSize, 0);
  // One strictly aligned field is enough to raise the alignment of the whole class, since the
  // field can only keep its alignment if the object starts on it.
  EXPECT_EQ(igTestAligned::_Meta->_requiredAlignment, 64);
  // An unknown name and a null name both answer null, so callers may look up a name without
  // testing it first.
  EXPECT_EQ(igTestDerived::_Meta->getMetaFieldByName("_none"), nullptr);
  EXPECT_EQ(igTestDerived::_Meta->getMetaFieldByName(nullptr), nullptr);
}

// Stands outside the fixture and therefore starts the model itself.
TEST(CallbackListTest, GrowsByHalfFromFour) {
  igStartObjectModel();
  igCallbackList* list = igCallbackList::create();
  ASSERT_NE(list, nullptr);
  std::vector<int> capacities;
  // Fourteen appends are the fewest that reach the last step: the fourteenth no longer fits into a
  // capacity of 13.
  for (int i = 0; i < 14; ++i) {
    // The plus sign turns the lambda into a plain function pointer.
    ASSERT_TRUE(list->append(+[] {}));
    // Notes a capacity only when it differs from the last one, which leaves one entry for each
    // growth.
    if (capacities.empty() || capacities.back() != list->_capacity) capacities.push_back(list->_capacity);
  }
  // Each step adds half of the capacity, rounded down: 4 + 2 = 6, 6 + 3 = 9, 9 + 4 = 13, 13 + 6 =
  // 19.
  EXPECT_EQ(capacities, (std::vector<int>{4, 6, 9, 13, 19}));
  EXPECT_EQ(list->_count, 14);
  list->destroy(true);
}

}  // namespace
}  // namespace Gap::Core::testing
