// The engine's one registry of loaded object files: loads an IGB file by name
// into a directory (an igIGBFile), lists every loaded directory under its
// name, hands the same directory out again when the name is loaded a second
// time (counting load references), finds directories and the info objects
// in them, and unloads a directory when its last load reference goes. It
// also holds the pools and file settings every IGB load uses, the search
// directories, and the alignments per memory type name that the IGB reader
// and writer use.
//
// A file being read synchronously waits in `_directoryPendingList` until its
// read is over, so that a file which (directly or through others) refers to
// itself is not read again inside its own read: that inner request fails
// instead of recursing.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igDirectory;
class igDirectoryList;
class igIGBFile;
class igInfo;
class igIntList;
class igMemoryPool;
class igMemoryPoolContext;
class igQueue;
class igSemaphore;
class igStringObjList;
class igThread;

class igResource : public igObject {
  IG_DECLARE_META(igResource)

 public:
  // The name under which the image directory is asked for.
  static constexpr const char* kImageDirectoryName = "igImageDirectory";
  // Size of the buffer in which a search directory and a name are joined.
  static constexpr int kPathBufferSize = 2048;

  // Stops asynchronous loading when it is on, then drops the alignment lists.
  void userRelease() override;

  // The manager the Core start-up made (the Core state's); null before it.
  static igResource* getInstance();

  // --- Loading and unloading by name -------------------------------------

  // The directory loaded under the name (one more load reference), else a
  // new directory read from the file of that name. Not a new reference for
  // the caller: the manager's list holds it. Queued instead of read when
  // asynchronous loading is on.
  igDirectory* load(const char* name);
  // The same, read at once. Null when the name is being read further up
  // this very load (a file that refers to itself), or when a file being
  // read names a file outside its own folder (see isConfinedName).
  igDirectory* loadSynchronous(const char* name);
  // Drops one load reference of the named directory; at none it leaves the
  // list and an IGB file gives back the blocks of its read that no object
  // took over. Nothing for a name that is not listed.
  void unloadDirectory(const char* name);
  // Reads the file object under the first name that works: the relative
  // search directory joined with its name, the absolute one, the bare name.
  igIGBFile* readDirectoryFile(igIGBFile* file);

  // --- Finding ------------------------------------------------------------

  // The listed directory of that name (exact, case-sensitive), one reference
  // added for the caller; "igImageDirectory" gives the image directory.
  igDirectory* getDirectory(const char* name);
  // The same among the directories still pending.
  igDirectory* getPendingDirectory(const char* name);
  // The index-th info (counting matches only) of the named directory whose
  // class is the named class or derives from it; the directory keeps it.
  igInfo* getInfo(const char* directoryName, const char* className, int index);
  // The image directory, made and listed on the first request.
  igDirectory* getImageDirectory();

  // --- Lists ----------------------------------------------------------------

  // Append under the list lock (the list takes a reference).
  void addDirectory(igDirectory* directory);
  void addPendingDirectory(igDirectory* directory);
  // Block on / give back the list lock; 0 and nothing done without one.
  int lockDirectoryList();
  int unlockDirectoryList();

  // --- Settings ---------------------------------------------------------------

  // Records the alignment of a memory type name once (names compared without
  // case; a name already recorded keeps its first alignment).
  void addAlignment(const char* typeName, int alignment);
  // Marks a directory just read as compatible when `_autoCompatibility` is on.
  void applyAutoCompatibility(igDirectory* directory);
  // Ends the load thread and drops the queue and the list lock.
  void stopAsynchronousLoading();

  // Whether a file name that one file hands over for another (an external
  // directory, an external entry) stays inside the folder of the file that
  // names it. Refused: null or empty names, names starting with '/' or '\',
  // names with a device or drive prefix (any ':'), and names whose ".."
  // components climb above the folder they start in ("../a.igb",
  // "b/../../a.igb"); "a.igb", "b/a.igb", "./a.igb", "b/../a.igb" stay.
  static bool isConfinedName(const char* name);

  // Reflected fields, in registration order.
  igDirectory* _imageDirectory;
  // Not persistent; made with the manager.
  igDirectoryList* _directoryList;
  igDirectoryList* _directoryPendingList;
  // Not persistent; the lock of both lists, used only when present.
  igSemaphore* _directoryListSemaphore;
  igStringRef _relativeFilePath;
  igStringRef _absoluteFilePath;
  bool _asynchronousLoadState;
  igQueue* _loadQueue;
  igThread* _loadThread;
  bool _autoCompatibility;
  // Not persistent; made on first use. Parallel lists.
  igStringObjList* _alignmentStrings;
  igIntList* _alignmentValues;
  bool _postProcessAsynchronousFilesState;
  // Not counted: pools live for the whole run.
  igMemoryPool* _temporaryMemoryPool;
  igMemoryPool* _dataMemoryPool;
  igMemoryPool* _objectMemoryPool;
  bool _IGBSharingState;
  int _IGBChunkSize;
  bool _useMemoryPoolAssignmentsState;
  // Not counted.
  igMemoryPoolContext* _memoryPoolContext;

 private:
  // The common start of a load: a new file object in the chosen pool,
  // carrying the manager's settings, named, load-pending (behind a load gate
  // of its own when `withGate`), one load reference. Pushes
  // `_memoryPoolContext` when set (`pushed` tells whether to pop it).
  igIGBFile* createFile(const char* name, bool withGate, bool& pushed);
  igDirectory* findIn(igDirectoryList* list, const char* name);
};

}  // namespace Gap::Core
