// The single UI context and its construction.
#include "game/ui/CUiContext.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace ui {

CUiContext::CUiContext() {
  for (HandleMap& map : handleMaps_) {
    std::fill(std::begin(map.entries), std::end(map.entries), -1);
    map.count = 0;
  }
}

void CUiContext::Reset() { GetUiContext() = CUiContext(); }

CUiContext& GetUiContext() {
  // Never destroyed, like the sprite manager whose sprites it names.
  alignas(CUiContext) static unsigned char storage[sizeof(CUiContext)];
  static CUiContext* context = new (storage) CUiContext;
  return *context;
}

}  // namespace ui
