#include "engine/core/io/igAssetManager.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoaderList.h"
#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringAssetHashTable.h"

namespace Gap::Core {

IG_FIELDS(igAssetManager) = {
    IG_FIELD(igObjectRefMetaField, _logicalNameHashTable).constructed(),
    IG_FIELD(igObjectRefMetaField, _filenameHashTable).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetPager),
    IG_FIELD(igObjectRefMetaField, _assetLoaderExtensionList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetLoaderList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetRequestList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetUnloadList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetUnloadPurgeList).constructed(),
    IG_FIELD(igIntMetaField, _unloadPerUpdateCount).value(1),
    IG_FIELD(igObjectRefMetaField, _assetRequestPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetPool).constructed(),
    IG_FIELD(igStringMetaField, _catchallPlaceholderLogicalName),
    IG_FIELD(igUnsignedIntMetaField, _catchallPlaceholderHashValue),
    IG_FIELD(igObjectRefMetaField, _defaultCatchallPlaceholder),
    IG_FIELD(igBoolMetaField, _activated),
};

IG_DEFINE_META(igAssetManager, igObject, .abstract = true, .fields = &igAssetManager::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igAssetManager::userRelease() {
  if (_activated) shutdown();
  igObject::userRelease();
}

}  // namespace Gap::Core
