// The parts of igObject that work through its class description: its own
// registration, creation and destruction field by field, and the per-object
// services that ask the class (name, type, prefix, dump, field walks).
#include <cstring>
#include <typeinfo>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// igObject has no parent: its initializer list starts empty.
igCallbackList* noParentRegistration() { return igCallbackList::create(); }
igMetaObject* noParent() { return nullptr; }

void countInstance(igObject* object) {
  igMetaObject* meta = object->getMeta();
  ++meta->_instanceCount;
  if (meta->_instances) meta->_instances->append(object);
}

}  // namespace

// --- Registration ---------------------------------------------------------------

// Both rows describe the header word, under the names of its two parts; no
// field walk reaches them (every walk starts after igObject's own fields).
const igFieldTable igObject::_fields = {
    igMakeField<igUnsignedIntMetaField, &igObject::_header>("_refCount", false)
        .transient()
        .reset(igMetaField::kResetNothing),
    igMakeField<igUnsignedIntMetaField, &igObject::_header>("_memPoolIndex", false)
        .transient()
        .reset(igMetaField::kResetNothing),
};

igCallbackList* igObject::registerCallback() {
  return igMetaObject::registerMeta(false, &_Meta, &noParentRegistration, &noParent, &igObject::getClassMeta,
                                    "igObject", sizeof(igObject), igVTableGetterOf<igObject>(),
                                    igClassOptions{.fields = &igObject::_fields});
}

void igObject::registerClass() { igMetaObject::runRegistration(&igObject::registerCallback); }

igMetaObject* igObject::getClassMeta() {
  if (!_Meta || !_Meta->isComplete()) registerClass();
  return _Meta;
}

igMetaObject* igObject::getClassMetaStorage() { return igMetaObject::getMetaStorage(&_Meta); }

igObject* igObject::instantiateFromPool(igMemoryPool* pool) {
  registerClass();
  return igMetaObject::createInstance(_Meta, pool);
}

// --- Creation ---------------------------------------------------------------------

namespace {

// A block a plain arena pool of the rank list has just handed out is that
// pool's: its header names the pool, so no other arena claims it, and no
// pool of another kind holds memory an arena holds live. Inline: every
// creation asks it.
[[gnu::always_inline]] inline bool isPlainRankedArena(const igMemoryPool* from) {
  if (!from || !from->_isActive) return false;
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  const int rank = from->_poolRankIndex;
  return ranks && rank >= 0 && rank < ranks->count && ranks->data[rank] == from && igArenaMemoryPool::isPlain(from);
}

}  // namespace

int igObject::findPoolIndexOfNewBlock(void* base, igMemoryPool* from) {
  if (isPlainRankedArena(from)) return from->_poolIndex;
  igMemoryPool* pool = igFindPoolOfPointer(base);
  return pool ? pool->getPoolIndex() : 0;
}

// Inline: every creation takes it, and only this file calls it.
[[gnu::always_inline]] inline void igObject::constructWithPlan(igObject* object, igMetaObject* meta,
                                                               const igConstructionPlan* plan, igMemoryPool* from,
                                                               uint32_t headerBits, int poolIndex) {
  if (plan) plan->copyImage(object);
  // Nothing may be called on the memory before it has its virtual table and
  // its header (a count of one).
  const int vTableOffset = plan ? plan->getVTableOffset() : igGetVTableOffset();
  std::memcpy(reinterpret_cast<char*>(object) + vTableOffset, &meta->_vTablePointer, sizeof(void*));
  object->_header = 1 | headerBits;
  if (poolIndex < 0)
    poolIndex =
        isPlainRankedArena(from) ? from->_poolIndex : findPoolIndexOfNewBlock(meta->getInstanceBlock(object), from);
  object->setMemPoolIndex(poolIndex);
  // An incomplete class is built field by field only before the Core's
  // registration starts or once the Core runs (a plan implies a complete
  // class).
  if (plan) {
    plan->constructFields(object);
    return;
  }
  const igCoreState* state = igCoreState::getInstance();
  const bool registrationStarted = state && state->_initializing;
  if (!meta->isComplete() && registrationStarted && !(state && state->_running)) return;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
    meta->getMetaField(i)->constructField(object);
}

void igObject::constructInstance(igObject* object, igMetaObject* meta, igMemoryPool* from) {
  constructWithPlan(object, meta, igConstructionPlan::find(meta), from);
}

void igObject::initializeInstance(igObject* object, igMetaObject* meta, igMemoryPool* from, uint32_t headerBits,
                                  int poolIndex) {
  const igConstructionPlan* plan = igConstructionPlan::find(meta);
  constructWithPlan(object, meta, plan, from, headerBits, poolIndex);
  if (plan && !plan->createsByWalk()) {
    plan->initializeFields(object);
    if (plan->countsOnClass()) {
      ++meta->_instanceCount;
      if (meta->_instances) meta->_instances->append(object);
    } else {
      countInstance(object);
    }
    return;
  }
  const int first = igMetaObject::getObjectFieldCount();
  for (int i = first; i < meta->getMetaFieldCount(); ++i) meta->getMetaField(i)->initializeField(object);
  object->userConstruct(true);
  for (int i = first; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!field->skipResetOnCreate()) field->resetField(object);
  }
  object->userReset(true);
  object->userInitialize(false);
  countInstance(object);
}

void igObject::initializeReadInstance(igMetaObject* namedClass) {
  if (namedClass && namedClass->_abstractProxy) userReadMemory(namedClass);
  userConstruct(false);
  userReset(false);
  userInitialize(true);
  countInstance(this);
}

// --- Destruction -------------------------------------------------------------------

void igObject::internalRelease() {
  igCoreState* state = igCoreState::getInstance();
  if (!state) return;
  if (state->_running) {
    igMetaObject* meta = getMeta();
    if (meta) {
      --meta->_instanceCount;
      if (meta->_instances) meta->_instances->remove(this);
    }
    const igConstructionPlan* plan = meta ? igConstructionPlan::find(meta) : nullptr;
    if (!plan || !plan->releasesWithoutHooks(this)) {
      const unsigned int epoch = igConstructionPlan::getEpoch();
      trimMemory();
      userRelease();
      userDestruct();
      // A hook may have made the plans stale.
      if (!plan || igConstructionPlan::getEpoch() != epoch) plan = meta ? igConstructionPlan::find(meta) : nullptr;
    }
    if (plan) {
      plan->releaseFields(this);
    } else {
      const int first = igMetaObject::getObjectFieldCount();
      const int count = meta ? meta->getMetaFieldCount() : 0;
      for (int i = first; i < count; ++i) meta->getMetaField(i)->destructField(this);
      for (int i = first; i < count; ++i) meta->getMetaField(i)->releaseField(this);
    }
    // Found only now: the header and the class stay valid through the fields
    // (the class is the one getMeta answered above).
    void* base = meta ? meta->getInstanceBlock(this) : getMemoryBase();
    if (!(_header & kSharedBlockBit) || igMetaObject::leaveSharedBlock(base)) {
      const int poolIndex = getMemPoolIndex();
      igMemoryPool* pool =
          poolIndex == kMemPoolIndexByAddress ? igFindPoolOfPointer(base) : igMemoryPool::getPoolByIndex(poolIndex);
      igFreeToPool(base, pool);
    }
  } else {
    // Built before the Core ran: no prefix, the object's address is the block.
    userRelease();
    destroyWithoutMeta();
    operator delete(this);
  }
  --igCoreState::_objectsAlive;
}

// --- Class services -----------------------------------------------------------------

void* igObject::getMemoryBase() {
  const igMetaObject* meta = getMeta();
  return meta ? meta->getInstanceBlock(this) : this;
}

const char* igObject::getClassName() {
  igMetaObject* meta = igIsCoreRunning() ? getMeta() : nullptr;
  const char* name = meta ? meta->getName() : nullptr;
  if (name) return name;
  igMetaObject* placeholder = igMetaObject::getUninitializedMeta();
  name = placeholder ? placeholder->getName() : nullptr;
  return name ? name : "<uninitialized>";
}

int igObject::isOfType(igMetaObject* meta) {
  igMetaObject* own = getMeta();
  return own ? own->isOfType(meta) : 0;
}

void igObject::dump(int depth, const char* indent) {
  if (!indent) indent = "";
  igStdOutPrintf("%s%p (type %s)\n", indent, static_cast<void*>(this), getClassName());
  igStdOutFlush();
  if (depth == 0) return;
  const std::size_t indentLength = std::strlen(indent);
  auto* inner = static_cast<char*>(poolMalloc(static_cast<unsigned int>((indentLength + 2) * 4)));
  if (!inner) return;
  inner[0] = '\t';
  std::memcpy(inner + 1, indent, indentLength + 1);
  trimMemory();
  igStdOutPrintf("%s{\n", indent);
  igStdOutFlush();
  if (igMetaObject* meta = getMeta())
    for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
      meta->getMetaField(i)->printField(this, depth - 1, inner);
  igStdOutPrintf("%s}\n", indent);
  igStdOutFlush();
  poolFree(inner);
}

void igObject::forEachField(FieldCallback callback, void* userData) {
  if (callback(this, nullptr, userData) == 1) return;
  trimMemory();
  igMetaObject* meta = getMeta();
  if (!meta) return;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (callback(this, field, userData) != 1) field->traverseReferences(this, callback, userData);
  }
}

void igObject::resetFields() {
  if (igMetaObject* meta = getMeta())
    for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
      meta->getMetaField(i)->resetField(this);
  userReset(true);
}

}  // namespace Gap::Core
