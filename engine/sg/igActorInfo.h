// The info object of a character file: its actors, animation database,
// combiners and appearances.
#pragma once

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Sg {

class igActor;
class igActorList;
class igAnimationCombinerList;
class igAnimationDatabase;
class igAppearanceList;

class igActorInfo : public Core::igInfo {
  IG_DECLARE_META(igActorInfo)

 public:
  // Reflected fields, in registration order, after igInfo's.
  igActor* _actor;
  igActorList* _actorList;
  igAnimationDatabase* _animationDatabase;
  igAnimationCombinerList* _combinerList;
  igAppearanceList* _appearanceList;
};

// Actor infos, counted.
class igActorInfoList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igActorInfoList)
};

}  // namespace Gap::Sg
