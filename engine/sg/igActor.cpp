#include "engine/sg/igActor.h"

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

using namespace Core;

namespace {

bool allowActorCacheUsage = true;

}  // namespace

IG_FIELDS(igActor) = {
    IG_FIELD(igObjectRefMetaField, _animationSystem),
    IG_FIELD(igMemoryRefMetaField, _boneMatrixCacheArray).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igMemoryRefMetaField, _blendMatrixCacheArray).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igObjectRefMetaField, _appearance),
    IG_FIELD(igObjectRefMetaField, _animationDatabase),
    IG_FIELD(igObjectRefMetaField, _modifierList).constructed(),
    IG_FIELD(Math::igMatrix44fMetaField, _transform).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igBoolMetaField, _forceActorCacheUse).transient(),
    IG_FIELD(igBoolMetaField, _actorCacheUsed).transient(),
    IG_FIELD(Math::igMatrix44fMetaField, _mvmWhenTraversed).transient().finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _inverseViewWhenTraversed).transient().finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igBoolMetaField, _update).value(true).transient(),
    IG_FIELD(igBoolMetaField, _render).value(true).transient(),
};
IG_DEFINE_META(igActor, igGroup, .fields = &igActor::_fields, .initializer = &igActor::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igActorList, igObjectList, igActor)

void igActor::initializeClass() { igReadSgSetting("allowActorCacheUsage", allowActorCacheUsage, true); }

bool igActor::isActorCacheAllowed() { return allowActorCacheUsage; }

bool igActor::canApplyTransform() { return false; }

int igActor::updateForTraversal(igTraversal*) { return 0; }

void igActor::setAnimationSystem(igAnimationSystem* system) {
  igObject::addRefIfSet(system);
  igObject::releaseIfSet(_animationSystem);
  _animationSystem = system;
  igSkeleton* skeleton = system ? system->_skeleton : nullptr;
  const bool sized = allowActorCacheUsage && skeleton;
  sizeCache("_boneMatrixCacheArray", sized ? skeleton->getBoneCount() : 0);
  sizeCache("_blendMatrixCacheArray", sized ? skeleton->_jointCount : 0);
}

void igActor::sizeCache(const char* name, int count) {
  auto* field = static_cast<igMemoryRefMetaField*>(getMeta()->getMetaFieldByName(name));
  if (!field) return;
  if (count <= 0) {
    field->destructField(this);
  } else if (field->getBlock(this)) {
    field->reallocateMemory(getMemoryPool(), this, count);
  } else {
    field->allocateMemory(getMemoryPool(), this, count);
  }
}

}  // namespace Gap::Sg
