// The attribute library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrPool.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igVisualAttribute.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Attrs;

const igMetaGetter kAttrsClasses[] = {
    &igAlphaFunctionAttr::getClassMeta,
    &igAlphaStateAttr::getClassMeta,
    &igAttrListPool::getClassMeta,
    &igAttrListList::getClassMeta,
    &igNonRefCountedAttrList::getClassMeta,
    &igAttrList::getClassMeta,
    &igAttr::getClassMeta,
    &igAttrDefaultManager::getClassMeta,
    &igAttrPool::getClassMeta,
    &igDisplayListAttr::getClassMeta,
    &igGenericAttrDefaultManager::getClassMeta,
    &igVisualAttributeList::getClassMeta,
    &igVisualAttribute::getClassMeta,
    &igVisualContextAttrDefaultManager::getClassMeta,
};

}  // namespace

igLibraryClasses igAttrsLibraryClasses() {
  return {"attrs", kAttrsClasses, static_cast<int>(std::size(kAttrsClasses))};
}

}  // namespace Gap::Core::testing
