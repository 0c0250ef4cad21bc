// The info object that publishes named transform sources through tokens,
// kept in ascending name order.
#pragma once

#include "engine/core/io/igInfo.h"
#include "engine/sg/igAnimationToken.h"

namespace Gap::Sg {

class igAnimationInfo : public Core::igInfo {
  IG_DECLARE_META(igAnimationInfo)

 public:
  // Records the object under the `_transformName` of the first token whose
  // source it is; false (nothing recorded) when no token holds it.
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // The source of the token named `key`, found by halving `_data` (which
  // must be sorted by byte-wise name order); null when there is none.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // Reflected field, after igInfo's.
  igAnimationTokenList* _data;
};

}  // namespace Gap::Sg
