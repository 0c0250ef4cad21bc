// The info object of a motion or character file: its skeletons, clips,
// skins, appearances and combiners, which other files refer to by name.
// A clip track's source is referred to as "__TS__ <clip> <track index>".
#pragma once

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igObjectList.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"

namespace Gap::Sg {

class igAnimationDatabase : public Core::igInfo {
  IG_DECLARE_META(igAnimationDatabase)

 public:
  // The prefix of the keys of track sources.
  static constexpr const char* kTrackSourcePrefix = "__TS__";

  // Records the database under its name, a listed named object under its
  // name, and a transform source that the database's directory holds under
  // the track-source key of the first track that plays it. False when
  // nothing is recorded.
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // The database for its own name, else the first object named `key` in the
  // skeleton, skin, clip, appearance and combiner lists; a track-source key
  // of a listed clip gives that track's source instead (null for an index
  // outside its track list).
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // Reflected fields, after igInfo's.
  igSkeletonList* _skeletonList;
  igAnimationList* _animationList;
  igSkinList* _skinList;
  igAppearanceList* _appearanceList;
  igAnimationCombinerList* _combinerList;

 private:
  igAnimation* findAnimation(const char* name, int length) const;
};

class igAnimationDatabaseList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationDatabaseList)
};

}  // namespace Gap::Sg
