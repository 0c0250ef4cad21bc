// The console's synchronous device archive, which stands in for
// igSynchronousDeviceArchive when that class is created through its meta object.
// Its device calls (sceIo...) come with the console archive layer; until
// then it keeps the generic operations.
#pragma once

#include "engine/core/io/igSynchronousDeviceArchive.h"

namespace Gap::Core {

class igPSPSynchronousDeviceArchive : public igSynchronousDeviceArchive {
  IG_DECLARE_META(igPSPSynchronousDeviceArchive)

 public:
  igPSPSynchronousDeviceArchive() = default;
};

}  // namespace Gap::Core
