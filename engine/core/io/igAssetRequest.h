// One pending load of the asset manager: the file to read, the device that
// reads it, the logical names waiting for it, the loader that turns it into
// an asset and where the request stands.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringRefList;
class igAssetLoader;
class igAsset;
class igMemoryPool;
class igFileDescriptor;
class igMetaEnum;

class igAssetRequest : public igObject {
  IG_DECLARE_META(igAssetRequest)

 public:
  enum State : int {
    kIdle = 0,
    kWaitingForMemory = 1,
    kWaitingForPaging = 2,
    kReading = 3,
    kPostProcessing = 4,
    kFinished = 5,
    kCancelled = 6,
    kError = 7,
  };
  // The enumeration "State" (made on first use).
  static igMetaEnum* getStateMetaEnum();

  // Reflected fields, in registration order.
  // The logical names waiting for this file, no duplicates.
  igStringRefList* _logicalNameList = nullptr;
  igStringRef _placeholderLogicalName;
  igAssetLoader* _loader = nullptr;
  igStringRef _filename;
  // The name of the file scheduler that reads the file.
  igStringRef _target;
  igMemoryPool* _assetMemoryPool = nullptr;
  int _state = kIdle;
  // Bytes the loader needs free in `_assetMemoryPool`.
  uint32_t _requiredNativeMemorySize = 0;
  void* _fileReadBuffer = nullptr;
  igMemoryPool* _fileReadBufferMemoryPool = nullptr;
  igFileDescriptor* _fileDescriptor = nullptr;
  igAsset* _asset = nullptr;
};

static_assert(sizeof(igAssetRequest) == 56, "header and twelve fields");

}  // namespace Gap::Core
