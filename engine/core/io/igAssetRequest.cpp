#include "engine/core/io/igAssetRequest.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

namespace {

void objectRef(igMetaObject* meta, int index, igMetaObject* target, bool construct = false) {
  auto* field = static_cast<igObjectRefMetaField*>(meta->getMetaField(index));
  field->_metaObject = target;
  field->_construct = construct;
}

void setupAssetRequestFields() {
  igMetaObject* meta = igAssetRequest::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igStringMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igStringMetaField>,
      &igCreateMetaField<igStringMetaField>,    &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igEnumMetaField>,      &igCreateMetaField<igUnsignedIntMetaField>,
      &igCreateMetaField<igMemoryRefMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 12);
  objectRef(meta, first, igStringRefList::getClassMetaStorage(), true);
  objectRef(meta, first + 2, igAssetLoader::getClassMetaStorage());
  objectRef(meta, first + 5, igMemoryPool::getClassMetaStorage());
  auto* state = static_cast<igEnumMetaField*>(meta->getMetaField(first + 6));
  state->_getMetaEnumFunction = &igAssetRequest::getStateMetaEnum;
  int idle = igAssetRequest::kIdle;
  state->setDefault(&idle);
  objectRef(meta, first + 9, igMemoryPool::getClassMetaStorage());
  objectRef(meta, first + 10, igFileDescriptor::getClassMetaStorage());
  objectRef(meta, first + 11, igAsset::getClassMetaStorage());
  static const char* const names[] = {
      "_logicalNameList", "_placeholderLogicalName",   "_loader",         "_filename",
      "_target",          "_assetMemoryPool",          "_state",          "_requiredNativeMemorySize",
      "_fileReadBuffer",  "_fileReadBufferMemoryPool", "_fileDescriptor", "_asset"};
  using R = igAssetRequest;
  const int offsets[] = {igOffsetOf(&R::_logicalNameList), igOffsetOf(&R::_placeholderLogicalName),
                         igOffsetOf(&R::_loader),          igOffsetOf(&R::_filename),
                         igOffsetOf(&R::_target),          igOffsetOf(&R::_assetMemoryPool),
                         igOffsetOf(&R::_state),           igOffsetOf(&R::_requiredNativeMemorySize),
                         igOffsetOf(&R::_fileReadBuffer),  igOffsetOf(&R::_fileReadBufferMemoryPool),
                         igOffsetOf(&R::_fileDescriptor),  igOffsetOf(&R::_asset)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Made with the class, as the Core keeps meta enums for good.
  igAssetRequest::getStateMetaEnum();
}

const igClassFunction kAssetRequestDependencies[] = {&igStringRefList::registerClass, &igAssetLoader::registerClass,
                                                     &igMemoryPool::registerClass,    &igFileDescriptor::registerClass,
                                                     &igAsset::registerClass,         nullptr};

}  // namespace

IG_DEFINE_META(igAssetRequest, igObject, .fieldSetup = &setupAssetRequestFields,
               .dependencies = kAssetRequestDependencies, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igAssetRequest::getStateMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    static const char* const names[] = {"kIdle",           "kWaitingForMemory", "kWaitingForPaging", "kReading",
                                        "kPostProcessing", "kFinished",         "kCancelled",        "kError"};
    static const int numbers[] = {kIdle,           kWaitingForMemory, kWaitingForPaging, kReading,
                                  kPostProcessing, kFinished,         kCancelled,        kError};
    values = igMetaEnum::create("State", names, numbers, 8);
  }
  return values;
}

}  // namespace Gap::Core
