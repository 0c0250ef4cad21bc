#include "engine/sg/igAttrStackManager.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The registry section "SG".
constexpr int kStackManagerRegistrySection = 7;
constexpr const char* kSimpleLightManagementKey = "simpleLightManagementState";

// Every concrete attribute class seen by the listener, in order (Static pool).
igMetaObjectList* stackManagerAttrClasses = nullptr;
// The liveStackManagers created fresh and not yet released (Attribute pool).
igNonRefCountedAttrStackManagerList* liveStackManagers = nullptr;

int findLiveStackManager(igAttrStackManager* manager) {
  if (!liveStackManagers) return -1;
  for (int i = 0; i < liveStackManagers->getCount(); ++i)
    if (liveStackManagers->get(i) == manager) return i;
  return -1;
}

}  // namespace

IG_FIELDS(igAttrStackManager) = {
    IG_FIELD(igIntMetaField, _numAttrStacks),
    IG_FIELD(igObjectRefMetaField, _attrStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrDefaults).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrIncrementalUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrRootUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _nextAttrUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightAttrAddrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightAttrStackAddrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _updateLightAttrs).constructed(),
    IG_FIELD(igRawRefMetaField, _popProcData),
    IG_FIELD(igObjectRefMetaField, _capabilityManager),
    IG_FIELD(igObjectRefMetaField, _defaultManager),
    IG_FIELD(igBoolMetaField, _simpleLightMgr),
    IG_FIELD(igObjectRefMetaField, _lightDisableAttrPool).constructed(),
    IG_FIELD(igBoolMetaField, _stackChanged),
    IG_FIELD(igMemoryRefMetaField, _attrStackIndexTable).element<igIntMetaField>().destructed(),
    IG_FIELD(igIntMetaField, _attrStackIndexTableSize),
};
IG_DEFINE_META(igAttrStackManager, igObject, .fields = &igAttrStackManager::_fields,
               .fieldSetup = &igAttrStackManager::setupClass, .initializer = &igAttrStackManager::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igNonRefCountedAttrStackManagerList, igNonRefCountedObjectList, igAttrStackManager)

// --- Class-wide state ------------------------------------------------------------------

void igAttrStackManager::setupClass() { igMetaObject::addCoreCallback(&igAttrStackManager::releaseClass); }

void igAttrStackManager::initializeClass() {
  igMetaObject::addRegistrationListener(&igAttrStackManager::registerAttrClass);
}

void igAttrStackManager::registerAttrClass(igMetaObject* meta) {
  // Incomplete classes are told again once complete.
  if (!meta || !meta->isComplete() || meta->_abstractState) return;
  if (!Attrs::igAttr::_Meta || !meta->isOfType(Attrs::igAttr::_Meta)) return;
  if (!stackManagerAttrClasses) {
    stackManagerAttrClasses = igMetaObjectList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
    if (!stackManagerAttrClasses) return;
  }
  if (stackManagerAttrClasses->indexOf(meta) >= 0) return;
  stackManagerAttrClasses->append(meta);
  if (!liveStackManagers) return;
  for (int i = 0; i < liveStackManagers->getCount(); ++i)
    static_cast<igAttrStackManager*>(liveStackManagers->get(i))->addAttrStack(meta);
}

void igAttrStackManager::releaseClass() {
  igObject::releaseIfSet(stackManagerAttrClasses);
  stackManagerAttrClasses = nullptr;
}

igNonRefCountedObjectList* igAttrStackManager::getManagerList() { return liveStackManagers; }

// --- Creation and release --------------------------------------------------------------

void igAttrStackManager::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  if (fromFile) return;

  if (!liveStackManagers)
    liveStackManagers =
        igNonRefCountedAttrStackManagerList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleAttribute));
  if (liveStackManagers) {
    igObject* self = this;
    liveStackManagers->appendArray(1, &self);
  }
  if (stackManagerAttrClasses)
    for (int i = 0; i < stackManagerAttrClasses->getCount(); ++i)
      addAttrStack(static_cast<igMetaObject*>(stackManagerAttrClasses->get(i)));

  igCoreState* core = igCoreState::getInstance();
  if (core && core->_registry)
    core->_registry->getBoolValue(kStackManagerRegistrySection, kSimpleLightManagementKey, _simpleLightMgr,
                                  _simpleLightMgr, false);
}

void igAttrStackManager::userRelease() {
  const int at = findLiveStackManager(this);
  if (at >= 0) {
    liveStackManagers->removeAt(at);
    if (liveStackManagers->getCount() == 0) {
      liveStackManagers->release();
      liveStackManagers = nullptr;
    }
  }
  igObject::userRelease();
}

// --- Stacks --------------------------------------------------------------------------

void igAttrStackManager::addAttrStack(igMetaObject* attrClass) {
  if (!attrClass || !_attrStacks) return;
  const int type = attrClass->_id;
  if (type < 0) return;
  if (type < _attrStackIndexTableSize && _attrStackIndexTable[type] != kNoStack) return;

  if (type >= _attrStackIndexTableSize) {
    const int size = type + 1;
    int* table = static_cast<int*>(poolRealloc(_attrStackIndexTable, static_cast<unsigned int>(size) * sizeof(int)));
    if (!table) return;
    for (int i = _attrStackIndexTableSize; i < size; ++i) table[i] = kNoStack;
    _attrStackIndexTable = table;
    _attrStackIndexTableSize = size;
  }

  igAttrStack* stack = igAttrStack::instantiateFromPool(getMemoryPool());
  if (!stack) return;
  // The default manager's answer comes with the reference the stack keeps.
  Attrs::igAttr* made = _defaultManager ? _defaultManager->getDefault(attrClass, 0) : nullptr;
  stack->_default = made;
  stack->_lastIncrementalFlushedAttr = made;
  _attrStacks->append(stack);
  stack->release();
  if (_attrDefaults) _attrDefaults->append(made);
  _attrStackIndexTable[type] = _numAttrStacks++;
}

igAttrStack* igAttrStackManager::getAttrStack(igMetaObject* attrClass) const {
  if (!attrClass || !_attrStacks) return nullptr;
  const int type = attrClass->_id;
  if (type < 0 || type >= _attrStackIndexTableSize) return nullptr;
  const int index = _attrStackIndexTable[type];
  if (index < 0 || index >= _attrStacks->getCount()) return nullptr;
  return _attrStacks->getStack(index);
}

void igAttrStackManager::reset() {
  if (_attrStacks) {
    for (int i = 0; i < _attrStacks->getCount(); ++i) {
      igAttrStack* stack = _attrStacks->getStack(i);
      if (!stack) continue;
      stack->_hasChangedFromRoot = false;
      stack->_cachedRenderPackage = nullptr;
    }
  }
  if (_attrIncrementalUpdateList) _attrIncrementalUpdateList->setCount(0, igIntList::kElementSize);
  if (_attrRootUpdateList) _attrRootUpdateList->setCount(0, igIntList::kElementSize);
  if (_updateLightAttrs) _updateLightAttrs->setCount(0, 4);
  if (_lightDisableAttrPool) _lightDisableAttrPool->releaseAll();
}

// --- Pass operations -----------------------------------------------------------------

void igAttrStackManager::configure(Attrs::igAttrDefaultManager* defaults, Gfx::igCapabilityManager* capabilities) {
  igObject::addRefIfSet(defaults);
  igObject::releaseIfSet(_defaultManager);
  _defaultManager = defaults;
  igObject::addRefIfSet(capabilities);
  igObject::releaseIfSet(_capabilityManager);
  _capabilityManager = capabilities;
  reset();
  if (_attrStacks) _attrStacks->setCount(0);
  if (_attrDefaults) _attrDefaults->setCount(0);
  for (int i = 0; i < _attrStackIndexTableSize; ++i) _attrStackIndexTable[i] = kNoStack;
  _numAttrStacks = 0;
  if (stackManagerAttrClasses)
    for (int i = 0; i < stackManagerAttrClasses->getCount(); ++i)
      addAttrStack(static_cast<igMetaObject*>(stackManagerAttrClasses->get(i)));
}

void igAttrStackManager::pushAttr(Attrs::igAttr* attr) {
  if (!attr || !_attrStacks) return;
  const int type = attr->_cachedAttrIndex;
  if (type < 0 || type >= _attrStackIndexTableSize) return;
  const int index = _attrStackIndexTable[type] + attr->_cachedUnitID;
  if (_attrStackIndexTable[type] < 0 || index >= _attrStacks->getCount()) return;
  igAttrStack* stack = _attrStacks->getStack(index);
  stack->push(attr);
  markChanged(stack, index);
}

void igAttrStackManager::popStack(int index) {
  if (!_attrStacks || index < 0 || index >= _attrStacks->getCount()) return;
  igAttrStack* stack = _attrStacks->getStack(index);
  if (stack->_count <= 0) return;
  if (stack->_popProc) stack->_popProc(static_cast<Attrs::igAttr*>(stack->top()), _popProcData);
  stack->pop();
  markChanged(stack, index);
}

void igAttrStackManager::popClass(igMetaObject* attrClass) {
  if (!attrClass || attrClass->_id < 0 || attrClass->_id >= _attrStackIndexTableSize) return;
  popStack(_attrStackIndexTable[attrClass->_id]);
}

void igAttrStackManager::markChanged(igAttrStack* stack, int index) {
  if (!stack->_hasChangedFromLastIncrementalFlush) {
    stack->_hasChangedFromLastIncrementalFlush = true;
    _attrIncrementalUpdateList->appendArray(1, &index);
  }
  if (!stack->_hasChangedFromRoot) {
    stack->_hasChangedFromRoot = true;
    _attrRootUpdateList->appendArray(1, &index);
  }
  _stackChanged = true;
}

void igAttrStackManager::appendIncrementalChanges(Attrs::igNonRefCountedAttrList* out) {
  if (!_attrIncrementalUpdateList || !_attrStacks) return;
  const int* indices = static_cast<const int*>(_attrIncrementalUpdateList->getData());
  for (int i = 0; i < _attrIncrementalUpdateList->getCount(); ++i) {
    igAttrStack* stack = _attrStacks->getStack(indices[i]);
    stack->_hasChangedFromLastIncrementalFlush = false;
    Attrs::igAttr* current = stack->getCurrent();
    if (current == stack->_lastIncrementalFlushedAttr) continue;
    if (out) out->appendArray(1, &current);
    stack->_lastIncrementalFlushedAttr = current;
  }
  _attrIncrementalUpdateList->setCount(0, igIntList::kElementSize);
}

void igAttrStackManager::getIncrementalChanges(Attrs::igNonRefCountedAttrList* out) {
  if (out) out->setCount(0, 4);
  appendIncrementalChanges(out);
}

}  // namespace Gap::Sg
