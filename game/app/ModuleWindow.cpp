#include "game/app/ModuleWindow.h"

#include <iterator>

namespace {

// The last module of each window's range, windows 0 to 9.
constexpr int32_t kWindowLastModule[] = {60, 68, 74, 82, 89, 96, 99, 102, 105, 361};

}  // namespace

int32_t GetModuleWindow(int32_t module) {
  if (module < 0) return 0;
  for (int32_t window = 0; window < static_cast<int32_t>(std::size(kWindowLastModule)); ++window)
    if (module <= kWindowLastModule[window]) return window;
  return 0;
}
