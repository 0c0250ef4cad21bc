// The console's asynchronous device archive, which stands in for
// igAsynchronousDeviceArchive when that class is created through its meta object.
// Its device calls (sceIo...) come with the console archive layer; until
// then it keeps the generic operations.
#pragma once

#include "engine/core/io/igAsynchronousDeviceArchive.h"

namespace Gap::Core {

class igPSPAsynchronousDeviceArchive : public igAsynchronousDeviceArchive {
  IG_DECLARE_META(igPSPAsynchronousDeviceArchive)

 public:
  igPSPAsynchronousDeviceArchive() = default;

  // Reflected fields, in registration order.
  bool _seekStarted = false;
  alignas(8) uint64_t _sleepTime = 0;
};

}  // namespace Gap::Core
