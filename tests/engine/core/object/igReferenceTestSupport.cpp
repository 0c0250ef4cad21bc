/*
 * Supplies what the reference field tests run on: a pool that lives as long as its scope, a
 * directory filled by hand, two small classes, and a recorder for reports. igStartReferenceModel
 * registers the classes and has to run before objects of them are made; igTestDirectory calls it
 * itself. The recorder keeps its data in statics shared by all its instances, so only one should
 * be in use at a time.
 */
#include "tests/engine/core/object/igReferenceTestSupport.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "tools/igbgen/igbgenClasses.h"

namespace Gap::Core::testing {

// --- Pools ----------------------------------------------------------------------------------

namespace {

// The pool object comes from the C library: built as before the Core runs,
// it does not ask the other pools whether they own it.
igTestMemoryPool* createPool(unsigned int size, const char* name) {
  igBeforeCoreRuns scope;
  return igTestMemoryPool::create(size, name);
}

}  // namespace

igScopedTestPool::igScopedTestPool(unsigned int size, const char* name, int handle)
    : _pool(createPool(size, name)), _handle(handle) {
  igMemoryPool::registerPool(_pool);
  _pool->activate();
  // A negative handle leaves the context's slots as they are; the pool is then only registered and
  // active.
  if (handle < 0) return;
  igMemoryPoolContext* context = igMemoryPoolContext::getMainContext();
  _previous = context->getMemoryPool(handle);
  // Keeps the displaced pool alive while the slot holds the test pool; it may be null if the slot
  // was empty.
  igObject::addRefIfSet(_previous);
  // The slot's release must never destroy the pool: this object does.
  _pool->addRef();
  context->setMemoryPool(handle, _pool);
}

igScopedTestPool::~igScopedTestPool() {
  if (_handle >= 0) {
    // The old pool returns to its slot before the extra reference is dropped, as dropping it first
    // could destroy the pool about to be put back. Only then is the test pool unregistered and
    // destroyed, when the slot no longer names it.
    igMemoryPoolContext::getMainContext()->setMemoryPool(_handle, _previous);
    igObject::releaseIfSet(_previous);
  }
  igMemoryPool::unregisterPool(_pool);
  igTestMemoryPool::destroy(_pool);
}

// --- Directory ------------------------------------------------------------------------------

igTestDirectory::igTestDirectory() {
  igStartReferenceModel();
  _directory = igDirectory::instantiateFromPool(nullptr);
}

igTestDirectory::~igTestDirectory() { _directory->release(); }

// Inserts an entry at its place in the order of _ref and returns its index, which holds only until
// a later entry goes in before it. Pass memType only with kMemoryRef, since only that kind makes
// the igMemoryDirEntry the cast relies on.
int igTestDirectory::add(int refType, void* ref, igMetaField* memType) {
  igDirEntry* entry = refType == igDirEntry::kMemoryRef ? igMemoryDirEntry::instantiateFromPool(nullptr)
                                                        : igDirEntry::instantiateFromPool(nullptr);
  entry->_refType = static_cast<igDirEntry::RefType>(refType);
  entry->setRef(ref);
  if (memType) static_cast<igMemoryDirEntry*>(entry)->setMemType(memType);
  const int index = _directory->findInsertIndex(igDirEntry::getClassMeta()->getMetaFieldByName("_ref"), ref);
  // insertAt takes the address of an igObject pointer, and a pointer to an igDirEntry pointer does
  // not convert to that.
  igObject* element = entry;
  _directory->insertAt(index, 1, &element);
  // An insertion moves the entries behind it, so all are numbered afresh. The local `entry` hides
  // the method of that name, hence this->.
  for (int i = 0; i < count(); ++i) this->entry(i)->_index = i;
  return index;
}

igMemoryDirEntry* igTestDirectory::memoryEntry(int index) const {
  igDirEntry* found = entry(index);
  return found && found->isOfType(igMemoryDirEntry::getClassMeta()) ? static_cast<igMemoryDirEntry*>(found) : nullptr;
}

std::vector<std::string> igTestDirectory::strings() const {
  std::vector<std::string> texts;
  for (int i = 0; i < _directory->getStringCount(); ++i) {
    const igStringRef text = _directory->getString(i);
    // A std::string must not be built from a null pointer, so a null string is shown by a marker
    // instead.
    texts.push_back(text.getString() ? text.getString() : "(null)");
  }
  return texts;
}

// --- Classes --------------------------------------------------------------------------------

IG_FIELDS(igRefTestTarget) = {
    IG_FIELD(igIntMetaField, _value).value(7),
};

IG_DEFINE_META(igRefTestTarget, igObject, .fields = &igRefTestTarget::_fields)
IG_DEFINE_META(igRefTestSlots, igObject)

igRefTestSlots* igRefTestSlots::create(igMemoryPool* pool) {
  auto* slots = static_cast<igRefTestSlots*>(igMetaObject::createInstance(_Meta, pool));
  // _slot is not a reflected field, so no descriptor gives it a starting value; clearing it here
  // lets tests rely on null slots.
  if (slots) std::memset(slots->_slot, 0, sizeof slots->_slot);
  return slots;
}

// Slots are four bytes apart, so slot 2 lies 8 bytes after the start of _slot. The index is not
// checked.
int igRefTestSlots::slotOffset(int index) { return igOffsetOf(&igRefTestSlots::_slot) + 4 * index; }

int igLiveTargets() { return igRefTestTarget::_Meta->getInstanceCount(false); }

igRefTestTarget* igNewTarget(igMemoryPool* pool, int value) {
  auto* target = static_cast<igRefTestTarget*>(igMetaObject::createInstance(igRefTestTarget::_Meta, pool));
  // Replaces the reflected default of 7.
  target->_value = value;
  return target;
}

namespace {

// Runs parallel to texts(): each report adds one element to both, and the constructor clears both.
// It is a static because the handler is a plain function with no object to write to.
std::vector<int> reportLevels;

int recordReport(int level, const char* text) {
  reportLevels.push_back(level);
  igCapturedReports::texts().push_back(text);
  return 0;
}

}  // namespace

igCapturedReports::igCapturedReports() {
  reportLevels.clear();
  texts().clear();
  igSetReportHandler(&recordReport);
}

// Reports are no longer recorded from here on, but the collected texts stay readable until the
// next recorder is made.
igCapturedReports::~igCapturedReports() { igSetReportHandler(nullptr); }

int igCapturedReports::errorCount() const {
  int count = 0;
  // Lower levels are the graver ones, so kError and everything below it count; each comparison
  // adds 0 or 1.
  for (int level : reportLevels) count += level <= kError;
  return count;
}

std::vector<std::string>& igCapturedReports::texts() {
  static std::vector<std::string> collected;
  return collected;
}

std::string igCapturedReports::joinedTexts() {
  std::string joined;
  for (const std::string& text : texts()) joined += text + "\n";
  return joined;
}

void igStartReferenceModel() {
  igStartObjectModel();
  // Fixtures and directories call this again and again, so the flag limits registration to once
  // per process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  igbgen::registerFieldAndListClasses();
  igCharListNoClean::registerClass();
  igIntListNoClean::registerClass();
  igUnsignedIntListNoClean::registerClass();
  igBitMask::registerClass();
  igRefTestTarget::registerClass();
  igRefTestSlots::registerClass();
  // The file layer's directory, so that tests that count live objects do not
  // count its classes' registration.
  igDirectory::registerClass();
}

}  // namespace Gap::Core::testing
