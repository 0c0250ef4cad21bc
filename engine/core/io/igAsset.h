// One loaded resource of the asset manager: the file it came from, the
// logical names that point at it, its stand-in while it is not available,
// the pool holding its data and its access statistics.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringRefList;
class igMemoryPool;

class igAsset : public igObject {
  IG_DECLARE_META(igAsset)

 public:
  // Bit of `_accessCount`: a permanent placeholder, never replaced by
  // another placeholder.
  static constexpr uint32_t kPermanentPlaceholder = 0x80000000u;

  // Reflected fields, in registration order.
  igStringRef _filename;
  // Kept sorted by the address of the pooled text.
  igStringRefList* _logicalNameUsageList = nullptr;
  igStringRef _placeholderLogicalName;
  uint32_t _placeholderHashValue = 0;
  igMemoryPool* _assetMemoryPool = nullptr;
  // Bytes of the asset's data in `_assetMemoryPool`.
  int _assetSize = 0;
  // Milliseconds of the core timer at the last access.
  int _lastAccessTimestamp = 0;
  uint32_t _accessCount = 0;
};

static_assert(sizeof(igAsset) == 40, "header and eight fields");

}  // namespace Gap::Core
