#include "game/ui/CWindowHelp.h"

#include "game/ui/UiWindow.h"

namespace Window {

// The list window family is not there yet: no window is created, so no
// input can reach one.
int32_t CWindowHelp::OpenWithCounts(int32_t /*style*/) { return 0; }

int32_t CWindowHelp::Update() { return ui::kWindowNoResult; }

}  // namespace Window
