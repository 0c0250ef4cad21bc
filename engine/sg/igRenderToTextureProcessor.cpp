/*
 * Redirects the drawing of a shader's children into a texture. Configuring ties together the
 * texture, its image, the render destination, the viewport and the binding attribute; applying
 * pushes the binding and the viewport around the children's traversal. Applying only uses what
 * configuring has set up, so a changed size or depth takes effect with the next configure.
 */
#include "engine/sg/igRenderToTextureProcessor.h"

#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igSorter.h"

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

namespace Gap::Sg {

bool igRenderToTextureProcessor::configure(igSimpleShader*, Gfx::igCapabilityManager*) {
  // Tested before anything is changed, so a failed configure leaves all objects as they were.
  if (!_renderTexture || !_renderDestination || !_renderDestinationViewport || !_renderDestinationBind) return false;
  Gfx::igImage* image = _renderTexture->getImage(0);
  if (!image) {
    image = Gfx::igImage::instantiateFromPool(getMemoryPool());
    _renderTexture->setImage(image, 0);
    // Drops the reference from the creation; the image is still used below and lives on through
    // the texture's hold on it.
    image->release();
  }
  // Device resources made for the earlier settings go before the new size and format are written.
  _renderDestination->releaseResources();
  _renderTexture->releaseResources();
  _renderDestination->_bEnabled = true;
  _renderDestination->_iType = Gfx::IG_GFX_RENDERDESTINATION_TEXTURE;
  _renderDestination->_iCreateMode = Attrs::RENDERDESTINATION_CREATE_MODE_AUTONOMOUS;
  _renderDestination->_iTexCreateMode = Attrs::RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE;
  igSetCountedRef(_renderDestination->_pTex, _renderTexture);
  _renderDestinationViewport->setViewport(0, 0, _width, _height, 0.0f, 1.0f);
  image->setWidth(static_cast<unsigned int>(_width));
  image->setHeight(static_cast<unsigned int>(_height));
  // With 32 bits the image is RGBA 8888; 24 already falls to RGB 565.
  image->setFormat(_colorBits > 31 ? Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 : Gfx::IG_GFX_TEXTURE_FORMAT_RGB_565_16);
  _renderTexture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER;
  // The trailing values belong to the destination; they are passed as given.
  const int32_t description[13] = {
      Gfx::IG_GFX_RENDERDESTINATION_TEXTURE, _width, _height, _colorBits, 0, _depthBits, 0, 1, -1, -1, -1, 0, 0};
  _renderDestination->setDescription(description);
  igSetCountedRef(_renderDestinationBind->_pRDAttr, _renderDestination);
  return true;
}

int igRenderToTextureProcessor::apply(igTraversal* traversal, igSimpleShader* shader) {
  // The traversal must be an igCommonTraversal; the cast does not check it. Its sorter and its
  // attribute stacks may each be null.
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igSorter* sorter = pass->_sorter;
  igAttrStackManager* stacks = pass->_attrStack;
  if (sorter) sorter->beginCompound(false, true);
  if (stacks) {
    stacks->pushAttr(_renderDestinationBind);
    stacks->pushAttr(_renderDestinationViewport);
  }
  // Queued after the pushes, so that the clear is recorded with the texture's destination and
  // viewport on the stacks, and before the children, so that it does not wipe what they draw.
  if (_clearAttr && sorter && stacks) sorter->addDrawAttr(_clearAttr, stacks);
  const int result = igTraversal::traverseChildren(traversal, shader);
  // The result is kept until the pops and the compound's end are done, whatever the children
  // answer. The pops run in the reverse order of the pushes.
  if (stacks) {
    stacks->popAttr(_renderDestinationViewport);
    stacks->popAttr(_renderDestinationBind);
  }
  if (sorter) sorter->endCompound();
  return result;
}

}  // namespace Gap::Sg
