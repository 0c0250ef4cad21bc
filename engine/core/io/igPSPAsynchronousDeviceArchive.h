// The console's asynchronous device archive, which stands in for
// igAsynchronousDeviceArchive when that class is created through its meta
// object: a service step starts a transfer on the disc ("disc0:") or the
// host ("host0:") or polls the one in flight.
#pragma once

#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igPSPDeviceArchive.h"

namespace Gap::Core {

class igPSPAsynchronousDeviceArchive : public igPSPDeviceArchiveOf<igAsynchronousDeviceArchive> {
  IG_DECLARE_META(igPSPAsynchronousDeviceArchive)

 public:
  igPSPAsynchronousDeviceArchive() = default;

  // Starts the item's transfer (its positioning first) or polls the one in
  // flight; a finished transfer is handed to the request. Through the
  // transfer buffer the device is positioned at the item's position rounded
  // down to `_alignment` and whole multiples of it are read; straight into
  // a request's buffer exactly the item is read.
  void read(igWorkItem* item) override;
  bool getFileSize(igFileDescriptor* descriptor, uint64_t& size) override;
  // Waits for the transfer of the current item when it is the request's;
  // true when nothing was in flight or the wait ended it.
  bool waitForCompletion(igFileDescriptor* descriptor) override;
  // Only a request's first chunk carries its position.
  bool seeksEveryChunk() override;

  // Starts the item's transfer; false (and the request failed) when the
  // device refuses.
  bool startRead(igWorkItem* item);

  // Reflected fields, in registration order.
  // The positioning for the current item is in flight.
  bool _seekStarted = false;
  // How long a registered thread sleeps before each poll, nanoseconds.
  alignas(8) uint64_t _sleepTime = 0;

 private:
  // The item reads straight into its request's buffer (no transfer buffer).
  bool readsInPlace(const igWorkItem* item) const;
  // The file position of the item: its own, or where its request's bytes
  // so far end (a later chunk).
  uint64_t itemPosition(const igWorkItem* item) const;
  // Where the item's bytes start in what its transfer brings.
  unsigned int offsetInTransfer(const igWorkItem* item) const;
  // Hands a finished transfer of `count` bytes to the request.
  void finishTransfer(igWorkItem* item, int64_t count);
};

}  // namespace Gap::Core
