/*
 * Loads whole matrices into a visual context's projection and model-view stacks, reads them back,
 * and writes them into display lists. Apply hands the matrix to the context, capture goes through
 * matrixAttrStackTop into the attribute's own virtual setMatrix, and recording stages the matrix
 * in the writer before the record is written. The model-view class also keeps one shared identity
 * object, made on demand and dropped by a callback. The optimisation switch touches no context and
 * reaches display lists in attribute mode only.
 */
#include "engine/attrs/igMatrixAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using Math::igMatrix44f;

namespace {

// Stack numbers for the context's setMatrix and getMatrix. Apply and capture of one attribute must
// use the same number, or a captured matrix would go back to the other stack.
constexpr int kMatrixAttrProjectionStack = 0;
constexpr int kMatrixAttrModelViewStack = 1;
// Index of the model-view count in a display list's statistics block.
constexpr int kMatrixAttrModelViewCount = 2;

igModelViewMatrixAttr* sharedIdentityModelView = nullptr;

// The top of a stack, identity when the context writes nothing.
igMatrix44f matrixAttrStackTop(Gfx::igVisualContext* context, int stack) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  context->getMatrix(stack, m);
  return m;
}

bool writeMatrixAttrRecord(igDisplayListWriter* writer, igDisplayListOpcode op, const igMatrix44f& m) {
  // writeRecord receives only the opcode and the alignment, so the matrix has to be staged before
  // the call.
  writer->_stagedMatrices[0] = m;
  return writer->writeRecord(op, 4);
}

}  // namespace

// --- Model-view --------------------------------------------------------------------

IG_FIELDS(igModelViewMatrixAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&igIdentityMatrixDefault),
};
IG_DEFINE_META(igModelViewMatrixAttr, igVisualAttribute, .fields = &igModelViewMatrixAttr::_fields,
               .fieldSetup = &igModelViewMatrixAttr::setupClass, .libraryGuard = &igAttrsLibraryGuard)

void igModelViewMatrixAttr::setupClass() { igMetaObject::addCoreCallback(&igModelViewMatrixAttr::releaseIdentity); }

void igModelViewMatrixAttr::apply(Gfx::igVisualContext* context) {
  // Counted per application: the counter is looked up once.
  static int64_t* const counter = statisticCounter(kStatModelViewMatrixApplications);
  if (counter) ++*counter;
  context->setMatrix(kMatrixAttrModelViewStack, _m);
}

void igModelViewMatrixAttr::capture(Gfx::igVisualContext* context) {
  setMatrix(matrixAttrStackTop(context, kMatrixAttrModelViewStack));
}

bool igModelViewMatrixAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The statistics block is optional; without one the record is still written.
  if (writer->_statistics) ++writer->_statistics[kMatrixAttrModelViewCount];
  return writeMatrixAttrRecord(writer, kDLOpModelViewMatrix, _m);
}

void igModelViewMatrixAttr::setMatrix(const igMatrix44f& m) { _m = m; }

// No matrix is assigned here, because the default of the `_m` row already makes a new object the
// identity. Callers share this one object and get no reference of their own, so calling setMatrix
// on it would change the matrix for all of them.
igModelViewMatrixAttr* igModelViewMatrixAttr::getIdentity() {
  if (!sharedIdentityModelView)
    sharedIdentityModelView = instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
  return sharedIdentityModelView;
}

void igModelViewMatrixAttr::releaseIdentity() {
  igObject::releaseIfSet(sharedIdentityModelView);
  // Cleared so that a second release does nothing and a later getIdentity makes a new object
  // instead of returning a released one.
  sharedIdentityModelView = nullptr;
}

// --- Projection --------------------------------------------------------------------

IG_FIELDS(igProjectionMatrixAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&igIdentityMatrixDefault),
};
IG_DEFINE_META(igProjectionMatrixAttr, igVisualAttribute, .fields = &igProjectionMatrixAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igProjectionMatrixAttr::apply(Gfx::igVisualContext* context) {
  context->setMatrix(kMatrixAttrProjectionStack, _m);
}

void igProjectionMatrixAttr::capture(Gfx::igVisualContext* context) {
  setMatrix(matrixAttrStackTop(context, kMatrixAttrProjectionStack));
}

bool igProjectionMatrixAttr::recordToDisplayList(igDisplayListWriter* writer) {
  return writeMatrixAttrRecord(writer, kDLOpProjectionMatrix, _m);
}

void igProjectionMatrixAttr::setMatrix(const igMatrix44f& m) { _m = m; }

// --- Matrix optimisation -----------------------------------------------------------

IG_FIELDS(igMatrixOptStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igMatrixOptStateAttr, igVisualAttribute, .fields = &igMatrixOptStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

bool igMatrixOptStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Tested before anything is staged, so a refused record leaves the writer untouched.
  if (writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return false;
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpMatrixOptState);
}

void igMatrixOptStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
