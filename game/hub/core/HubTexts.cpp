/*
 * Turns text ids into string pointers, with null marking omitted lines.
 */
#include "game/hub/core/HubTexts.h"

namespace hub {

void GetHubTexts(const int16_t* ids, int32_t count, const char** out) {
  for (int32_t i = 0; i < count; ++i) out[i] = ids[i] == kHubNoText ? nullptr : GetHubText(ids[i]);
}

}  // namespace hub
