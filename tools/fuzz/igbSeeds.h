// The seed files of the IGB reader's fuzz harness, made by the engine's own
// writer: the generator's files (gen_*), one object of every persistent
// class registered (lib_<class>_*; the attribute classes' objects are among
// the attribute files), a data pump with its source and interface
// (lib_pump_*), the geometry files (gfx_*) and the attribute library's files
// (attrs_*), each in both byte orders. The program defines the sink file's
// meta object and registers the class, and registers the libraries whose
// classes it writes (igbUseHarness.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/attrs/igAttr.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "engine/utils/igValueObjects.h"
#include "tools/fuzz/igbAttrsSeeds.h"
#include "tools/fuzz/igbGenerated.h"
#include "tools/fuzz/igbGeometrySeeds.h"
#include "tools/fuzz/seedFile.h"
#include "tools/igbgen/igbFileBytes.h"

namespace fuzzseed::igb {

using namespace Gap;
using Core::igMetaObject;
using Core::igObject;

// The registered classes whose objects a file may hold: persistent and
// creatable, no run-time machinery, no field kinds, in registry order. The
// attribute classes are left to the attribute files.
inline std::vector<igMetaObject*> seedClasses() {
  std::vector<igMetaObject*> classes;
  Core::__internalObjectList* metas = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < metas->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(metas->get(i));
    if (meta && !meta->_abstractState && meta->_persistent && !meta->isRunTimeOnly() &&
        !meta->isOfType(Core::igMetaField::getClassMeta()) && !meta->isOfType(Attrs::igAttr::getClassMeta()))
      classes.push_back(meta);
  }
  return classes;
}

// A new object of the class (data lists with three zeroed elements), or
// null when none is created.
inline igObject* classObject(igMetaObject* meta) {
  igObject* object = igMetaObject::createInstance(meta);
  if (object && object->isOfType(Core::igDataList::getClassMeta())) {
    auto* list = static_cast<Core::igDataList*>(object);
    list->setCount(3, list->getElementSize());
  }
  return object;
}

// A pump driving a float object's value from two keys, with its source,
// interface and destination.
inline igObject* floatPump() {
  using namespace Gap::Utils;
  auto* source = igDataPumpFloatSource::instantiateFromPool(nullptr);
  source->_timeList = Core::igLongList::instantiateFromPool(nullptr);
  source->_floatList = Core::igFloatList::instantiateFromPool(nullptr);
  for (int64_t key : {0, 10}) source->_timeList->appendArraySized(1, &key, Core::igLongList::kElementSize);
  for (float value : {1.0f, 3.0f}) source->_floatList->appendArraySized(1, &value, Core::igFloatList::kElementSize);
  source->_timeDuration = 10;
  auto* dpi = igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
  dpi->_source = source;
  auto* target = igFloatObject::instantiateFromPool(nullptr);
  auto* pump = igDataPump::instantiateFromPool(nullptr);
  pump->setInterface(dpi);
  dpi->release();
  pump->setDestination(target, "_value");
  target->release();
  return pump;
}

// Appends the object's files "<name>_native.igb" and "<name>_swapped.igb"
// to `seeds`, then releases the object; a file the writer cannot make is
// named in `failures` instead. A null object is named too.
inline void addObjectSeeds(Seeds& seeds, const std::string& name, igObject* object, std::string& failures) {
  if (!object) {
    failures += name + ": no object\n";
    return;
  }
  for (bool swap : {false, true}) {
    int written = 0;
    std::string bytes = Core::igbgen::writeObjectBytes(object, "object", swap, &written);
    if (written <= 0)
      failures += name + ": the writer failed\n";
    else
      seeds.push_back({name + (swap ? "_swapped.igb" : "_native.igb"), std::move(bytes)});
  }
  object->release();
}

// One object's files for each class.
inline Seeds classSeeds(const std::vector<igMetaObject*>& classes, std::string& failures) {
  Seeds seeds;
  for (igMetaObject* meta : classes)
    addObjectSeeds(seeds, std::string("lib_") + meta->getName(), classObject(meta), failures);
  return seeds;
}

// Files of 0 to 40 objects in both byte orders, shared and unshared entries.
inline Seeds generatorSeeds(std::string& failures) {
  Seeds seeds;
  for (int count : {0, 1, 2, 5, 40}) {
    for (bool swap : {false, true}) {
      for (bool shared : {true, false}) {
        Core::igbgen::Options options;
        options.count = count;
        options.endianSwap = swap;
        options.shared = shared;
        char name[64];
        std::snprintf(name, sizeof name, "gen_%d_%s_%s.igb", count, swap ? "swapped" : "native",
                      shared ? "shared" : "unshared");
        std::string bytes = Core::igbharness::generate(options);
        if (bytes.empty())
          failures += std::string(name) + ": the generator failed\n";
        else
          seeds.push_back({name, std::move(bytes)});
      }
    }
  }
  return seeds;
}

inline Seeds geometrySeeds(std::string& failures) {
  Seeds seeds;
  for (auto& [name, object] : geometry::objects()) addObjectSeeds(seeds, "gfx_" + name, object, failures);
  return seeds;
}

// The attribute library's objects' files and the texture catalogue's.
inline Seeds attributeSeeds(std::string& failures) {
  Seeds seeds;
  for (auto& [name, object] : attrs::objects()) addObjectSeeds(seeds, "attrs_" + name, object, failures);
  for (bool swap : {false, true}) {
    const std::string name = std::string("attrs_texture_catalogue_") + (swap ? "swapped" : "native") + ".igb";
    std::string bytes = attrs::textureCatalogueBytes(swap);
    if (bytes.empty())
      failures += name + ": the writer failed\n";
    else
      seeds.push_back({name, std::move(bytes)});
  }
  return seeds;
}

// Every seed file; what could not be made is named in `failures`.
inline Seeds allSeeds(std::string& failures) {
  Seeds seeds = generatorSeeds(failures);
  Seeds pump;
  addObjectSeeds(pump, "lib_pump", floatPump(), failures);
  for (Seeds part : {pump, classSeeds(seedClasses(), failures), geometrySeeds(failures), attributeSeeds(failures)})
    for (auto& seed : part) seeds.push_back(std::move(seed));
  return seeds;
}

}  // namespace fuzzseed::igb
