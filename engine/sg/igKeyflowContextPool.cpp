/*
 * Keeps reusable blocks of decoding memory, grouped into size classes. Three parallel lists
 * describe a class at one index: its contexts, its bone count and how many are lent. In each class
 * the lent contexts come first and the free ones follow, so lending moves the boundary up and
 * returning swaps a context across it. Registry settings can fill classes in advance when the pool
 * is reset. Nothing here locks, so callers sharing a pool must serialise their calls.
 */
#include "engine/sg/igKeyflowContextPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

constexpr int kKeyflowPoolSection = 7;
constexpr const char kReserveKeyPrefix[] = "keyflowContextPool";
constexpr unsigned short kKeyflowContextAlignment = 16;

igRegistry* keyflowRegistry() { return igCoreState::getInstance() ? igCoreState::getInstance()->_registry : nullptr; }

// The next power of two at or above `value`; below 1 counts as 1, since the
// size classes are multiples of it.
int roundKeyflowGranularity(int value) {
  if (value < 1) return 1;
  // Starting from value - 1 leaves exact powers alone: 8 becomes 7 and then 8 again, while 5
  // becomes 4, the shifts fill it to 7, and the result is 8.
  unsigned int v = static_cast<unsigned int>(value) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  // Values above 0x40000000 have no higher power of two that fits an int, so they get that one.
  return v >= 0x7FFFFFFFu ? 0x40000000 : static_cast<int>(v + 1);
}

// The bone count of a key "keyflowContextPool<n>" with n all digits; -1
// when the key is not of that form.
int64_t reserveKeyBoneCount(const char* key) {
  // sizeof counts the terminating zero, which is not part of the prefix.
  const std::size_t prefix = sizeof kReserveKeyPrefix - 1;
  if (!key || std::strncmp(key, kReserveKeyPrefix, prefix) != 0 || key[prefix] == '\0') return -1;
  int64_t n = 0;
  for (const char* digit = key + prefix; *digit; ++digit) {
    if (*digit < '0' || *digit > '9') return -1;
    n = n * 10 + (*digit - '0');
    // Tested after each digit, so a long run of digits is refused before the 64-bit value can
    // overflow.
    if (n > INT32_MAX) return -1;
  }
  return n;
}

}  // namespace

IG_FIELDS(igKeyflowContextPool) = {
    IG_FIELD(igObjectRefMetaField, _poolList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _boneCountList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _freeIndexList).constructed().transient(),
    IG_FIELD(igIntMetaField, _poolGranularity).value(1).transient(),
};
IG_DEFINE_META(igKeyflowContextPool, igObject, .fields = &igKeyflowContextPool::_fields,
               .libraryGuard = &igSgLibraryGuard)

unsigned int igKeyflowContextPool::getContextSize(unsigned int boneCount) {
  // 20 bones take 176 + 96 * 20 = 2096 bytes. This must agree with the decoder's own
  // getContextSize, since initContext clears that many bytes.
  const uint64_t size = 176 + 96 * static_cast<uint64_t>(boneCount);
  return size <= UINT32_MAX ? static_cast<unsigned int>(size) : 0;
}

unsigned int igKeyflowContextPool::getSizeClass(int boneCount) const {
  const uint64_t granularity = static_cast<uint64_t>(roundKeyflowGranularity(_poolGranularity));
  const uint64_t n = boneCount > 0 ? static_cast<uint64_t>(boneCount) : 0;
  // Works only because the granularity is a power of two: with 8, a count of 20 gives 27, and
  // clearing the low three bits leaves 24.
  return static_cast<unsigned int>((n + granularity - 1) & ~(granularity - 1));
}

igPointerList* igKeyflowContextPool::contextsOf(int index) const {
  return static_cast<igPointerList*>(_poolList->get(index));
}

unsigned int* igKeyflowContextPool::freeIndexOf(int index) const {
  // Points into the list's storage, so it must be fetched after findClass, which may append to
  // that list.
  return static_cast<unsigned int*>(_freeIndexList->getData()) + index;
}

int igKeyflowContextPool::findClass(unsigned int sizeClass, bool add) {
  // The three lists share one index per class, so a class is looked up or added only when all of
  // them exist.
  if (!_poolList || !_boneCountList || !_freeIndexList) return -1;
  const auto* counts = static_cast<const unsigned int*>(_boneCountList->getData());
  for (int i = 0; i < _boneCountList->getCount(); ++i)
    if (counts[i] == sizeClass) return i;
  if (!add) return -1;
  igPointerList* contexts = igPointerList::instantiateFromPool(getMemoryPool());
  if (!contexts) return -1;
  const unsigned int none = 0;
  // The three appends belong together; an entry missing from one list would shift the later
  // classes against each other.
  _poolList->append(contexts);
  contexts->release();
  _boneCountList->appendArraySized(1, &sizeClass, sizeof sizeClass);
  _freeIndexList->appendArraySized(1, &none, sizeof none);
  return _boneCountList->getCount() - 1;
}

void* igKeyflowContextPool::acquireContext(int boneCount) {
  const unsigned int sizeClass = getSizeClass(boneCount);
  const int index = findClass(sizeClass, true);
  if (index < 0) return nullptr;
  igPointerList* contexts = contextsOf(index);
  unsigned int* lent = freeIndexOf(index);
  // All contexts of the class are lent. With 2 of 2 lent, a third is appended at index 2, which is
  // the slot read below.
  if (*lent >= static_cast<unsigned int>(contexts->getCount())) {
    const unsigned int size = getContextSize(sizeClass);
    void* context = size ? igMallocAlignedFromPool(size, kKeyflowContextAlignment, getMemoryPool()) : nullptr;
    if (!context) return nullptr;
    // The decoder initialises a context for its bone count when it binds it.
    std::memset(context, 0, size);
    contexts->appendArraySized(1, &context, sizeof context);
  }
  void* context = static_cast<void**>(contexts->getData())[*lent];
  ++*lent;
  return context;
}

void igKeyflowContextPool::releaseContext(void* context, int boneCount) {
  // Looks up without adding: a count whose class does not exist cannot have a lent context.
  const int index = findClass(getSizeClass(boneCount), false);
  if (index < 0 || !context) return;
  auto** contexts = static_cast<void**>(contextsOf(index)->getData());
  unsigned int* lent = freeIndexOf(index);
  // Only a lent context comes back; anything else would drive the free
  // index below zero or hand one context out twice.
  for (unsigned int i = 0; i < *lent; ++i) {
    if (contexts[i] != context) continue;
    // With A, B, C lent and D free, returning A gives C, B, A, D and a lent count of 2, so A is
    // the next one handed out.
    contexts[i] = contexts[*lent - 1];
    contexts[*lent - 1] = context;
    --*lent;
    return;
  }
}

void igKeyflowContextPool::reserveContexts(int boneCount, int count) {
  const unsigned int sizeClass = getSizeClass(boneCount);
  const int index = findClass(sizeClass, true);
  if (index < 0 || count < 0) return;
  igPointerList* contexts = contextsOf(index);
  const unsigned int size = getContextSize(sizeClass);
  while (contexts->getCount() < count) {
    void* context = size ? igMallocAlignedFromPool(size, kKeyflowContextAlignment, getMemoryPool()) : nullptr;
    // Contexts added before memory ran out stay in the class.
    if (!context) return;
    std::memset(context, 0, size);
    contexts->appendArraySized(1, &context, sizeof context);
  }
  // Lent contexts sit at the front and trimming works from the back. With 4 contexts, 2 of them
  // lent, and a count of 1, the class shrinks to 2.
  const int keep = std::max(count, static_cast<int>(*freeIndexOf(index)));
  while (contexts->getCount() > keep) {
    const int last = contexts->getCount() - 1;
    igFree(static_cast<void**>(contexts->getData())[last]);
    contexts->removeAtSized(last, sizeof(void*));
  }
}

void igKeyflowContextPool::configure() {
  if (igRegistry* settings = keyflowRegistry()) {
    const unsigned int values = settings->getValueCount(kKeyflowPoolSection);
    for (unsigned int i = 0; i < values; ++i) {
      igSmartPointer<igStringObj> key;
      if (!settings->getValueByIndex(kKeyflowPoolSection, static_cast<int>(i), key) || !key.get()) continue;
      const int64_t bones = reserveKeyBoneCount(key->getText());
      // Other settings of the section, such as the granularity, do not match the key form and are
      // passed over.
      if (bones < 0) continue;
      int count = 0;
      if (!settings->getIntValue(kKeyflowPoolSection, key->getText(), count, 0, false) || count < 0) continue;
      reserveContexts(static_cast<int>(bones), count);
    }
  }
  _poolGranularity = 1;
  if (igRegistry* settings = keyflowRegistry())
    settings->getIntValue(kKeyflowPoolSection, "keyflowPoolGranularity", _poolGranularity, 1, false);
  // Rounded once more after reading, because getSizeClass masks with it and the setting may be any
  // number.
  _poolGranularity = roundKeyflowGranularity(_poolGranularity);
}

void igKeyflowContextPool::userDestruct() {
  for (int c = 0; _poolList && c < _poolList->getCount(); ++c) {
    igPointerList* contexts = contextsOf(c);
    // The lists hold plain addresses, so the blocks are freed by hand. Lent ones are freed too,
    // which is why a borrower must keep a reference on the pool.
    for (int i = 0; contexts && i < contexts->getCount(); ++i) igFree(static_cast<void**>(contexts->getData())[i]);
    // Emptied so that no freed address remains in the list when the base class takes over.
    if (contexts) contexts->setCount(0, sizeof(void*));
    if (_freeIndexList && c < _freeIndexList->getCount()) *freeIndexOf(c) = 0;
  }
  igObject::userDestruct();
}

void igKeyflowContextPool::userReset(bool fresh) {
  igObject::userReset(fresh);
  configure();
}

}  // namespace Gap::Sg
