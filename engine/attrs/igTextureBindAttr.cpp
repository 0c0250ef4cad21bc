/*
 * Applying a binding takes one of two paths, chosen by the texture's handle. Without one, the
 * texture applies itself and a plain bind follows if that produced a handle; with one, a single
 * call binds and sends the wraps and filters together. Recording into a display list chooses
 * between an inline record and a pointer back to the attribute. The unit is held twice, in _unitID
 * and in the cached id, and setUnitID keeps the two equal. The 1_5 class overrides only apply and
 * configure, and sends a name and hash instead of a texture.
 */
#include "engine/attrs/igTextureBindAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// An index into the writer's statistics array, not a number of records.
constexpr int kTextureBindRecordCount = 3;

}  // namespace

IG_FIELDS(igTextureBindAttr) = {
    IG_FIELD(igObjectRefMetaField, _texture),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTextureBindAttr, &igTextureBindAttr::_unitID>),
};
IG_DEFINE_META(igTextureBindAttr, igVisualAttribute, .fields = &igTextureBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

IG_FIELDS(igTextureBindAttr1_5) = {
    IG_FIELD(igStringMetaField, _logicalName).value(""),
    IG_FIELD(igIntMetaField, _hashValue),
};
IG_DEFINE_META(igTextureBindAttr1_5, igTextureBindAttr, .fields = &igTextureBindAttr1_5::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureBindAttr::apply(igVisualContext* context) {
  if (!_texture || !context) return;
  // Counted before the handle is looked at, so a texture whose creation then fails still adds one.
  if (int64_t* binds = statisticCounter(kStatTextureBinds)) *binds += 1;
  if (_texture->_texId < 0) {
    _texture->apply(context);
    // The texture's own apply has just sent its wraps and filters, so the plain bind is enough. A
    // handle still at -1 means nothing was created and nothing is bound.
    if (_texture->_texId >= 0) context->bindTexture(_texture->_texId, _unitID);
    return;
  }
  if (_texture->_source == IG_GFX_TEXTURE_SOURCE_VIDEO)
    context->setTextureVideoBuffer(_texture->_texId, _texture->_videoBuffer);
  context->bindTextureWithParameters(_texture->_texId, _unitID, _texture->_wrapS, _texture->_wrapT,
                                     _texture->_minFilter, _texture->_magFilter);
}

void igTextureBindAttr::capture(igVisualContext*) {}

void igTextureBindAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

void igTextureBindAttr::releaseResources() {
  if (_texture) _texture->releaseResources();
}

void igTextureBindAttr::configure(igVisualContext* context) {
  if (_texture) _texture->configure(context);
}

bool igTextureBindAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Having no writer counts as success, with nothing recorded.
  if (!writer) return true;
  if (writer->_statistics) writer->_statistics[kTextureBindRecordCount] += 1;
  bool written = true;
  if (_texture && _texture->_source == IG_GFX_TEXTURE_SOURCE_IMAGE && _texture->_texId >= 0) {
    writer->_stagedInts[0] = _texture->_texId;
    writer->_stagedInts[1] = static_cast<int16_t>(_unitID);
    writer->_stagedUByte = static_cast<uint8_t>(_texture->_wrapS);
    writer->_stagedBytes[0] = static_cast<int8_t>(_texture->_wrapT);
    writer->_stagedBytes[1] = static_cast<int8_t>(_texture->_minFilter);
    writer->_stagedBytes[2] = static_cast<int8_t>(_texture->_magFilter);
    written = writer->writeRecord(kDLOpTextureBind, 4);
  } else if (writer->_mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) {
    // Replay applies the binding itself, which creates the texture or binds
    // nothing; a bind record would carry no handle.
    written = writer->writePointerRecord(this);
  }
  // The binding stays in the list whatever was written.
  writer->_pointerRecorded = true;
  return written;
}

int igTextureBindAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureBindAttr::setTexture(igTextureAttr* texture) {
  if (texture == _texture) return;
  // The new texture is counted before the old one is released, so a texture kept alive only
  // through the old one survives the swap.
  igObject::addRefIfSet(texture);
  igObject::releaseIfSet(_texture);
  _texture = texture;
}

void igTextureBindAttr::userResolve() {
  igVisualAttribute::userResolve();
  // The stored int is narrowed to a short on the way, so an _unitID of 65537 comes back as 1 in
  // both places.
  setUnitID(static_cast<short>(_unitID));
}

void igTextureBindAttr1_5::apply(igVisualContext* context) {
  if (context && context->_textureManager)
    context->setTextureBind1_5(_logicalName.getString(), _hashValue, static_cast<int16_t>(_unitID));
}

void igTextureBindAttr1_5::configure(igVisualContext*) {}

}  // namespace Gap::Attrs
