/*
 * Registers the float-keyed heap classes and their enumeration with the reflection system, and
 * supplies the float comparisons they share. Registering igFloatBinaryHeap runs fillComparisons,
 * which fills a static table common to the derived heaps. Until that registration both table
 * entries are null, so a comparison must not be called through the table earlier.
 */
#include "engine/utils/igFloatBinaryHeaps.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

igMetaEnum* getMetaEnum_IG_FLOAT_BINARY_HEAP_TYPE() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_FLOAT_BINARY_HEAP_MAX),
      IG_ENUMERATOR(IG_FLOAT_BINARY_HEAP_MIN),
  };
  if (!kept) kept = igMetaEnum::create("IG_FLOAT_BINARY_HEAP_TYPE", rows);
  return kept;
}

namespace {

// Both comparisons are strict: for two equal keys each answers 0, so neither of a tied pair orders
// before the other.
int lessThan(float a, float b) { return a < b ? 1 : 0; }
int greaterThan(float a, float b) { return a > b ? 1 : 0; }

void fillComparisons() {
  igFloatBinaryHeap::_compareFunctions[0] = &lessThan;
  igFloatBinaryHeap::_compareFunctions[1] = &greaterThan;
}

}  // namespace

igFloatBinaryHeap::CompareFunction igFloatBinaryHeap::_compareFunctions[2] = {nullptr, nullptr};

IG_FIELDS(igFloatBinaryHeap) = {
    IG_FIELD(igObjectRefMetaField, _keyList).constructed(),
    IG_FIELD(igEnumMetaField, _heapType).metaEnum(&getMetaEnum_IG_FLOAT_BINARY_HEAP_TYPE, IG_FLOAT_BINARY_HEAP_MAX),
};
IG_DEFINE_META(igFloatBinaryHeap, igDataList, .abstract = true, .fields = &igFloatBinaryHeap::_fields,
               .initializer = &fillComparisons)

int igFloatBinaryHeap::getCount() { return _count; }

IG_DEFINE_META(igFloatObjectBinaryHeap, igFloatBinaryHeap, .abstract = true)
IG_DEFINE_META(igFloatIntBinaryHeap, igFloatBinaryHeap)
IG_DEFINE_META(igFloatUnsignedIntBinaryHeap, igFloatBinaryHeap)

}  // namespace Gap::Utils
