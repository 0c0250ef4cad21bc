// A quantised copy of a sequence's keys. Nothing decodes it: it is stored
// and written back unchanged.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Sg {

class igCompressedTransformSequence1_5Data : public Core::igObject {
  IG_DECLARE_META(igCompressedTransformSequence1_5Data)

 public:
  // Reflected fields.
  Core::igUnsignedShortList* _compressedTranslationList;
  Core::igUnsignedShortList* _compressedQuatList;
  Core::igUnsignedShortList* _compressedScaleList;
  Core::igUnsignedShortList* _compressedTimeList;
  float _translationBase;
  float _translationRange;
  float _quatBase;
  float _quatRange;
  float _scaleBase;
  float _scaleRange;
};

}  // namespace Gap::Sg
