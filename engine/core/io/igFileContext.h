// The engine's request layer above the archives: requests (igFileDescriptor)
// are opened against a named scheduler (igFileScheduler), which queues them
// for the one archive it feeds. The descriptors come from a fixed-size pool
// of the context's own, so the number of open requests is bounded. There is
// one context per Core; the Core's start-up creates it.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igObjectList;
class igStringRefList;
class igIntList;
class igBoolList;
class igFixedSizeMemoryPool;
class igFileDescriptor;
class igFileScheduler;
class igStringRef;

class igFileContext : public igObject {
  IG_DECLARE_META(igFileContext)

 public:
  igFileContext() = default;

  // Sizes the descriptor pool from CORE "maxFileContextDescriptors" (128)
  // and reserves room for CORE "maxFileContextSchedulers" (8) schedulers.
  void userConstruct(bool fresh) override;
  // Cancels and finishes every scheduler, releases them, and gives the
  // descriptor pool's memory back.
  void userDestruct() override;

  // The Core's context (null before the Core made it).
  static igFileContext* getFileContext();

  // The scheduler registered under that name (pooled strings compared by
  // identity), or null.
  igFileScheduler* findScheduler(const igStringRef& name);
  // A new request on the target's scheduler, opened by its archive; one
  // reference for the caller. Null without such a scheduler, when the
  // descriptor pool is full or when the archive cannot open the file.
  igFileDescriptor* open(const igStringRef& target, const char* fileName, int mode);
  // False without the request's scheduler or when the request is not ready.
  bool close(igFileDescriptor* descriptor);
  // The buffer (its size: its memory block's) for the request's data.
  void setBuffer(igFileDescriptor* descriptor, void* buffer);
  void setBufferWithSize(igFileDescriptor* descriptor, void* buffer, unsigned int size);
  void read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset);
  // Finishes the scheduler's work, then writes the request's buffer.
  bool write(igFileDescriptor* descriptor, uint64_t size, uint64_t offset);
  // Takes every queued copy of the request off its scheduler, then cancels
  // it at the archive.
  void cancel(igFileDescriptor* descriptor);
  // The archive holds a valid handle for the request.
  bool isOpen(igFileDescriptor* descriptor);
  // Makes the scheduler wait for the other one; a dependency set before is
  // kept.
  void setSchedulerDependency(igFileScheduler* scheduler, igFileScheduler* other);
  // One service pass from the scheduler on (the one it depends on first).
  // True when the pass stopped at a device transfer in flight.
  bool service(igFileScheduler* scheduler);
  void finish(igFileScheduler* scheduler);
  void finishFor(igFileDescriptor* descriptor);
  void finishAll();

  // Reflected fields, in registration order. The first three lists are
  // parallel: index i of each describes one scheduler.
  igObjectList* _schedulers = nullptr;
  igStringRefList* _schedulerNames = nullptr;
  // Per scheduler, the index of the scheduler it depends on, or -1.
  igIntList* _schedulerDependencies = nullptr;
  // Per scheduler, serviced in the current pass.
  igBoolList* _dependencies = nullptr;
  igFixedSizeMemoryPool* _fileDescriptorPool = nullptr;
  // The raw memory of the descriptor pool.
  void* _buffer = nullptr;

 private:
  igFileScheduler* schedulerFor(igFileDescriptor* descriptor);
  bool visit(int index, int depth);
};

static_assert(sizeof(igFileContext) == 32, "header and six fields");

}  // namespace Gap::Core
