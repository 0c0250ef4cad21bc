/*
 * Defines the console palette class and its two hardware read parameters.
 */
#include "engine/gfx/psp/igPSPClut.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
// Points the class's write proxy at igClut, so files name the generic class.
void setupPSPClutClass() { igPSPClut::_Meta->_writeProxy = &igClut::getClassMeta; }
}  // namespace

IG_FIELDS(igPSPClut) = {
    IG_FIELD(igUnsignedCharMetaField, _mask).value(255).transient(),
    IG_FIELD(igUnsignedCharMetaField, _shift).transient(),
};

IG_DEFINE_META(igPSPClut, igClut, .fields = &igPSPClut::_fields, .fieldSetup = &setupPSPClutClass,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPClut::setMask(unsigned char value) {
  // The dirty mark is set even when the value is unchanged; the same holds for setShift.
  _mask = value;
  _clutDirty = true;
}

void igPSPClut::setShift(unsigned char value) {
  _shift = value;
  _clutDirty = true;
}

}  // namespace Gap::Gfx
