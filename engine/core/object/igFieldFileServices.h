// What the reference fields ask of the file layer: the directory of the file
// being written or read (its entries, and adding raw pointers, memory blocks
// and strings to it) and the resource manager's alignment names. The file
// layer installs its functions once; until it does, every directory reads as
// empty and adds nothing, and there are no alignment names.
#pragma once

namespace Gap::Core {

class igDirectory;
class igMetaField;
class igMemoryRefMetaField;
class igStringRef;

struct igFieldFileServices {
  // Kinds of directory entries.
  enum RefType { kObjectRef = 0, kMemoryRef = 1, kRawRef = 2 };

  // One entry of a directory, as the fields read it.
  struct Entry {
    int refType;
    // The object, block or raw pointer.
    void* ref;
    // Memory entries: the element type recorded with the block (may be null).
    igMetaField* memType;
  };

  int (*getEntryCount)(igDirectory* directory);
  // Called only with 0 <= index < getEntryCount.
  Entry (*getEntry)(igDirectory* directory, int index);
  // The index of the entry that refers to the address, or -1.
  int (*findMemoryRef)(igDirectory* directory, void* address);
  // The index of a new raw entry for the pointer; -1 for null or present.
  int (*addRawRef)(igDirectory* directory, void* pointer);
  // The index of a new memory entry for the block; -1 for null or present.
  int (*addMemoryRef)(igDirectory* directory, igMemoryRefMetaField* field, void* block, igMetaField* memType,
                      int alignmentType, bool counted);
  // The string's index in the directory's string table (added when new).
  int (*addString)(igDirectory* directory, const igStringRef& text);
  int (*getAlignmentNameCount)();
  // Null for an entry without text.
  const char* (*getAlignmentName)(int index);

  // Installs the file layer's functions (copied); null removes them.
  static void install(const igFieldFileServices* services);

  // The installed functions, guarded: a null directory or no installed
  // services reads as an empty directory that adds nothing.
  static int entryCount(igDirectory* directory);
  // Fills `entry` and answers true when the index lies inside the directory
  // and the entry is of the wanted kind (-1: any kind).
  static bool entryAt(igDirectory* directory, int index, int wantedType, Entry* entry);
  static int indexOf(igDirectory* directory, void* address);
  static int addRaw(igDirectory* directory, void* pointer);
  static int addMemory(igDirectory* directory, igMemoryRefMetaField* field, void* block, igMetaField* memType,
                       int alignmentType, bool counted);
  static int addText(igDirectory* directory, const igStringRef& text);
  static int alignmentNameCount();
  static const char* alignmentName(int index);
};

}  // namespace Gap::Core
