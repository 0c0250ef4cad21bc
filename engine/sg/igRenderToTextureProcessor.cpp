#include "engine/sg/igRenderToTextureProcessor.h"

#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igRenderToTextureProcessor) = {
    IG_FIELD(igObjectRefMetaField, _renderTexture),
    IG_FIELD(igObjectRefMetaField, _clearAttr),
    IG_FIELD(igIntMetaField, _width).value(256),
    IG_FIELD(igIntMetaField, _height).value(256),
    IG_FIELD(igIntMetaField, _colorBits).value(32),
    IG_FIELD(igIntMetaField, _depthBits),
    IG_FIELD(igObjectRefMetaField, _renderDestinationBind).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _renderDestination).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _renderDestinationViewport).constructed().transient(),
};
IG_DEFINE_META(igRenderToTextureProcessor, igShaderProcessor, .fields = &igRenderToTextureProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
