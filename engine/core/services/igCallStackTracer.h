// Captures the chain of return addresses of the current call into its own
// word list (the last captured stack, ending with a 0 word) and turns code
// addresses into symbols for the event tracker. The list keeps its capacity.
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

class igCallStackTracer : public igUnsignedIntListNoClean {
  IG_DECLARE_META(igCallStackTracer)
};

}  // namespace Gap::Core
