/*
 * Registers a skin with its graph and bound as reflected references, and hands the graph to a
 * traversal, whose answer is returned unchanged; a missing traversal or graph counts as nothing to
 * draw.
 */
#include "engine/sg/igSkin.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igSkin) = {
    IG_FIELD(igObjectRefMetaField, _skinnedGraph),
    IG_FIELD(igObjectRefMetaField, _bound),
};
IG_DEFINE_META(igSkin, Core::igNamedObject, .fields = &igSkin::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igSkinList, Core::igObjectList, igSkin)

int igSkin::traverse(igTraversal* traversal) {
  return traversal && _skinnedGraph ? traversal->traverseNode(_skinnedGraph) : 0;
}

}  // namespace Gap::Sg
