/*
 * Hands whole sets of skinning matrices to the visual context, directly or as a display-list
 * record. Two attribute classes share two helpers: one bounds the stated count by the size of the
 * memory block, the other stages the block and writes the record. Apply, recording and the record
 * size all use the bounded count, so they agree on how many matrices are in use. The palette's
 * indices go neither to the context nor into the record.
 */
#include "engine/attrs/igBlendMatrixAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;
using Math::igMatrix44f;

namespace {

constexpr int kBlendSetMatrixBytes = static_cast<int>(sizeof(igMatrix44f));
// Count, most padding and the opcode of a blend-matrix record.
constexpr int kBlendSetRecordOverhead = 20;

// The count in use, bounded by the matrices the block holds: both come from
// files, and the context reads `count` matrices from the block.
int usableBlendSetCount(const igMatrix44f* cache, uint32_t count) {
  // Without a block the stated count is ignored and the set counts as empty.
  if (!cache) return 0;
  // The division drops a partial matrix: a block of 200 bytes holds 3 matrices (192 bytes), so a
  // stated count of 5 comes back as 3.
  const uint32_t held = igGetSize(const_cast<igMatrix44f*>(cache)) / kBlendSetMatrixBytes;
  return static_cast<int>(count < held ? count : held);
}

bool writeBlendSetRecord(igDisplayListWriter* writer, const igMatrix44f* cache, int count) {
  // The writer gets the block's address, so the block must stay alive and unchanged until
  // writeRecord has returned.
  writer->_stagedMatrixArray = cache;
  writer->_stagedMatrixCount = count;
  return writer->writeRecord(kDLOpBlendMatrices, 4);
}

}  // namespace

// --- Blend matrices ----------------------------------------------------------------

IG_FIELDS(igBlendMatricesAttr) = {
    IG_FIELD(igMemoryRefMetaField, _matrixCache).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igUnsignedIntMetaField, _currentMatrixCount),
    IG_FIELD(igUnsignedIntMetaField, _matrixCacheCapacity),
};
IG_DEFINE_META(igBlendMatricesAttr, igVisualAttribute, .fields = &igBlendMatricesAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

int igBlendMatricesAttr::usableMatrixCount() { return usableBlendSetCount(_matrixCache, _currentMatrixCount); }

void igBlendMatricesAttr::apply(Gfx::igVisualContext* context) {
  // The call is made for an empty set too, with a count of 0 and a pointer that may be null.
  context->setBlendMatrices(usableMatrixCount(), _matrixCache);
}

bool igBlendMatricesAttr::recordToDisplayList(igDisplayListWriter* writer) {
  return writeBlendSetRecord(writer, _matrixCache, usableMatrixCount());
}

int igBlendMatricesAttr::getRecordSize(Gfx::igVisualContext*) {
  // An upper bound, since the overhead allows for the most padding: 3 matrices give 20 + 3 * 64 =
  // 212 bytes. The count must be the one recordToDisplayList uses, or the size and the record
  // would disagree.
  return kBlendSetRecordOverhead + kBlendSetMatrixBytes * usableMatrixCount();
}

void igBlendMatricesAttr::userResolve() {
  // A count of 12 with a capacity of 0 gives a capacity of 12; a capacity other than 0 stays as it
  // was loaded.
  if (_matrixCacheCapacity == 0) _matrixCacheCapacity = _currentMatrixCount;
}

// --- Blend matrix palette ----------------------------------------------------------

IG_FIELDS(igBlendMatrixPaletteAttr) = {
    IG_FIELD(igMemoryRefMetaField, _matrixCache).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igMemoryRefMetaField, _matrixIndices).element<igUnsignedIntMetaField>().destructed(),
    IG_FIELD(igUnsignedIntMetaField, _currentMatrixCount),
    IG_FIELD(igUnsignedIntMetaField, _capacity),
};
IG_DEFINE_META(igBlendMatrixPaletteAttr, igVisualAttribute, .fields = &igBlendMatrixPaletteAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

int igBlendMatrixPaletteAttr::usableMatrixCount() { return usableBlendSetCount(_matrixCache, _currentMatrixCount); }

void igBlendMatrixPaletteAttr::apply(Gfx::igVisualContext* context) {
  context->setBlendMatrices(usableMatrixCount(), _matrixCache);
}

bool igBlendMatrixPaletteAttr::recordToDisplayList(igDisplayListWriter* writer) {
  return writeBlendSetRecord(writer, _matrixCache, usableMatrixCount());
}

int igBlendMatrixPaletteAttr::getRecordSize(Gfx::igVisualContext*) {
  // With no usable matrices this is still 20 bytes, because the record is written for an empty set
  // as well.
  return kBlendSetRecordOverhead + kBlendSetMatrixBytes * usableMatrixCount();
}

void igBlendMatrixPaletteAttr::userResolve() {
  if (_capacity == 0) _capacity = _currentMatrixCount;
}

}  // namespace Gap::Attrs
