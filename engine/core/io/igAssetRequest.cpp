#include "engine/core/io/igAssetRequest.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

namespace {

// Made with the class, as the Core keeps meta enums for good.
void makeAssetRequestEnums() { igAssetRequest::getStateMetaEnum(); }

}  // namespace

// A request given back to its pool lets go of what it refers to: a reset
// assigns the null defaults instead of resetting the loader, pools,
// descriptor and asset themselves.
IG_FIELDS(igAssetRequest) = {
    IG_FIELD(igObjectRefMetaField, _logicalNameList).constructed(),
    IG_FIELD(igStringMetaField, _placeholderLogicalName),
    IG_FIELD(igObjectRefMetaField, _loader).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igStringMetaField, _filename),
    IG_FIELD(igStringMetaField, _target),
    IG_FIELD(igObjectRefMetaField, _assetMemoryPool).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igEnumMetaField, _state).metaEnum(&igAssetRequest::getStateMetaEnum, igAssetRequest::kIdle),
    IG_FIELD(igUnsignedIntMetaField, _requiredNativeMemorySize),
    IG_FIELD(igMemoryRefMetaField, _fileReadBuffer),
    IG_FIELD(igObjectRefMetaField, _fileReadBufferMemoryPool).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igObjectRefMetaField, _fileDescriptor).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igObjectRefMetaField, _asset).reset(igMetaField::kResetFromDefaultBits),
};

IG_DEFINE_META(igAssetRequest, igObject, .fields = &igAssetRequest::_fields, .fieldSetup = &makeAssetRequestEnums,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igAssetRequest::getStateMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kIdle),
        IG_ENUMERATOR(kWaitingForMemory),
        IG_ENUMERATOR(kWaitingForPaging),
        IG_ENUMERATOR(kReading),
        IG_ENUMERATOR(kPostProcessing),
        IG_ENUMERATOR(kFinished),
        IG_ENUMERATOR(kCancelled),
        IG_ENUMERATOR(kError),
    };
    values = igMetaEnum::create("State", rows);
  }
  return values;
}

}  // namespace Gap::Core
