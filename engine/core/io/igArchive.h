// The back end of file requests: a scheduler (igFileScheduler) hands an idle
// archive the requests it collected; the archive cuts them into work items
// that fit its transfer buffer and runs them a little per service call. It
// also keeps a file index: per file number its size (and, for device
// archives, its shared handle), looked up by qualified name.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igWorkList;
class igWorkItem;
class igFileScheduler;
class igFileDescriptor;
class igFileDescriptorList;
class igStringIntHashTable;
class igUnsignedLongList;
class igStringRefList;
class igStringRef;

class igArchive : public igObject {
  IG_DECLARE_META(igArchive)

 public:
  // An activated archive is deactivated before it goes.
  void userDestruct() override;

  // --- Virtual operations after igObject's, in table order ----------------

  // Base activation: the alignments -1 become 4, the lock is cleared and the
  // transfer buffer allocated. The result is `_activated`.
  virtual bool activate();
  // Cancels everything (when active), frees the buffer, empties the work
  // list and the file index; afterwards inactive.
  virtual bool deactivate();
  // The request with one reference for the caller, or null.
  virtual igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int mode) = 0;
  virtual bool close(igFileDescriptor* descriptor) = 0;
  // Base service: drops finished, stopped and failed requests from the work
  // items (a stopped one becomes ready) and the items left without any.
  virtual void service();
  virtual void makeWorkList(igFileDescriptorList* requests) = 0;
  // True when the work list is empty.
  virtual bool isIdle();
  // The request stops in every work item that holds it (the next service
  // drops it); one still only reading becomes ready. Clears the lock.
  virtual bool cancel(igFileDescriptor* descriptor);
  // Every request of every work item stops. Clears the lock.
  virtual bool cancelAll();
  virtual void read(igWorkItem* item) = 0;
  virtual bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) = 0;
  // Where the request's data goes (the size is the archive's to use).
  virtual void setBuffer(igFileDescriptor* descriptor, void* buffer, unsigned int size);
  // Copies source into destination (unless they are one text), '/' -> '\\'.
  virtual void convertPath(char* destination, const char* source);
  virtual bool isValidHandle(void* handle);
  // Where a transfer at that file offset lands in the transfer buffer.
  virtual void* getBufferPointer(uint64_t offset);
  // File names relative to the archive's root; null when it lists none.
  virtual igStringRefList* listFiles() = 0;
  virtual igStringRefList* listFilesRecursive() = 0;

  // Services the archive's scheduler until the work list is empty and
  // nothing waits for it at the scheduler.
  void waitForIdle();
  // The same until also the request is no longer reading; nothing without
  // a request.
  void waitForRequest(igFileDescriptor* descriptor);
  // The value rounded up to a multiple of `_alignment`.
  uint64_t alignSize(uint64_t value) const;
  // A transfer buffer of the size rounded to `_alignment` (none for 0);
  // the archive counts as activated in either case.
  void allocateBuffer(unsigned int size);

  // Reflected fields, in registration order.
  // Work items not yet finished; the last one runs next.
  igWorkList* _workList = nullptr;
  bool _activated = false;
  // The scheduler feeding this archive; not counted.
  igFileScheduler* _scheduler = nullptr;
  // The transfer buffer: `_bufferSize` + `_alignment` bytes.
  void* _buffer = nullptr;
  unsigned int _bufferSize = 0;
  int _bufferAlignment = -1;
  // Size granularity of transfers (a power of two).
  int _alignment = -1;
  bool _recursive = true;
  bool _caseSensitive = true;
  // Qualified file name -> file number.
  igStringIntHashTable* _fileIndices = nullptr;
  // Size of each file number.
  igUnsignedLongList* _fileSizes = nullptr;
  // Time budget of one service call, nanoseconds.
  alignas(8) int64_t _updateTime = 0;
  // While set, services do nothing.
  bool _lock = false;

 protected:
  igArchive() = default;
  // Frees the transfer buffer to the archive's own pool.
  void freeBuffer();
  // The file number of a qualified name, or -1.
  int findFile(const igStringRef& qualifiedName);
  // The file index starts empty with `buckets` buckets (none below 0).
  void resetFileIndex(int buckets);
  // Reverses the work list, so that its last item is the first one built.
  void reverseWorkList();
  // Runs `step` until the work list is empty, the archive locks, or the
  // next step, were it as long as the last, would overrun `_updateTime`;
  // exactly one step when that is 0.
  void runBudgeted(void (*step)(igArchive*));
  // The Core timer's nanoseconds (0 without a Core timer).
  static int64_t coreTime();
};

static_assert(sizeof(igArchive) == 64, "header, thirteen fields, an 8-aligned time");

}  // namespace Gap::Core
