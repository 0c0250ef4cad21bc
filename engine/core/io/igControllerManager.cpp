#include "engine/core/io/igControllerManager.h"

#include "engine/core/io/igController.h"
#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igPSPControllerManager.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

void setupControllerManagerFields() {
  igMetaObject* meta = igControllerManager::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* controllers = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  controllers->_metaObject = igControllerList::getClassMetaStorage();
  controllers->_construct = true;
  static const char* const names[] = {"_controllers"};
  const int offsets[] = {igOffsetOf(&igControllerManager::_controllers)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igPSPControllerManager>;
}

const igClassFunction kControllerManagerDependencies[] = {&igControllerList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igControllerManager, igEventProducer, .abstract = true, .fieldSetup = &setupControllerManagerFields,
               .dependencies = kControllerManagerDependencies, .libraryGuard = &igCoreLibraryGuard)

alignas(8) int64_t igControllerManager::_updateCount = 0;
alignas(8) int64_t igControllerManager::_controllerUpdateCounts[kCountedControllers] = {};

void igControllerManager::update(igInterfaceManager* manager) {
  ++_updateCount;
  for (int i = 0; i < _controllers->getCount(); ++i) {
    auto* controller = static_cast<igController*>(_controllers->get(i));
    if (!controller) continue;
    // Held while it delivers: an event function may change the list.
    controller->addRef();
    controller->update(manager);
    controller->release();
    if (i < kCountedControllers) ++_controllerUpdateCounts[i];
  }
}

int igControllerManager::reservedControllerManagerQuery() { return 1; }

}  // namespace Gap::Core
