#include "engine/sg/igAnimation.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/services/igReport.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimation) = {
    IG_FIELD(igIntMetaField, _priority),
    IG_FIELD(igObjectRefMetaField, _bindingList).constructed(),
    IG_FIELD(igObjectRefMetaField, _trackList).constructed(),
    IG_FIELD(igObjectRefMetaField, _transitionList).constructed(),
    IG_FIELD(igLongMetaField, _keyFrameTimeOffset),
    IG_FIELD(igLongMetaField, _startTime),
    IG_FIELD(igLongMetaField, _duration),
    IG_FIELD(igObjectRefMetaField, _useAnimationTransBoolArray),
};
IG_DEFINE_META(igAnimation, igNamedObject, .fields = &igAnimation::_fields, .fieldSetup = &igAnimation::setupClass,
               .libraryGuard = &igSgLibraryGuard)

void igAnimation::setupClass() { igSetReadCheck(&_Meta, &checkRead); }

bool igAnimation::checkRead(igObject* object) {
  auto* animation = static_cast<igAnimation*>(object);
  if (!animation->_bindingList) return true;
  const int tracks = animation->getTrackCount();
  for (int b = 0; b < animation->_bindingList->getCount(); ++b) {
    igAnimationBinding* binding = animation->_bindingList->getBinding(b);
    if (!binding) continue;
    const int entries = binding->getBoneTrackCount();
    const int bones = binding->_skeleton ? binding->_skeleton->getBoneCount() : 0;
    if (entries < bones) {
      igReportError("igAnimation %s: binding %d has %d track indices for %d bones", animation->getName(), b, entries,
                    bones);
      return false;
    }
    for (int i = 0; i < entries; ++i) {
      const int track = binding->_boneTrackIdxArray[i];
      if (track == -1 || (track >= 0 && track < tracks)) continue;
      igReportError("igAnimation %s: binding %d gives bone %d track %d of %d", animation->getName(), b, i, track,
                    tracks);
      return false;
    }
  }
  return true;
}

igAnimationTrack* igAnimation::getTrack(int index) const {
  return index >= 0 && index < getTrackCount() ? _trackList->getTrack(index) : nullptr;
}

int igAnimation::getTrackCount() const { return _trackList ? _trackList->getCount() : 0; }

IG_DEFINE_SG_OBJECT_LIST(igAnimationList, igObjectList, igAnimation)

}  // namespace Gap::Sg
