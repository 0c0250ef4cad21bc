// Makes objects of registered classes both through their construction plans
// and through the field-by-field walk, and lists every field in which the two
// differ (by the descriptors' own deep comparison): after creation, after a
// deep copy into a new object, and in what releasing them gives back. Header
// only, so that each library's test binary can check the classes it
// registers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core::testing {

// Why a class is left out of the comparison; null when it takes part.
inline const char* planComparisonSkip(igMetaObject* meta) {
  if (meta->_abstractState || meta->_abstractProxy) return "abstract: no object of its own";
  if (meta->_sizeofSize < static_cast<int>(sizeof(igObject))) return "no instance size: made before the Core runs";
  return nullptr;
}

// A new object of the class, made in memory filled with `fill` (so that
// nothing rests on what the allocator left), through the plan or the walk.
inline igObject* makeForComparison(igMetaObject* meta, bool byPlan, unsigned char fill) {
  igConstructionPlan::setEnabled(byPlan);
  const unsigned int size = static_cast<unsigned int>(meta->_runTimeSize + meta->_sizeofSize);
  igObject* object = igMetaObject::allocateInstance(meta, igGetDefaultMemoryPool());
  if (object) {
    std::memset(reinterpret_cast<char*>(object) - meta->_runTimeSize, fill, size);
    igObject::initializeInstance(object, meta);
    ++igCoreState::_objectsAlive;
  }
  igConstructionPlan::setEnabled(true);
  return object;
}

// Data lists compared by their elements: the comparison of their blocks
// also reads the spare capacity, which holds whatever the pool left there.
inline bool sameListElements(igMetaField* field, igObject* a, igObject* b) {
  if (!field->isOfType(igObjectRefMetaField::getClassMeta())) return false;
  auto* first = static_cast<igObjectRefMetaField*>(field)->getTarget(a);
  auto* second = static_cast<igObjectRefMetaField*>(field)->getTarget(b);
  if (!first || !second || !first->isOfType(igDataList::getClassMeta()) || first->getMeta() != second->getMeta())
    return false;
  auto* x = static_cast<igDataList*>(first);
  auto* y = static_cast<igDataList*>(second);
  const int bytes = x->getCount() * x->getElementSize();
  return x->getCount() == y->getCount() && (bytes == 0 || std::memcmp(x->getData(), y->getData(), bytes) == 0);
}

// The fields in which `byPlan` differs from `byWalk`, where two objects made
// by the walk agree (a field that differs between any two new objects, such
// as an identity or a handle, says nothing about the plan).
inline std::string differingFields(igMetaObject* meta, igObject* byPlan, igObject* byWalk, igObject* secondByWalk,
                                   const char* stage) {
  std::string findings;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!field->isAlikeDeep(byWalk, secondByWalk)) continue;
    if (!field->isAlikeDeep(byPlan, byWalk) && !sameListElements(field, byPlan, byWalk))
      findings += std::string(meta->getName()) + "." + (field->getFieldName() ? field->getFieldName() : "?") +
                  ": differs " + stage + "\n";
  }
  return findings;
}

// What one object's life leaves behind: live objects, instances of the
// class, bytes held by the pools.
struct igLifeBalance {
  int64_t objects;
  int instances;
  int64_t bytes;
  bool operator==(const igLifeBalance&) const = default;
};

inline int64_t heldBytes() {
  int64_t total = 0;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  std::vector<igMemoryPool*> seen;
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    if (!pool || std::find(seen.begin(), seen.end(), pool) != seen.end()) continue;
    seen.push_back(pool);
    total += pool->getNetAllocated();
  }
  return total;
}

inline igLifeBalance lifeBalance(igMetaObject* meta) {
  return {igCoreState::_objectsAlive, meta->getInstanceCount(true), heldBytes()};
}

// One object made, deep-copied into a new object (made the same way) and
// both released; answers what that left behind.
inline igLifeBalance liveOneLife(igMetaObject* meta, bool byPlan) {
  const igLifeBalance before = lifeBalance(meta);
  igObject* object = makeForComparison(meta, byPlan, byPlan ? 0xA5 : 0);
  if (object) {
    igConstructionPlan::setEnabled(byPlan);
    igObject::releaseIfSet(object->createCopy(1));
    object->release();
    igConstructionPlan::setEnabled(true);
  }
  const igLifeBalance after = lifeBalance(meta);
  return {after.objects - before.objects, after.instances - before.instances, after.bytes - before.bytes};
}

// The findings for one class: empty when plan and walk agree.
inline std::string comparePlanWithWalk(igMetaObject* meta) {
  igObject* byPlan = makeForComparison(meta, true, 0xA5);
  igObject* byWalk = makeForComparison(meta, false, 0);
  igObject* secondByWalk = makeForComparison(meta, false, 0);
  std::string findings;
  if (!byPlan || !byWalk || !secondByWalk) {
    findings = std::string(meta->getName()) + ": no object could be made\n";
  } else {
    findings += differingFields(meta, byPlan, byWalk, secondByWalk, "after creation");
    // Copies are made and filled by the class's operations, into new objects
    // made the same way as their sources.
    igConstructionPlan::setEnabled(true);
    igObject* planCopy = byPlan->createCopy(1);
    igConstructionPlan::setEnabled(false);
    igObject* walkCopy = byWalk->createCopy(1);
    igObject* secondWalkCopy = secondByWalk->createCopy(1);
    igConstructionPlan::setEnabled(true);
    if (planCopy && walkCopy && secondWalkCopy)
      findings += differingFields(meta, planCopy, walkCopy, secondWalkCopy, "after a deep copy");
    igObject::releaseIfSet(planCopy);
    igConstructionPlan::setEnabled(false);
    igObject::releaseIfSet(walkCopy);
    igObject::releaseIfSet(secondWalkCopy);
    igConstructionPlan::setEnabled(true);
  }
  igObject::releaseIfSet(byPlan);
  igConstructionPlan::setEnabled(false);
  igObject::releaseIfSet(byWalk);
  igObject::releaseIfSet(secondByWalk);
  igConstructionPlan::setEnabled(true);
  // A first life may fill caches of the class or its fields for good; the
  // lives compared come after one.
  liveOneLife(meta, false);
  const igLifeBalance walk = liveOneLife(meta, false);
  const igLifeBalance plan = liveOneLife(meta, true);
  if (!(walk == plan))
    findings += std::string(meta->getName()) + ": a life through the plan leaves " + std::to_string(plan.objects) +
                " objects, " + std::to_string(plan.instances) + " instances and " + std::to_string(plan.bytes) +
                " bytes; through the walk " + std::to_string(walk.objects) + ", " + std::to_string(walk.instances) +
                " and " + std::to_string(walk.bytes) + "\n";
  return findings;
}

// Every class in `classes` that takes part; answers the findings, and counts
// the classes compared and skipped.
inline std::string comparePlansWithWalks(const std::vector<igMetaObject*>& classes, int* compared, int* skipped) {
  std::string findings;
  for (igMetaObject* meta : classes) {
    if (planComparisonSkip(meta)) {
      ++*skipped;
      continue;
    }
    ++*compared;
    findings += comparePlanWithWalk(meta);
  }
  return findings;
}

}  // namespace Gap::Core::testing
