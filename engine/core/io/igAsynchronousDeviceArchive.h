// A device archive whose service steps start or poll a transfer that the
// device runs on its own. Created through its meta object it is the
// console's igPSPAsynchronousDeviceArchive. The device operations here are
// the generic ones, which transfer nothing.
#pragma once

#include "engine/core/io/igDeviceArchive.h"

namespace Gap::Core {

class igAsynchronousDeviceArchive : public igDeviceArchive {
  IG_DECLARE_META(igAsynchronousDeviceArchive)

 public:
  igAsynchronousDeviceArchive() = default;

  // The base service, then steps: with a budget, until it is spent; without,
  // exactly one.
  void service() override;
  // Cuts each request into chunks of the transfer buffer's size (one item
  // straight into the request's buffer when there is no transfer buffer).
  void makeWorkList(igFileDescriptorList* requests) override;
  // Waits for the request's transfer first; answers that wait.
  bool cancel(igFileDescriptor* descriptor) override;
  // Cancels nothing while the current transfer cannot be waited for.
  bool cancelAll() override;
  void read(igWorkItem* item) override;
  bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override;
  // The transfer buffer at the offset's position within the alignment.
  void* getBufferPointer(uint64_t offset) override;
  igStringRefList* listFiles() override;
  igStringRefList* listFilesRecursive() override;
  void* openDevice(igFileDescriptor* descriptor) override;
  bool closeDevice(igFileDescriptor* descriptor) override;
  bool getFileSize(igFileDescriptor* descriptor, uint64_t& size) override;

  // --- Virtual operations after igDeviceArchive's, in table order ---------

  // Waits until the request's transfer is over; false when it cannot.
  virtual bool waitForCompletion(igFileDescriptor* descriptor);
  virtual void setPreName(const igStringRef& name);
  // Every chunk seeks to its own file position.
  virtual bool seeksEveryChunk();

  // Reflected field: a device transfer for the current item is in flight.
  bool _readStarted = false;

 protected:
  // One start-or-poll step on the last work item.
  void serviceStep();

  // The request's processed bytes when the current item started.
  uint64_t _startMark = 0;
};

}  // namespace Gap::Core
