#include "engine/core/io/igWorkItem.h"

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupWorkItemFields() {
  igMetaObject* meta = igWorkItem::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igRawRefMetaField>, &igCreateMetaField<igUnsignedIntMetaField>,
      &igCreateMetaField<igUnsignedLongMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 5);
  auto* requests = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 3));
  requests->_metaObject = igFileDescriptorList::getClassMetaStorage();
  requests->_construct = true;
  static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 4))->_metaObject =
      igFileDescriptor::getClassMetaStorage();
  static const char* const names[] = {"_buffer", "_size", "_readOffset", "_schedulerFileDescriptors",
                                      "_archiveFileDescriptor"};
  const int offsets[] = {igOffsetOf(&igWorkItem::_buffer), igOffsetOf(&igWorkItem::_size),
                         igOffsetOf(&igWorkItem::_readOffset), igOffsetOf(&igWorkItem::_schedulerFileDescriptors),
                         igOffsetOf(&igWorkItem::_archiveFileDescriptor)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kWorkItemDependencies[] = {&igFileDescriptorList::registerClass,
                                                 &igFileDescriptor::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igWorkItem, igObject, .fieldSetup = &setupWorkItemFields, .dependencies = kWorkItemDependencies,
               .libraryGuard = &igCoreLibraryGuard)

igFileDescriptor* igWorkItem::getDescriptor() const {
  if (!_schedulerFileDescriptors || _schedulerFileDescriptors->getCount() == 0) return nullptr;
  return _schedulerFileDescriptors->getDescriptor(0);
}

}  // namespace Gap::Core
