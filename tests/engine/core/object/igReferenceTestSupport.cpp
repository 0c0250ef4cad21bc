#include "tests/engine/core/object/igReferenceTestSupport.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"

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
  if (handle < 0) return;
  igMemoryPoolContext* context = igMemoryPoolContext::getMainContext();
  _previous = context->getMemoryPool(handle);
  igObject::addRefIfSet(_previous);
  // The slot's release must never destroy the pool: this object does.
  _pool->addRef();
  context->setMemoryPool(handle, _pool);
}

igScopedTestPool::~igScopedTestPool() {
  if (_handle >= 0) {
    igMemoryPoolContext::getMainContext()->setMemoryPool(_handle, _previous);
    igObject::releaseIfSet(_previous);
  }
  igMemoryPool::unregisterPool(_pool);
  igTestMemoryPool::destroy(_pool);
}

// --- Directory ------------------------------------------------------------------------------

namespace {

igFakeDirectory* of(igDirectory* directory) { return reinterpret_cast<igFakeDirectory*>(directory); }

igFakeDirectory* installedDirectory = nullptr;

const igFieldFileServices kFakeServices = {
    [](igDirectory* d) { return static_cast<int>(of(d)->entries.size()); },
    [](igDirectory* d, int index) { return of(d)->entries[index]; },
    [](igDirectory* d, void* address) {
      const auto& entries = of(d)->entries;
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].ref == address) return static_cast<int>(i);
      return -1;
    },
    [](igDirectory* d, void* pointer) {
      if (!pointer) return -1;
      for (const auto& entry : of(d)->entries)
        if (entry.ref == pointer) return -1;
      return of(d)->add(igFieldFileServices::kRawRef, pointer);
    },
    [](igDirectory* d, igMemoryRefMetaField*, void* block, igMetaField* memType, int alignmentType, bool counted) {
      if (!block) return -1;
      for (const auto& entry : of(d)->entries)
        if (entry.ref == block) return -1;
      of(d)->memoryAdds.push_back({block, memType, alignmentType, counted});
      return of(d)->add(igFieldFileServices::kMemoryRef, block, memType);
    },
    [](igDirectory* d, const igStringRef& text) {
      of(d)->strings.push_back(text.getString());
      return static_cast<int>(of(d)->strings.size()) - 1;
    },
    [] { return installedDirectory ? static_cast<int>(installedDirectory->alignmentNames.size()) : 0; },
    [](int index) { return installedDirectory->alignmentNames[index]; },
};

}  // namespace

igFakeDirectory::igFakeDirectory() {
  installedDirectory = this;
  igFieldFileServices::install(&kFakeServices);
}

igFakeDirectory::~igFakeDirectory() {
  igFieldFileServices::install(nullptr);
  installedDirectory = nullptr;
}

int igFakeDirectory::add(int refType, void* ref, igMetaField* memType) {
  entries.push_back({refType, ref, memType});
  return static_cast<int>(entries.size()) - 1;
}

// --- Classes --------------------------------------------------------------------------------

namespace {

void setupTargetFields() {
  igMetaObject* meta = igRefTestTarget::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static_cast<igIntMetaField*>(meta->getMetaField(first))->setDefault(7);
  static const char* const names[] = {"_value"};
  const int offsets[] = {igOffsetOf(&igRefTestTarget::_value)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igRefTestTarget, igObject, .fieldSetup = &setupTargetFields)
IG_DEFINE_META(igRefTestSlots, igObject)

igRefTestSlots* igRefTestSlots::create(igMemoryPool* pool) {
  auto* slots = static_cast<igRefTestSlots*>(igMetaObject::createInstance(_Meta, pool));
  if (slots) std::memset(slots->_slot, 0, sizeof slots->_slot);
  return slots;
}

int igRefTestSlots::slotOffset(int index) { return igOffsetOf(&igRefTestSlots::_slot) + 4 * index; }

int igLiveTargets() { return igRefTestTarget::_Meta->getInstanceCount(false); }

igRefTestTarget* igNewTarget(igMemoryPool* pool, int value) {
  auto* target = static_cast<igRefTestTarget*>(igMetaObject::createInstance(igRefTestTarget::_Meta, pool));
  target->_value = value;
  return target;
}

namespace {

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

igCapturedReports::~igCapturedReports() { igSetReportHandler(nullptr); }

int igCapturedReports::errorCount() const {
  int count = 0;
  for (int level : reportLevels) count += level <= kError;
  return count;
}

std::vector<std::string>& igCapturedReports::texts() {
  static std::vector<std::string> collected;
  return collected;
}

void igStartReferenceModel() {
  igStartObjectModel();
  static bool registered = false;
  if (registered) return;
  registered = true;
  igRawRefMetaField::registerClass();
  igObjectRefMetaField::registerClass();
  igMemoryRefMetaField::registerClass();
  igRawRefArrayMetaField::registerClass();
  igObjectRefArrayMetaField::registerClass();
  igMemoryRefArrayMetaField::registerClass();
  igStringMetaField::registerClass();
  igDataList::registerClass();
  igBoolList::registerClass();
  igCharList::registerClass();
  igUnsignedCharList::registerClass();
  igShortList::registerClass();
  igUnsignedShortList::registerClass();
  igIntList::registerClass();
  igUnsignedIntList::registerClass();
  igFloatList::registerClass();
  igPointerList::registerClass();
  igLongList::registerClass();
  igUnsignedLongList::registerClass();
  igDoubleList::registerClass();
  igCharListNoClean::registerClass();
  igIntListNoClean::registerClass();
  igUnsignedIntListNoClean::registerClass();
  igBitMask::registerClass();
  igRefTestTarget::registerClass();
  igRefTestSlots::registerClass();
}

}  // namespace Gap::Core::testing
