/*
 * Ties a clip's tracks to the bones of particular skeletons. checkRead validates the bindings that
 * came with a file, the find methods search them by skeleton and mirroring, and getBinding falls
 * back to createBinding, which matches bones to tracks by name. Bindings accumulate in
 * _bindingList, so the name matching for a skeleton is repeated only while no track has matched.
 */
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
  // A clip without a binding list passes, and null list elements are skipped. A binding without a
  // skeleton needs no minimum of entries, but the entries it has are still checked.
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
      // With 4 tracks, -1 and 0 to 3 pass while 4 or -2 fail. Entries beyond the skeleton's bones
      // are tested as well.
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

namespace {

// The first binding for the skeleton that is mirrored or not as asked.
int findBindingOf(const igAnimationBindingList* list, igSkeleton* skeleton, bool mirrored,
                  igAnimationBinding*& binding) {
  for (int i = 0; list && i < list->getCount(); ++i) {
    igAnimationBinding* candidate = list->getBinding(i);
    // The presence of _reflectTrack alone tells a mirrored binding from a plain one, so the two
    // kinds for one skeleton can share the list.
    if (candidate && candidate->_skeleton == skeleton && (candidate->_reflectTrack != nullptr) == mirrored) {
      binding = candidate;
      return i;
    }
  }
  binding = nullptr;
  return -1;
}

}  // namespace

int igAnimation::findBinding(igSkeleton* skeleton, igAnimationBinding*& binding) const {
  return findBindingOf(_bindingList, skeleton, false, binding);
}

int igAnimation::findReflectedBinding(igSkeleton* skeleton, igAnimationBinding*& binding) const {
  return findBindingOf(_bindingList, skeleton, true, binding);
}

int igAnimation::getBinding(igSkeleton* skeleton, igAnimationBinding*& binding) {
  // Index 0 is a valid find, hence the comparison with >= 0.
  if (findBinding(skeleton, binding) >= 0) return binding->_bindCount;
  return createBinding(skeleton, binding);
}

int igAnimation::createBinding(igSkeleton* skeleton, igAnimationBinding*& binding) {
  binding = nullptr;
  if (!skeleton || !_bindingList) return 0;
  igAnimationBinding* made = igAnimationBinding::instantiateFromPool(getMemoryPool());
  if (!made) return 0;
  // This sizes the index array to the skeleton's bones and zeroes it. Zero is a real track index,
  // so the loop below has to write each entry, with -1 where nothing matches.
  made->setSkeleton(skeleton);
  int bound = 0;
  for (int bone = 0; bone < made->getBoneTrackCount(); ++bone) {
    const igStringRef name = skeleton->getBoneNameRef(bone);
    int track = -1;
    // A bone without a name skips the search and keeps -1. Of several tracks with the same name,
    // the first one wins.
    for (int t = 0; name.getString() && t < getTrackCount(); ++t) {
      if (getTrack(t) && getTrack(t)->_name == name) {
        track = t;
        break;
      }
    }
    made->_boneTrackIdxArray[bone] = track;
    if (track >= 0) ++bound;
  }
  if (bound > 0) {
    made->_bindCount = bound;
    _bindingList->append(made);
    binding = made;
  }
  // Drops the reference from creation. A kept binding lives on through the list's reference, which
  // is what keeps the pointer handed back valid; an unmatched one goes here.
  made->release();
  return bound;
}

IG_DEFINE_SG_OBJECT_LIST(igAnimationList, igObjectList, igAnimation)

}  // namespace Gap::Sg
