/*
 * Builds the list of converter instances and keeps it on an info object that lives in a resource
 * directory. Registering the class creates the info, registers the base converter and then adds a
 * listener; each class announced to onClassRegistered is checked, instantiated and appended. No
 * pointer to the info is cached here: it is looked up again through the directory each time, and a
 * core callback takes it out at the end.
 */
#include "engine/gfx/image/igImageConverterInfo.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterList.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// The directory "system" with one reference for the caller; null when none.
igDirectory* converterSystemDirectory() {
  igResource* resource = igResource::getInstance();
  return resource ? resource->getDirectory(igImageConverterInfo::kDirectoryName) : nullptr;
}

void setupImageConverterInfoClass() { igMetaObject::addCoreCallback(&igImageConverterInfo::removeConverterInfos); }

void initializeImageConverterInfoClass() {
  // The info must be listed before the listener is added: onClassRegistered returns without a
  // trace when findFirst gives null, and that class would stay without a converter.
  igImageConverterInfo::createConverterInfo();
  // Converters are made as their classes complete, before the classes that
  // their fields refer to are registered behind them: the base converter
  // registers those here, once, for all of them.
  igImageConverter::registerClass();
  igMetaObject::addRegistrationListener(&igImageConverterInfo::onClassRegistered);
}

}  // namespace

IG_FIELDS(igImageConverterInfo) = {
    IG_FIELD(igObjectRefMetaField, _converters).constructed(),
};
IG_DEFINE_META(igImageConverterInfo, igInfo, .fields = &igImageConverterInfo::_fields,
               .fieldSetup = &setupImageConverterInfoClass, .initializer = &initializeImageConverterInfoClass,
               .libraryGuard = &igGfxLibraryGuard)

igImageConverterInfo* igImageConverterInfo::findFirst() {
  igDirectory* directory = converterSystemDirectory();
  if (!directory) return nullptr;
  igImageConverterInfo* found = nullptr;
  for (int i = 0; i < directory->getInfoCount() && !found; ++i) {
    igInfo* info = directory->getInfo(i);
    if (info && info->isOfType(_Meta)) found = static_cast<igImageConverterInfo*>(info);
  }
  // The directory stays listed with the resource manager and keeps the info.
  directory->release();
  // The pointer is borrowed; a caller that keeps it adds its own reference, as bindCurrentRegistry
  // does.
  return found;
}

void igImageConverterInfo::createConverterInfo() {
  igDirectory* directory = converterSystemDirectory();
  if (!directory) return;
  igObject* object = igMetaObject::createInstanceByName("igImageConverterInfo");
  if (object && object->isOfType(igInfo::getClassMeta())) {
    auto* info = static_cast<igInfo*>(object);
    info->setName(kName);
    directory->addInfo(info);
  }
  // Gives back the reference from creation, whether or not the object was added.
  igObject::releaseIfSet(object);
  directory->release();
}

void igImageConverterInfo::onClassRegistered(igMetaObject* meta) {
  igMetaObject* base = igImageConverter::_Meta;
  // The listener hears of unrelated classes too, so everything but true subclasses of the base
  // converter is turned away here.
  if (!meta || !base || meta == base || !meta->isOfType(base)) return;
  igImageConverterInfo* info = findFirst();
  if (!info || !info->_converters) return;
  for (int i = 0; i < info->_converters->getCount(); ++i) {
    igObject* listed = info->_converters->get(i);
    // Compares the exact class, not isOfType, so a converter derived from a listed one still gets
    // its own entry.
    if (listed && listed->getMeta() == meta) return;
  }
  igObject* converter = igMetaObject::createInstanceByName(meta->getName());
  if (converter && converter->isOfType(base)) info->_converters->append(converter);
  igObject::releaseIfSet(converter);
}

void igImageConverterInfo::removeConverterInfos() {
  igDirectory* directory = converterSystemDirectory();
  if (!directory) return;
  // Runs from the end, so a removal does not shift the entries still to be visited.
  for (int i = directory->getInfoCount() - 1; i >= 0; --i) {
    igInfo* info = directory->getInfo(i);
    if (info && info->isOfType(_Meta)) directory->removeInfo(info);
  }
  directory->release();
}

}  // namespace Gap::Gfx
