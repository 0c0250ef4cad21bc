/*
 * Defines the list class for asset requests on igObjectList, with igAssetRequest as element class.
 */
#include "engine/core/io/igAssetRequestList.h"

#include "engine/core/io/igAssetRequest.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igAssetRequestList, igObjectList, igAssetRequest)

}  // namespace Gap::Core
