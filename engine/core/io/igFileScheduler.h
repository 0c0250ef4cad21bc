// The queue in front of one archive: requests wait in `_requests` until the
// archive is idle, and are then handed over in one batch.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igArchive;
class igFileDescriptor;
class igFileDescriptorList;

class igFileScheduler : public igObject {
  IG_DECLARE_META(igFileScheduler)

 public:
  igFileScheduler() = default;

  // The archive forgets its scheduler.
  void userRelease() override;

  // --- Virtual operations after igObject's, in table order ----------------

  // Records size and offset and queues the request; a read of 0 bytes
  // completes at once and queues nothing.
  virtual void read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset);
  // Queues the request again: a partial read continues after the bytes it
  // processed, any other not complete one restarts.
  virtual void resume(igFileDescriptor* descriptor);
  // Hands the queued requests to the archive when it is idle.
  virtual void service();
  // Hooks on a batch before it is handed over (nothing here).
  virtual void filterRequests(igFileDescriptorList* batch);
  virtual void sortRequests(igFileDescriptorList* batch);
  virtual void waitFor(igFileDescriptor* descriptor);
  virtual void finish();

  igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int mode);
  // False unless the request is ready; else the archive closes it (true
  // whatever the archive answers).
  bool close(igFileDescriptor* descriptor);
  bool write(igFileDescriptor* descriptor, uint64_t size, uint64_t offset);
  void cancel(igFileDescriptor* descriptor);
  // Cancels every queued request at the archive and empties the queue.
  void cancelAll();

  // Reflected fields, in registration order.
  bool _configured = false;
  igArchive* _archive = nullptr;
  // Queued requests not yet handed to the archive.
  igFileDescriptorList* _requests = nullptr;
  // The batch being handed over (empty between services).
  igFileDescriptorList* _copyRequests = nullptr;
};

static_assert(sizeof(igFileScheduler) == 24, "header and four fields");

}  // namespace Gap::Core
