/*
 * Defines the igObjectList subclass whose element type is igAsset.
 */
#include "engine/core/io/igAssetList.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igAssetList, igObjectList, igAsset)

}  // namespace Gap::Core
