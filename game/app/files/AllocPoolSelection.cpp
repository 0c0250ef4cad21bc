/*
 * Maps a selector to an engine memory pool and remembers the last choice. SelectAllocPool stores
 * it and, for rows that bind, points the resource's pools and the context's image and vertex
 * handles at that pool. CreateImageInSelectedPool looks the stored selector up again, so it
 * follows the choice even where nothing was bound.
 */
#include "game/app/files/AllocPoolSelection.h"

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPoolContext.h"

namespace ui {
namespace {

using Gap::Core::igMemoryPool;
using Gap::Core::igMemoryPoolContext;

int32_t gSelector = 1;

struct SelectorPool {
  int32_t selector;
  int handle;
  // When false, selecting the row leaves the engine's earlier bindings in place and affects only
  // CreateImageInSelectedPool.
  bool binds;
};

constexpr SelectorPool kSelectorPools[] = {
    {1, Gap::Core::kIGMemoryPoolHandleUser0, true},   {2, Gap::Core::kIGMemoryPoolHandleUser1, true},
    {4, Gap::Core::kIGMemoryPoolHandleUser2, true},   {8, Gap::Core::kIGMemoryPoolHandleUser3, false},
    {16, Gap::Core::kIGMemoryPoolHandleUser4, false}, {32, Gap::Core::kIGMemoryPoolHandleUser5, true},
};

// Matches whole values, not bits: 3 finds no row.
const SelectorPool* FindSelector(int32_t selector) {
  for (const SelectorPool& row : kSelectorPools) {
    if (row.selector == selector) return &row;
  }
  return nullptr;
}

}  // namespace

int32_t GetAllocPoolSelector() { return gSelector; }

void SelectAllocPool(int32_t selector) {
  // Stored even when no row matches; CreateImageInSelectedPool then answers null.
  gSelector = selector;
  const SelectorPool* row = FindSelector(selector);
  if (row == nullptr || !row->binds) return;
  igMemoryPool* pool = Gap::Core::igGetMemoryPool(row->handle);
  if (Gap::Core::igResource* resource = Gap::Core::igResource::getInstance()) {
    resource->_dataMemoryPool = pool;
    resource->_objectMemoryPool = pool;
  }
  if (igMemoryPoolContext* context = igMemoryPoolContext::getCurrent()) {
    context->setMemoryPool(Gap::Core::kIGMemoryPoolHandleImage, pool);
    context->setMemoryPool(Gap::Core::kIGMemoryPoolHandleVertex, pool);
  }
}

void CreateImageInSelectedPool(Gap::Core::igSmartPointer<Gap::Gfx::igImage>& out) {
  const SelectorPool* row = FindSelector(gSelector);
  if (row == nullptr) {
    out.assign(nullptr);
    return;
  }
  out.adopt(Gap::Gfx::igImage::instantiateFromPool(Gap::Core::igGetMemoryPool(row->handle)));
}

}  // namespace ui
