/*
 * Registers the abstract pager class with one reflected field, its manager, left uncounted so that
 * the pager does not keep the manager alive.
 */
#include "engine/core/io/igAssetPager.h"

#include "engine/core/io/igAssetManager.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igAssetPager) = {
    IG_FIELD(igObjectRefMetaField, _assetManager).uncounted(),
};

IG_DEFINE_META(igAssetPager, igObject, .abstract = true, .fields = &igAssetPager::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
