/*
 * Tracks the live context lists so that one context can be struck from all of them, and defines
 * the list type for matrix addresses. A context list enters the registry in userConstruct and
 * leaves it in userRelease; removeEverywhere walks the registry and deletes the matching entries.
 * The lists hold uncounted pointers, so an entry that outlived its context would dangle. The
 * registry is a plain vector without a lock, so these three calls must not overlap across threads.
 */
#include "engine/gfx/context/igVisualContextList.h"

#include <algorithm>
#include <vector>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {

const Core::igClassFunction kVisualContextListDependencies[] = {&igVisualContext::registerClass, nullptr};

// Every context list between its construction and its release.
std::vector<igVisualContextList*>& liveContextLists() {
  // Built on first use, so a list constructed during static initialisation already finds it.
  static std::vector<igVisualContextList*> lists;
  return lists;
}

}  // namespace

IG_DEFINE_META(igVisualContextList, Core::igNonRefCountedObjectList, .dependencies = kVisualContextListDependencies,
               .libraryGuard = &igGfxLibraryGuard)

void igVisualContextList::userConstruct(bool fresh) {
  // The base part is set up first, so the registry only receives a list that can be walked.
  Core::igNonRefCountedObjectList::userConstruct(fresh);
  liveContextLists().push_back(this);
}

void igVisualContextList::userRelease() {
  auto& lists = liveContextLists();
  // Taken out before the base releases its part, so removeEverywhere cannot reach a list that is
  // being torn down.
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  Core::igNonRefCountedObjectList::userRelease();
}

Core::igMetaObject* igVisualContextList::getElementMeta() { return igVisualContext::_Meta; }

void igVisualContextList::removeEverywhere(igVisualContext* context) {
  Core::igObject* const element = context;
  for (igVisualContextList* list : liveContextLists()) {
    // Runs backwards because removal moves later entries down. In [A, A, B], a forward walk would
    // remove index 0, move the second A there and step past it.
    for (int i = list->getCount() - 1; i >= 0; --i)
      if (list->get(i) == element) list->removeAt(i);
  }
}

IG_FIELDS(igMatrix44fPointerList) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<Core::igStructMetaField>(),
};
IG_DEFINE_META(igMatrix44fPointerList, Core::igDataList, .fields = &igMatrix44fPointerList::_fields,
               .libraryGuard = &igGfxLibraryGuard)
int igMatrix44fPointerList::getElementSize() { return kElementSize; }
void igMatrix44fPointerList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
