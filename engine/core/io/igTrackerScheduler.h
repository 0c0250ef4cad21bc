// A file scheduler that records every read it queues as a "<listitem>"
// entry in the XML form of igFileRequestEvent, and writes the record as a
// log through the file context, to study the order, sizes and offsets of a
// program's reads. The log is a sequence of well-formed entries with their
// texts escaped.
#pragma once

#include "engine/core/io/igFileScheduler.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringRefList;

class igTrackerScheduler : public igFileScheduler {
  IG_DECLARE_META(igTrackerScheduler)

 public:
  // The base read, then an entry "Read".
  void read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) override;
  // The base resume, then an entry "ReadResume" (its offset already past
  // the bytes processed before).
  void resume(igFileDescriptor* descriptor) override;

  // --- Virtual operation after igFileScheduler's ---------------------------
  // Writes every entry, in order, to `_filename` on the scheduler named
  // `_target`; nothing is written without such a scheduler. The entries
  // stay: a later log holds them again. False when the log could not be
  // opened or a write failed.
  virtual bool writeLog();

  // Appends the entry of the request's current read (its name, size and
  // offset), stamped with the core timer's nanoseconds.
  void logEvent(igFileDescriptor* descriptor, const char* action);

  // Reflected fields, after igFileScheduler's.
  // The log text, one pooled entry each, in order.
  igStringRefList* _lineList = nullptr;
  // The scheduler the log is written through.
  igStringRef _target;
  igStringRef _filename;
};

static_assert(sizeof(igTrackerScheduler) == 36, "igFileScheduler and three fields");

}  // namespace Gap::Core
