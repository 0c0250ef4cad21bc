/*
 * Turns a volume list and a push, pop or set choice into calls on the console context, and can
 * capture that context's current list. Display lists record the attribute itself, not a copy of
 * its values.
 */
#include "engine/attrs/igVolumeListAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVolumeLists.h"

namespace Gap::Attrs {

using namespace Core;

igMetaEnum* igVolumeListAttr::getIG_VOLUME_LIST_ATTR_TYPEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_VOLUME_LIST_ATTR_PUSH),
      IG_ENUMERATOR(IG_VOLUME_LIST_ATTR_POP),
      IG_ENUMERATOR(IG_VOLUME_LIST_ATTR_SET),
  };
  // Created on the first call and kept in a static, so later calls return the same object.
  if (!kept) kept = igMetaEnum::create("IG_VOLUME_LIST_ATTR_TYPE", rows);
  return kept;
}

IG_FIELDS(igVolumeListAttr) = {
    IG_FIELD(igEnumMetaField, _type)
        .metaEnum(&igVolumeListAttr::getIG_VOLUME_LIST_ATTR_TYPEMetaEnum, IG_VOLUME_LIST_ATTR_SET),
    IG_FIELD(igObjectRefMetaField, _volumeList),
};
IG_DEFINE_META(igVolumeListAttr, igVisualAttribute, .fields = &igVolumeListAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVolumeListAttr::apply(Gfx::igVisualContext* context) {
  Gfx::igPSPVisualContext* psp = igConsoleContextOf(context);
  if (!psp) return;
  // The context may let go of the list while it is handed over.
  igSmartPointer<Math::igVolumeList> held(_volumeList);
  switch (_type) {
    case IG_VOLUME_LIST_ATTR_PUSH:
      psp->pushVolumeList(held.get());
      break;
    case IG_VOLUME_LIST_ATTR_POP:
      // Pop takes no argument, so _volumeList has no effect in this mode.
      psp->popVolumeList();
      break;
    case IG_VOLUME_LIST_ATTR_SET:
      psp->setVolumeList(held.get());
      break;
    default:
      break;
  }
}

// On a context that is not the console one, this drops the stored list and leaves null. _type
// stays unchanged.
void igVolumeListAttr::capture(Gfx::igVisualContext* context) {
  Gfx::igPSPVisualContext* psp = igConsoleContextOf(context);
  Math::igVolumeList* current = psp ? psp->_volumeList : nullptr;
  // The new reference is taken before the old one is released: if both are the same list and this
  // attribute held its last reference, the reverse order would destroy it.
  igObject::addRefIfSet(current);
  igObject::releaseIfSet(_volumeList);
  _volumeList = current;
}

// Replay works through the pointer, so it sees the fields as they are then, not as they were when
// recorded.
bool igVolumeListAttr::recordToDisplayList(igDisplayListWriter* writer) { return writer->writePointerRecord(this); }

}  // namespace Gap::Attrs
