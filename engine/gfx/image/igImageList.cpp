/*
 * Registers igImageList after the igImage class it depends on, and reports igImage's meta object
 * as the list's element type; storage and list operations come from igObjectList.
 */
#include "engine/gfx/image/igImageList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

namespace {
const Core::igClassFunction kImageListDependencies[] = {&igImage::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igImageList, Core::igObjectList, .dependencies = kImageListDependencies,
               .libraryGuard = &igGfxLibraryGuard)

Core::igMetaObject* igImageList::getElementMeta() { return igImage::_Meta; }

}  // namespace Gap::Gfx
