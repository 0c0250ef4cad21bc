/*
 * Registers the abstract base of the strip-length arrays: its reflected fields, the release rules
 * of the block it owns and the concrete class its meta object stands for.
 */
#include "engine/gfx/geometry/igPrimLengthArray.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
void setupPrimLengthArrayClass() { igPrimLengthArray::_Meta->_abstractProxy = &igProxyTo<igPrimLengthArray1_1>; }
}  // namespace

// _dataSize defaults to 32, which matches the 4-byte lengths igPrimLengthArray1_1 stores.
IG_FIELDS(igPrimLengthArray) = {
    // Owned: freed on reset, copy-over and destruction.
    IG_FIELD(igMemoryRefMetaField, _lengthData)
        .element<igUnsignedCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igUnsignedIntMetaField, _numStrips),
    IG_FIELD(igUnsignedIntMetaField, _dataSize).value(32),
};

IG_DEFINE_META(igPrimLengthArray, igObject, .abstract = true, .fields = &igPrimLengthArray::_fields,
               .fieldSetup = &setupPrimLengthArrayClass, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
