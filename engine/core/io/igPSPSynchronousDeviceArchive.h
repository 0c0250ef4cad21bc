// The console's synchronous device archive, which stands in for
// igSynchronousDeviceArchive when that class is created through its meta
// object: the disc ("disc0:") or the host ("host0:") read with blocking
// calls inside the service step.
#pragma once

#include "engine/core/io/igPSPDeviceArchive.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"

namespace Gap::Core {

class igPSPSynchronousDeviceArchive : public igPSPDeviceArchiveOf<igSynchronousDeviceArchive> {
  IG_DECLARE_META(igPSPSynchronousDeviceArchive)

 public:
  igPSPSynchronousDeviceArchive() = default;

  // Reads the item's chunk into its buffer and hands it to the request: a
  // request's first chunk positions the device, later ones continue; only
  // the last chunk may come short (the file ended), which ends the request.
  // Without a destination buffer the data stays in the transfer buffer and
  // the archive locks until a cancel.
  void read(igWorkItem* item) override;
  // Waits for the archive's work first.
  igStringRefList* listFiles() override;
  bool getFileSize(igFileDescriptor* descriptor, uint64_t& size) override;
};

}  // namespace Gap::Core
