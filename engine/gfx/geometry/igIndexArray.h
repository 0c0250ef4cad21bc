// Index arrays and primitive-length arrays of the geometry. The console's
// index array (igPSPIndexArray) and igPrimLengthArray1_1 are created in place
// of the abstract classes. Their fields and operations arrive with the
// geometry.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igIndexArray : public Core::igObject {
  IG_DECLARE_META(igIndexArray)
};

class igPrimLengthArray : public Core::igObject {
  IG_DECLARE_META(igPrimLengthArray)
};

class igPrimLengthArray1_1 : public igPrimLengthArray {
  IG_DECLARE_META(igPrimLengthArray1_1)
};

}  // namespace Gap::Gfx
