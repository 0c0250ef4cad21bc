/*
 * Registers a flag and a source stage as reflected fields, with an accessor pair for the stage.
 */
#include "engine/attrs/igASPGlossMapAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igASPGlossMapAttr) = {
    IG_FIELD(igBoolMetaField, _state),
    IG_FIELD(igIntMetaField, _sourceStage),
};
IG_DEFINE_META(igASPGlossMapAttr, igVisualAttribute, .fields = &igASPGlossMapAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPGlossMapAttr::apply(igVisualContext*) {}

void igASPGlossMapAttr::capture(igVisualContext*) {}

// Stores the stage without a range check and leaves _state alone, so picking a stage does not turn
// the flag on.
void igASPGlossMapAttr::setSourceStage(int sourceStage) { _sourceStage = sourceStage; }

void igASPGlossMapAttr::getSourceStage(int& sourceStage) { sourceStage = _sourceStage; }

}  // namespace Gap::Attrs
