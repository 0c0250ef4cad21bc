// A device archive whose every service step transfers a whole work item and
// returns when it is done, within the service's time budget. Created through
// its meta object it is the console's igPSPSynchronousDeviceArchive. The
// device operations here are the generic ones, which transfer nothing.
#pragma once

#include "engine/core/io/igDeviceArchive.h"

namespace Gap::Core {

class igSynchronousDeviceArchive : public igDeviceArchive {
  IG_DECLARE_META(igSynchronousDeviceArchive)

 public:
  igSynchronousDeviceArchive() = default;

  // A budget of 0 or less becomes 4 ms; the chunk is what the device
  // reads in one budget.
  bool activate() override;
  // The base service, then work items until the budget is spent.
  void service() override;
  // Cuts each request into chunks of the transfer buffer's size.
  void makeWorkList(igFileDescriptorList* requests) override;
  void read(igWorkItem* item) override;
  bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override;
  igStringRefList* listFiles() override;
  igStringRefList* listFilesRecursive() override;
  void* openDevice(igFileDescriptor* descriptor) override;
  bool closeDevice(igFileDescriptor* descriptor) override;
  bool getFileSize(igFileDescriptor* descriptor, uint64_t& size) override;

  // Reflected field: the next work item must open its request's handle.
  bool _openNewHandle = true;
};

}  // namespace Gap::Core
