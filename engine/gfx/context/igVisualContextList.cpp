#include "engine/gfx/context/igVisualContextList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
const Core::igClassFunction kVisualContextListDependencies[] = {&igVisualContext::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVisualContextList, Core::igNonRefCountedObjectList, .dependencies = kVisualContextListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igVisualContextList::getElementMeta() { return igVisualContext::_Meta; }

IG_FIELDS(igMatrix44fPointerList) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<Core::igStructMetaField>(),
};
IG_DEFINE_META(igMatrix44fPointerList, Core::igDataList, .fields = &igMatrix44fPointerList::_fields,
               .libraryGuard = &igGfxLibraryGuard)
int igMatrix44fPointerList::getElementSize() { return kElementSize; }
void igMatrix44fPointerList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
