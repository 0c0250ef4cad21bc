/*
 * Lets the reference fields reach the file layer through a table of function pointers that is
 * installed at run time. Each wrapper checks the pointer it is about to call, so a partly filled
 * table also works, and answers 0, -1, false or null when the function is absent. The table is one
 * shared static copy, replaced without locking.
 */
#include "engine/core/object/igFieldFileServices.h"

namespace Gap::Core {

namespace {

// Zero-initialised, so the wrappers find null pointers and give their empty answers before
// anything is installed.
igFieldFileServices installed{};

}  // namespace

void igFieldFileServices::install(const igFieldFileServices* services) {
  installed = services ? *services : igFieldFileServices{};
}

int igFieldFileServices::entryCount(igDirectory* directory) {
  if (!directory || !installed.getEntryCount) return 0;
  const int count = installed.getEntryCount(directory);
  // A negative count reads as an empty directory.
  return count > 0 ? count : 0;
}

bool igFieldFileServices::entryAt(igDirectory* directory, int index, int wantedType, Entry* entry) {
  // entryCount answers 0 for a null directory, so this range test refuses that case as well.
  if (index < 0 || index >= entryCount(directory) || !installed.getEntry) return false;
  *entry = installed.getEntry(directory, index);
  // The entry is already filled here even when its kind is not the wanted one, so callers must go
  // by the result and not by the contents.
  return wantedType < 0 || entry->refType == wantedType;
}

int igFieldFileServices::indexOf(igDirectory* directory, void* address) {
  if (!directory || !address || !installed.findMemoryRef) return -1;
  return installed.findMemoryRef(directory, address);
}

int igFieldFileServices::addRaw(igDirectory* directory, void* pointer) {
  if (!directory || !installed.addRawRef) return -1;
  return installed.addRawRef(directory, pointer);
}

int igFieldFileServices::addMemory(igDirectory* directory, igMemoryRefMetaField* field, void* block,
                                   igMetaField* memType, int alignmentType, bool counted) {
  if (!directory || !installed.addMemoryRef) return -1;
  return installed.addMemoryRef(directory, field, block, memType, alignmentType, counted);
}

int igFieldFileServices::addText(igDirectory* directory, const igStringRef& text) {
  if (!directory || !installed.addString) return -1;
  return installed.addString(directory, text);
}

int igFieldFileServices::alignmentNameCount() {
  if (!installed.getAlignmentNameCount) return 0;
  return installed.getAlignmentNameCount();
}

const char* igFieldFileServices::alignmentName(int index) {
  if (index < 0 || index >= alignmentNameCount() || !installed.getAlignmentName) return nullptr;
  return installed.getAlignmentName(index);
}

}  // namespace Gap::Core
