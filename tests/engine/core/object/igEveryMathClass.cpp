// The math library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igPlane.h"
#include "engine/math/igRay.h"
#include "engine/math/igSphere.h"
#include "engine/math/igVectorBlending.h"
#include "engine/math/igVectorMorphing.h"
#include "engine/math/igVolume.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "engine/math/igVolumeLists.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Math;

// The entries are grouped by kind rather than sorted: the volumes and the ray with their lists,
// blending and morphing, the meta fields, the vector and matrix lists, and last the lists of
// volume functions. A new class belongs in its group. The 12 math headers serve 42 entries, so a
// class need not have a header named after it; igVec2fList, for one, has none. Nothing here
// rejects a repeated line, which would simply be counted and visited twice.
const igMetaGetter kMathClasses[] = {
    &igVolume::getClassMeta,
    &igSphere::getClassMeta,
    &igPlane::getClassMeta,
    &igBox::getClassMeta,
    &igAABox::getClassMeta,
    &igRay::getClassMeta,
    &igVolumeList::getClassMeta,
    &igRayList::getClassMeta,
    &igVectorBlending::getClassMeta,
    &igVectorMorphing::getClassMeta,
    &igMatrix44fMetaField::getClassMeta,
    &igVec2fMetaField::getClassMeta,
    &igVec2fArrayMetaField::getClassMeta,
    &igVec3fMetaField::getClassMeta,
    &igVec3fAlignedMetaField::getClassMeta,
    &igVec3ucMetaField::getClassMeta,
    &igVec4fMetaField::getClassMeta,
    &igVec4fAlignedMetaField::getClassMeta,
    &igVec4ucMetaField::getClassMeta,
    &igVec4iMetaField::getClassMeta,
    &igVec2fList::getClassMeta,
    &igVec3fList::getClassMeta,
    &igVec3fAlignedList::getClassMeta,
    &igVec3ucList::getClassMeta,
    &igVec4fList::getClassMeta,
    &igVec4fAlignedList::getClassMeta,
    &igVec4ucList::getClassMeta,
    &igQuaternionfList::getClassMeta,
    &igMatrix44fList::getClassMeta,
    &igVec3fListList::getClassMeta,
    &igIntersectionFunctionList::getClassMeta,
    &igExtendByFunctionList::getClassMeta,
    &igContainsFunctionList::getClassMeta,
    &igRayIntersectionFunctionList::getClassMeta,
    &igExtendByRayFunctionList::getClassMeta,
    &igContainsRayFunctionList::getClassMeta,
    &igExtendByVecFunctionList::getClassMeta,
    &igContainsVecFunctionList::getClassMeta,
    &igTransformFunctionList::getClassMeta,
    &igEmptyFunctionList::getClassMeta,
    &igIsEmptyFunctionList::getClassMeta,
    &igGetCenterFunctionList::getClassMeta,
};

}  // namespace

// Gives other files their way to the table, whose unnamed namespace keeps it private to this one.
// The count follows the array: with the 42 entries now listed it is 42, valid indices run from 0
// (igVolume) to 41 (igGetCenterFunctionList), and one more line makes it 43. The pointer and the
// name both refer to static storage, so the result can be kept for the whole run.
igLibraryClasses igMathLibraryClasses() { return {"math", kMathClasses, static_cast<int>(std::size(kMathClasses))}; }

}  // namespace Gap::Core::testing
