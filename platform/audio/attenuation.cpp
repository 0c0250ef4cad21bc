/*
 * Turns an attenuation into a linear sample gain; -200, for example, gives 0.1.
 */
#include "platform/audio/attenuation.h"

#include <cmath>

namespace platform::audio {

float gainFromAttenuation(int32_t tenthsDb) {
  if (tenthsDb <= kSilentAttenuation) return 0.0f;
  if (tenthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, tenthsDb / 200.0));
}

}  // namespace platform::audio
