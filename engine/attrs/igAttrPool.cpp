/*
 * Replaces an attribute by a shared one of equal value. findOrInsert first checks the never-shared
 * classes, then finds the attribute's class in a list sorted by address, takes the list of pooled
 * attributes at the same index and searches it linearly. A miss adds a copy. The class list and
 * the list of attribute lists are parallel, so an insertion or removal in one has to be matched in
 * the other.
 */
#include "engine/attrs/igAttrPool.h"

#include <cstdint>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

igAttrPool* processAttrPool = nullptr;

// Orders meta objects by address, for the sorted class lists.
int compareMetaAddress(const void* element, const void* key, void*) {
  // Both arguments point at a slot holding the pointer, hence the extra dereference. The addresses
  // are compared as integers because C++ leaves the order of unrelated pointers unspecified.
  const uintptr_t a = reinterpret_cast<uintptr_t>(*static_cast<igObject* const*>(element));
  const uintptr_t b = reinterpret_cast<uintptr_t>(*static_cast<igObject* const*>(key));
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Answers the index of the class, or a negative value when it is absent.
int findMeta(igMetaObjectList* list, igMetaObject* meta) {
  igObject* key = meta;
  return list->binarySearch(&key, &compareMetaAddress, nullptr);
}

// Inserts the object at the index, retained; false when the list cannot grow.
bool insertRetained(igObjectList* list, int index, igObject* object) {
  // The reference is taken before the insertion and given back if that fails, so the caller's own
  // count is the same either way.
  list->retainRange(0, 1, &object);
  if (list->insertAt(index, 1, &object) == 0) return true;
  object->release();
  return false;
}

// Classes whose attributes own or bind a rendering-context resource: each
// must stay the object its owner holds.
const igMetaGetter kNeverSharedClasses[] = {
    &igTextureBindAttr::getClassMeta,
    &igTextureAttr::getClassMeta,
    &igLightAttr::getClassMeta,
    &igLightStateAttr::getClassMeta,
};

}  // namespace

IG_FIELDS(igAttrPool) = {
    IG_FIELD(igObjectRefMetaField, _metaList).constructed(),
    IG_FIELD(igObjectRefMetaField, _nonSharableMetaList).constructed(),
    IG_FIELD(igObjectRefMetaField, _attributeList).constructed(),
};
IG_DEFINE_META(igAttrPool, Core::igObject, .fields = &igAttrPool::_fields, .fieldSetup = &igAttrPool::setupClass,
               .libraryGuard = &igAttrsLibraryGuard)

void igAttrPool::setupClass() { igMetaObject::addCoreCallback(&igAttrPool::releaseInstance); }

igAttrPool* igAttrPool::getInstance() {
  if (!processAttrPool) processAttrPool = instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
  return processAttrPool;
}

void igAttrPool::releaseInstance() {
  igObject::releaseIfSet(processAttrPool);
  processAttrPool = nullptr;
}

void igAttrPool::userReset(bool fresh) {
  igObject::userReset(fresh);
  // Has to follow the base reset, because addNonSharableClass searches and fills
  // _nonSharableMetaList.
  for (igMetaGetter neverShared : kNeverSharedClasses) addNonSharableClass(neverShared());
}

void igAttrPool::addNonSharableClass(igMetaObject* meta) {
  if (!meta || findMeta(_nonSharableMetaList, meta) >= 0) return;
  igObject* key = meta;
  insertRetained(_nonSharableMetaList, _nonSharableMetaList->findInsertionIndex(&key, &compareMetaAddress, nullptr),
                 meta);
}

igAttr* igAttrPool::findOrInsert(igAttr* attr) {
  if (!attr) return nullptr;
  igMetaObject* meta = attr->getMeta();
  // The match is on the exact class, so a subclass of a listed class needs its own
  // addNonSharableClass call.
  if (findMeta(_nonSharableMetaList, meta) >= 0) {
    attr->addRef();
    return attr;
  }

  igAttrList* pooled = nullptr;
  const int found = findMeta(_metaList, meta);
  if (found >= 0) {
    pooled = static_cast<igAttrList*>(_attributeList->get(found));
  } else {
    pooled = igAttrList::instantiateFromPool(getMemoryPool());
    if (!pooled) return nullptr;
    igObject* key = meta;
    // One index serves both lists. With classes at addresses 16 and 48, a class at 32 gets index
    // 1, and the entry for 48 moves to 2 in both.
    const int at = _metaList->findInsertionIndex(&key, &compareMetaAddress, nullptr);
    // The two lists stay in step: a class enters both or neither.
    if (!insertRetained(_metaList, at, meta)) {
      pooled->release();
      return nullptr;
    }
    if (!insertRetained(_attributeList, at, pooled)) {
      // Takes the class out again; otherwise later classes would be paired with the wrong
      // attribute list.
      _metaList->removeRange(at, 1);
      pooled->release();
      return nullptr;
    }
    pooled->release();  // the class list holds it
  }

  for (int i = 0; i < pooled->getCount(); ++i) {
    igObject* candidate = pooled->get(i);
    if (candidate->isAlikeShallow(attr)) {
      // The result may have other holders, so a caller must not modify it.
      candidate->addRef();
      return static_cast<igAttr*>(candidate);
    }
  }
  // A copy is pooled instead of the argument, so later changes to the caller's attribute leave the
  // shared value alone.
  auto* copy = static_cast<igAttr*>(attr->createCopyInPool(getMemoryPool(), 0));
  if (!copy) return nullptr;
  pooled->append(copy);  // the list's reference; the caller keeps the one made
  return copy;
}

}  // namespace Gap::Attrs
