#include "engine/sg/igAppearance.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSkin.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAppearance) = {
    IG_FIELD(igObjectRefMetaField, _skin),
    IG_FIELD(igObjectRefMetaField, _attachedSkins).constructed(),
    IG_FIELD(igObjectRefMetaField, _attachedGraphs).constructed(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideNameList).constructed(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideGraphList).constructed(),
};
IG_DEFINE_META(igAppearance, Core::igNamedObject, .fields = &igAppearance::_fields, .libraryGuard = &igSgLibraryGuard)

void igAppearance::attachGraph(igModelViewMatrixBoneSelect* graph) {
  if (graph && _attachedGraphs) _attachedGraphs->append(graph);
}

bool igAppearance::detachGraph(igModelViewMatrixBoneSelect* graph) {
  return graph && _attachedGraphs && _attachedGraphs->remove(graph) == 0;
}

IG_DEFINE_SG_OBJECT_LIST(igAppearanceList, Core::igObjectList, igAppearance)

}  // namespace Gap::Sg
