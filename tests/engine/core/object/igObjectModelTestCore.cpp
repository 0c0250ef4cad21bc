/*
 * Starts the object model for tests and supplies the field kinds and classes they try it on. Hooks
 * and logging fields append a line to one shared log at each life-cycle call, so a test can
 * compare the order of construction, initialization, reset and release with what it expects. Each
 * class definition names its field table, its setup function or both, which give the fields their
 * defaults, offsets and attributes. Both the start and the registration take effect once per
 * process, and registration ends by emptying the log.
 */
#include "tests/engine/core/object/igObjectModelTestCore.h"

#include <cstdio>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core::testing {

// Does its work on the first call only, so each test can call it without building a second state
// or context. The order matters: the state is created and marked as initializing first, the
// default flags are set before the context is constructed, and the pools are there before the
// model is registered.
void igStartObjectModel() {
  static bool started = false;
  if (started) return;
  started = true;
  igCoreState* state = igCoreState::createInstance();
  state->_initializing = true;
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  auto* main = new igMemoryPoolContext();
  main->setContextName("Main");
  main->createBuiltInPools();
  igMetaObject::registerObjectModel();
}

// The vector is created on first use, so a hook may log at any time without depending on the order
// in which files set up their globals. Callers get the vector itself and can clear it.
std::vector<std::string>& igTestLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {

void log(const std::string& entry) { igTestLog().push_back(entry); }

// A field without a name logs as "?", because a std::string must not be built from a null pointer.
std::string nameOf(igMetaField* field) { return field->getFieldName() ? field->getFieldName() : "?"; }

}  // namespace

// --- Field kinds -----------------------------------------------------------------

IG_DEFINE_BOOTSTRAP_META(igTestIntField, igMetaField)

int igTestIntField::fromString(void* memory, const char* text, igDirectory*) {
  int value;
  // Text that does not start with a number returns 0 and leaves the memory as it was.
  if (std::sscanf(text, "%d", &value) != 1) return 0;
  // Copied bytewise, so the address needs no particular alignment.
  std::memcpy(memory, &value, 4);
  return static_cast<int>(std::strlen(text));
}

igStringRef igTestIntField::toString(void* memory, igDirectory*) {
  int value;
  std::memcpy(&value, memory, 4);
  // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  igStringRef result;
  // The buffer ends with this call, so the text is interned and the result refers to the table's
  // string.
  result.adopt(igGetSharedStringTable()->intern(text));
  return result;
}

// Each override logs before it calls the base kind, so the entries appear in the order the calls
// began.
IG_DEFINE_BOOTSTRAP_META(igTestLogField, igTestIntField)

void igTestLogField::constructField(void* object) {
  log("construct " + nameOf(this));
  igTestIntField::constructField(object);
}

void igTestLogField::initializeField(void* object) {
  log("initialize " + nameOf(this));
  igTestIntField::initializeField(object);
}

void igTestLogField::resetFromDefault(void* object) {
  log("reset " + nameOf(this));
  igTestIntField::resetFromDefault(object);
}

void igTestLogField::destructField(void* object) {
  log("destruct " + nameOf(this));
  igTestIntField::destructField(object);
}

void igTestLogField::releaseField(void* object) {
  log("release " + nameOf(this));
  igTestIntField::releaseField(object);
}

// Owns one object through a 4-byte pointer in the field: construction nulls it, initialization
// creates the object, and release drops it.
IG_DEFINE_BOOTSTRAP_META(igTestOwnerField, igMetaField)

void igTestOwnerField::constructField(void* object) { std::memset(getFieldAddress(object), 0, 4); }

void igTestOwnerField::initializeField(void* object) {
  // The member comes from the pool of the object that holds it.
  igObject* member = igMetaObject::createInstance(_target, static_cast<igObject*>(object)->getMemoryPool());
  std::memcpy(getFieldAddress(object), &member, 4);
}

void igTestOwnerField::releaseField(void* object) {
  igObject* member;
  std::memcpy(&member, getFieldAddress(object), 4);
  igObject::releaseIfSet(member);
  // Nulls the pointer after the release, so a second call finds nothing to release.
  std::memset(getFieldAddress(object), 0, 4);
}

IG_DEFINE_BOOTSTRAP_META(igTestBytesField, igMetaField)

IG_DEFINE_BOOTSTRAP_META(igTestTypedField, igTestIntField, .initializer = &igTestTypedField::createTypeInstance)

igTestTypedField* igTestTypedField::_typeInstance = nullptr;

void igTestTypedField::createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

// --- Classes -----------------------------------------------------------------------

namespace {

// New fields are appended after the inherited ones, so the first gets the index `first` and the
// second `first + 1`. The creators, names, storage and offsets are parallel arrays: a new field
// needs an entry at the same position in each.
void setupBaseFields() {
  igMetaObject* meta = igTestBase::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igTestIntField>, &igCreateMetaField<igTestLogField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static_cast<igTestIntField*>(meta->getMetaField(first))->setDefaultInt(7);
  static_cast<igTestIntField*>(meta->getMetaField(first + 1))->setDefaultInt(3);
  static const char* const names[] = {"_a", "_logged"};
  // Only `_a` gets a static pointer to its field; the null entry leaves `_logged` without one.
  static igMetaField** const storage[] = {&igTestBase::k_a, nullptr};
  const int offsets[] = {igOffsetOf(&igTestBase::_a), igOffsetOf(&igTestBase::_logged)};
  meta->setupMetaFields(names, storage, offsets, first);
}

void setupDerivedFields() {
  igMetaObject* meta = igTestDerived::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igTestIntField>, &igCreateMetaField<igTestIntField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static_cast<igTestIntField*>(meta->getMetaField(first))->setDefaultInt(9);
  // `_hidden` has no member in the class, which is why its offset below is just 0.
  meta->getMetaField(first + 1)->_isRunTime = true;
  static const char* const names[] = {"_b", "_hidden"};
  const int offsets[] = {igOffsetOf(&igTestDerived::_b), 0};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

// Together with the next function this forms a chain of two steps: igTestProxied leads to
// igTestProxyMiddle, which leads to igTestDerived, the first class on the way that is not
// abstract.
void setupProxiedFields() { igTestProxied::_Meta->_abstractProxy = &igProxyTo<igTestProxyMiddle>; }

void setupProxyMiddleFields() { igTestProxyMiddle::_Meta->_abstractProxy = &igProxyTo<igTestDerived>; }

void setupAlignedAttributes() { igTestAligned::_Meta->_requiredAlignment = 64; }

void setupAlignedInBlockFields() {
  igMetaObject* meta = igTestAlignedInBlock::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igTestIntField>, &igCreateMetaField<igTestIntField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static_cast<igTestIntField*>(meta->getMetaField(first))->setDefaultInt(5);
  meta->getMetaField(first + 1)->_isRunTime = true;
  static const char* const names[] = {"_value", "_hidden"};
  const int offsets[] = {igOffsetOf(&igTestAlignedInBlock::_value), 0};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // This class asks for 16 and igTestAligned for 64, which gives the tests two different
  // alignments.
  meta->_requiredAlignment = 16;
}

void setupHolderAttributes() { igTestHolder::_Meta->setPoolName("String"); }

}  // namespace

IG_DEFINE_META(igTestBase, igObject, .fieldSetup = &setupBaseFields)
igMetaField* igTestBase::k_a = nullptr;

// The hooks only log, with their flag as part of the text, so a test can tell a fresh construction
// or a load from a file from the other case.
void igTestBase::userConstruct(bool fresh) { log(fresh ? "userConstruct(true)" : "userConstruct(false)"); }
void igTestBase::userDestruct() { log("userDestruct"); }
void igTestBase::userInitialize(bool fromFile) { log(fromFile ? "userInitialize(true)" : "userInitialize(false)"); }
void igTestBase::userRelease() { log("userRelease"); }
void igTestBase::userReset(bool fresh) { log(fresh ? "userReset(true)" : "userReset(false)"); }
void igTestBase::trimMemory() { log("trimMemory"); }
void igTestBase::userReadMemory(igMetaObject* meta) { log(std::string("userReadMemory ") + meta->getName()); }

IG_DEFINE_META(igTestDerived, igTestBase, .fieldSetup = &setupDerivedFields)
IG_DEFINE_META(igTestAbstract, igObject, .abstract = true)
IG_DEFINE_META(igTestProxied, igObject, .abstract = true, .fieldSetup = &setupProxiedFields)
IG_DEFINE_META(igTestProxyMiddle, igObject, .abstract = true, .fieldSetup = &setupProxyMiddleFields)

IG_FIELDS(igTestAligned) = {
    IG_FIELD(igTestIntField, _value),
};
IG_DEFINE_META(igTestAligned, igObject, .fields = &igTestAligned::_fields, .fieldSetup = &setupAlignedAttributes)

IG_DEFINE_META(igTestAlignedInBlock, igObject, .fieldSetup = &setupAlignedInBlockFields)

IG_FIELDS(igTestHolder) = {
    IG_FIELD(igTestOwnerField, _member).finish([](igMetaField* field) {
      // A test kind: its member's class is no row option.
      static_cast<igTestOwnerField*>(field)->_target = igTestBase::getClassMeta();
    }),
};
// The field's `finish` step sets the class of the member, which the owner field needs before it
// can create one.
IG_DEFINE_META(igTestHolder, igObject, .fields = &igTestHolder::_fields, .fieldSetup = &setupHolderAttributes)

IG_FIELDS(igTestOverride) = {
    // A test kind: its default is no row option.
    IG_INHERITED(igTestIntField, _a).finish([](igMetaField* field) {
      // Replaces the default for this class; in igTestBase the same field starts at 7.
      static_cast<igTestIntField*>(field)->setDefaultInt(99);
    }),
};
IG_DEFINE_META(igTestOverride, igTestBase, .fields = &igTestOverride::_fields)

void igRegisterTestClasses() {
  // Later calls return before anything is registered again or the log is emptied.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The base class comes before igTestDerived and igTestOverride, which inherit its fields.
  igTestBase::registerClass();
  igTestDerived::registerClass();
  igTestAbstract::registerClass();
  igTestProxied::registerClass();
  igTestProxyMiddle::registerClass();
  igTestAligned::registerClass();
  igTestAlignedInBlock::registerClass();
  igTestHolder::registerClass();
  igTestOverride::registerClass();
  // Drops whatever registration logged, so the first test starts with an empty log.
  igTestLog().clear();
}

}  // namespace Gap::Core::testing
