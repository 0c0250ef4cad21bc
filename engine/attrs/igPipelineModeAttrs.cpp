/*
 * Carries a pipeline setting between scene data and the visual context: applying pushes the stored
 * mode into the context, and capturing overwrites it with the context's current one. Both classes
 * name their field alike, but each has its own enum and its own pair of context calls, so the two
 * are not interchangeable.
 */
#include "engine/attrs/igPipelineModeAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igPipelineModeAttr) = {
    IG_FIELD(igEnumMetaField, _pipelineMode).metaEnum(&getMetaEnum_IG_GFX_PIPELINE_MODE, IG_GFX_PIPELINE_MODE_DEFAULT),
};
IG_DEFINE_META(igPipelineModeAttr, igVisualAttribute, .fields = &igPipelineModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPipelineModeAttr::apply(igVisualContext* context) { context->setPipelineMode(_pipelineMode); }
// Neither apply nor capture tests the context, so it must not be null.
void igPipelineModeAttr::capture(igVisualContext* context) { _pipelineMode = context->getPipelineMode(); }

IG_FIELDS(igPixelPipelineModeAttr) = {
    IG_FIELD(igEnumMetaField, _pipelineMode)
        .metaEnum(&getMetaEnum_IG_GFX_PIXEL_PIPELINE_MODE, IG_GFX_PIXEL_PIPELINE_MODE_DEFAULT),
};
IG_DEFINE_META(igPixelPipelineModeAttr, igVisualAttribute, .fields = &igPixelPipelineModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPixelPipelineModeAttr::apply(igVisualContext* context) { context->setPixelPipelineMode(_pipelineMode); }
void igPixelPipelineModeAttr::capture(igVisualContext* context) { _pipelineMode = context->getPixelPipelineMode(); }

}  // namespace Gap::Attrs
