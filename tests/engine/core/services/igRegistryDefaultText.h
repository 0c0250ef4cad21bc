// The game's default settings text, as the game hands it to the engine: the
// program's own copy.
#pragma once

#include "game/app/DefaultSettingsText.h"

namespace Gap::Core::testing {

using ::kDefaultSettingsText;

}  // namespace Gap::Core::testing
