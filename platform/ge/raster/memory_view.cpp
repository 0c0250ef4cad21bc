/*
 * Describes the console's memory as three ranges whose host pointers equal their console
 * addresses, and appends ranges to a view's fixed array.
 */
#include "platform/ge/raster/memory_view.h"

#include "platform/memory/console_memory.h"

namespace platform::ge {

MemoryView MemoryView::console() {
  MemoryView view;
  view.add(kEdramBase, kEdramSize, reinterpret_cast<uint8_t*>(kEdramBase));
  view.add(kVolatileMemoryBase, kVolatileMemorySize, reinterpret_cast<uint8_t*>(kVolatileMemoryBase));
  view.add(kMainMemoryBase, kMainMemorySize, reinterpret_cast<uint8_t*>(kMainMemoryBase));
  return view;
}

bool MemoryView::add(uint32_t base, uint32_t size, uint8_t* host) {
  if (count_ == kMaxRanges) return false;
  // Order counts if ranges overlap: span returns the first that fits.
  ranges_[count_++] = {base, size, host};
  return true;
}

}  // namespace platform::ge
