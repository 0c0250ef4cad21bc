// An event tracker with an array of fixed 12-byte profile entries (word 0,
// the marker type, word 2) that become marker events when the profiler is
// deallocated, the name of the file the profile is written to and a
// replaceable callback that tells when the profile should be written. Ready
// between allocate and deallocate, and then the core state's profiler.
// Nothing in the system fills the entries or asks the callback.
#pragma once

#include "engine/core/services/igEventTracker.h"

namespace Gap::Core {

class igStringObj;

class igRuntimeProfiler : public igEventTracker {
  IG_DECLARE_META(igRuntimeProfiler)

 public:
  static constexpr int kEntryWords = 3;
  // The tracker part is sized for this many events.
  static constexpr int kTrackerCapacity = 10;
  // Answers nonzero when the profile should be written; `parameter` is the
  // profiler's `_callbackParameter`.
  using WriteToFileCallback = int (*)(unsigned int parameter);

  // Nonzero once a call comes more than twice the previous interval after
  // the last sample (times of the core timer, nanoseconds); the first two
  // calls only take samples.
  static int defaultWriteToFileCallback(unsigned int parameter);
  // Forgets the default callback's samples.
  static void resetDefaultCallbackSamples();

  // The tracker sized for kTrackerCapacity events, the entries (zeroed) when
  // there are none, the default callback and "profile.igm" when unset.
  void allocate() override;
  // The tracker deallocated, then one marker per used entry (type word 1, or
  // kRuntimeProfiler from 16 on; the three words as custom values); the
  // entries are freed.
  void deallocate() override;
  // The tracker emptied, the default callback back, the entries freed.
  void reset() override;

  WriteToFileCallback getWriteToFileCallback() const {
    return reinterpret_cast<WriteToFileCallback>(_writeToFileCallback);
  }
  void setWriteToFileCallback(WriteToFileCallback callback) {
    _writeToFileCallback = reinterpret_cast<void*>(callback);
  }

  // Reflected fields, in registration order (none is written to files).
  // Profile entries (the tracker's own `_capacity` is igEventTracker's).
  int _capacity = 1000;
  int _index = 0;
  unsigned int* _eventArray = nullptr;
  void* _writeToFileCallback = nullptr;
  unsigned int _callbackParameter = 0;
  igStringObj* _outputFileName = nullptr;
  bool _isReady = false;

 private:
  void freeEntries();
};

}  // namespace Gap::Core
