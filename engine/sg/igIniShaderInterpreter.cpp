// How an ini shader factory builds a shader from its implementation: the
// pass sections give each pass's push, pop and child lists, object sections
// give the objects ("type", "const", "scope", "fields"), and each listed
// field takes its value from exactly one of "<field>.value", ".userValue",
// ".file" or ".function". User values come with the shader's data; a user
// value "<name>_dataPump" drives the fields bound to <name> every frame.
// Every failure makes the factory fall back to the single empty pass.

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderFunction.h"
#include "engine/sg/igShaderInfo.h"
#include "engine/sg/igShaderProcessor.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg {

using namespace Core;

// What one build carries between its steps.
struct igIniShaderFactory::Build {
  // Borrowed for the length of one build, as is `context`; `context` may be null, and
  // applyConfigurationFile then adds no driver properties.
  igSimpleShader* shader = nullptr;
  Gfx::igCapabilityManager* context = nullptr;
  // Holds its own reference. It stays empty until buildShader has parsed the "processor" section
  // or made the default processor, and bindProcessorFields does nothing while it is empty.
  igSmartPointer<igShaderProcessor> processor;
  // The processor's listed fields: (value text, field name).
  std::vector<std::pair<std::string, std::string>> processorValues;
  // Object sections being built: naming one of them again would recurse
  // without end.
  std::vector<std::string> building;
};

namespace {

// The user value name under which registerChildList publishes the shader's own child list, so that
// a key such as "childNodes.userValue" can name it.
constexpr const char* kChildListName = "shader_childList";
constexpr const char* kPumpSuffix = "_dataPump";

// "<base><suffix>", the key of one way to give a value.
std::string keyOf(const char* base, const char* suffix) { return std::string(base) + suffix; }

// The text stays the registry's, so a caller that builds objects or writes settings before its
// last use of the text must copy it first.
const char* textOf(igRegistry* registry, int section, const std::string& key) {
  return igIniShaderFactory::valueText(registry, section, key.c_str());
}

bool hasKey(igRegistry* registry, int section, const std::string& key) {
  return textOf(registry, section, key) != nullptr;
}

// The list is scratch space from the temporary pool. `adopt` takes over the reference that comes
// with the new object, so the list goes away with the smart pointer.
igSmartPointer<igStringRefList> newNameList() {
  igSmartPointer<igStringRefList> list;
  list.adopt(igStringRefList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  return list;
}

// The comma-separated items of the key, trimmed; false when absent.
bool listOf(igRegistry* registry, int section, const std::string& key, igStringRefList* items) {
  return items && registry->getStringListValue(section, key.c_str(), items, false);
}

// A null name is appended as an empty string rather than skipped, which keeps each name at the
// index of its element.
void appendName(igStringRefList* names, const char* name) {
  if (!names) return;
  igStringRef pooled;
  pooled.adopt(igInternShared(name ? name : ""));
  names->append(pooled);
}

bool isListClass(igMetaObject* meta) { return meta && meta->isOfType(igDataList::getClassMeta()); }

// The field that describes a list class's elements.
igMemoryRefMetaField* elementFieldOf(igMetaObject* listClass) {
  // Null when the class's data field is not a memory reference; callers then have no element type
  // to parse with and give up on the list.
  igMetaField* field = listClass->getMetaField(igDataList::_dataFieldIndex);
  return field && field->isOfType(igMemoryRefMetaField::getClassMeta()) ? static_cast<igMemoryRefMetaField*>(field)
                                                                        : nullptr;
}

// Parses a plain value into memory: enumerator names first.
bool parsePlain(igMetaField* type, void* memory, const char* text) {
  // A getValue answer of 0 means that the name was found. Any other text, for example a number
  // given for an enum field, goes on to the field's own fromString, which counts as parsed only
  // when it answers more than 0.
  if (type->isOfType(igEnumMetaField::getClassMeta())) {
    igMetaEnum* enumeration = static_cast<igEnumMetaField*>(type)->getMetaEnum();
    int value = 0;
    if (enumeration && enumeration->getValue(text, &value) == 0) {
      *static_cast<int*>(memory) = value;
      return true;
    }
  }
  return type->fromString(memory, text, nullptr) > 0;
}

bool isPlainField(igMetaField* field) { return !field->isOfType(igRefMetaField::getClassMeta()); }

}  // namespace

// --- The build --------------------------------------------------------------------------

int igIniShaderFactory::createShader(igSimpleShader* shader, igShaderData* data, Gfx::igCapabilityManager* context) {
  // The cast to igInterpretedShaderData below relies on this check. Other data goes to the base
  // class, whose own answer is returned.
  if (!shader || !data || !data->isOfType(igInterpretedShaderData::getClassMeta()))
    return igShaderFactory::createShader(shader, data, context);
  int result = 0;
  // The reload is forced because applyConfigurationFile writes into the registry: a second build
  // on the same registry would start from the choices of the first. The copy made by
  // loadRegistryFile keeps those writes out of the file cache.
  if (loadImplementationFile(true)) {
    // `_data` and `_mp` are set only while a build runs. The helpers below read them instead of
    // taking them as parameters, so both must be set before buildShader and cleared after it on
    // success and failure alike.
    _data = static_cast<igInterpretedShaderData*>(data);
    _mp = shader->getMemoryPool();
    Build build;
    build.shader = shader;
    build.context = context;
    result = buildShader(build) ? 1 : 0;
  }
  // A failed build may have stopped halfway, with some passes already set, so the base installs
  // its single pass over whatever was done. The answer stays 0 even though the shader now has a
  // pass.
  if (!result) igShaderFactory::createShader(shader, data, context);
  _data = nullptr;
  _mp = nullptr;
  return result;
}

// The order matters: the settings are applied first because they may change which implementation
// section is chosen, then the processor is made, and the passes come last because their objects
// are bound to the processor's fields. False at any point makes createShader fall back.
bool igIniShaderFactory::buildShader(Build& build) {
  igSimpleShader* shader = build.shader;
  _data->reset();
  shader->releaseResources();
  const int configuration = _implementation->getSectionHandle(kConfigurationSection, false);
  if (configuration < 0) return false;
  if (const char* file = getConfigurationFileName(); file && *file) {
    // The name is copied because applying the settings writes into the implementation registry,
    // which may own the text.
    const std::string name = file;
    applyConfigurationFile(name.c_str(), build.context);
  }
  // This has to come before any object is parsed, since a "childNodes.userValue" or a field's
  // ".userValue" may ask for the child list by name.
  registerChildList(shader);
  // Read only now, after the settings: they write into this same section, so a value fetched
  // earlier would miss the implementation they picked.
  const char* implementationName = textOf(_implementation, configuration, "implementation");
  const int implementation = implementationName ? _implementation->getSectionHandle(implementationName, false) : -1;
  if (implementation < 0) return false;
  igSmartPointer<igStringRefList> passes = newNameList();
  if (!listOf(_implementation, implementation, "passes", passes.get())) return false;
  const int passCount = passes->getCount();

  if (const char* processorSection = textOf(_implementation, implementation, "processor")) {
    const std::string section = processorSection;
    // A section that cannot be built gives null and does not end the build; the default processor
    // further down takes its place. Only an object of an unsuitable class makes the build fail.
    build.processor.adopt(static_cast<igShaderProcessor*>(parseType(build, section.c_str(), true)));
    // A processor must be one, and the interpreted processor would
    // configure itself without end.
    if (build.processor && (!build.processor->isOfType(igShaderProcessor::getClassMeta()) ||
                            build.processor->isOfType(igInterpretedShaderProcessor::getClassMeta())))
      return false;
    const int handle = _implementation->getSectionHandle(section.c_str(), false);
    igSmartPointer<igStringRefList> fields = newNameList();
    if (handle >= 0 && listOf(_implementation, handle, "fields", fields.get())) {
      for (int i = 0; i < fields->getCount(); ++i) {
        const char* field = fields->get(i).getString();
        if (!field) continue;
        // Records which object name each processor field was given. With "fields = lights" and
        // "lights.value = mainLights" the pair is ("mainLights", "lights"); when a pass later
        // lists an element named mainLights, bindProcessorFields puts that very element into
        // `lights`. ".function" is looked at only when there is no ".value".
        const char* value = textOf(_implementation, handle, keyOf(field, ".value"));
        if (!value) value = textOf(_implementation, handle, keyOf(field, ".function"));
        if (value) build.processorValues.emplace_back(value, field);
      }
    }
  }
  if (!build.processor) build.processor.adopt(igShaderProcessor::instantiateFromPool(_mp));
  if (!build.processor) return false;

  bool flag = false;
  // The setter runs only when getBoolValue answers true, so a description without the key leaves
  // the shader's own setting alone. The same goes for "isTransparent".
  if (_implementation->getBoolValue(implementation, "useRenderPackage", flag, false, false))
    shader->setUseRenderPackage(flag);
  if (_implementation->getBoolValue(implementation, "isTransparent", flag, false, false))
    shader->setIsTransparent(flag);
  shader->setProcessor(build.processor.get());
  // The count is set before the loop, which stores the push, pop and child lists by pass index.
  _data->setPassCount(passCount);

  for (int pass = 0; pass < passCount; ++pass) {
    shader->setPassEnabled(pass, true);
    const char* passName = passes->get(pass).getString();
    const int section = passName ? _implementation->getSectionHandle(passName, false) : -1;
    if (section < 0) return false;
    igMetaObject* attrList = Attrs::igAttrList::getClassMeta();
    igSmartPointer<igStringRefList> names = newNameList();
    igSmartPointer<igObject> push;
    igSmartPointer<igObject> pop;
    // A pass gives either "pushAttrs" with "popAttrs", or a single "attrs" list that serves as
    // both. Once a push list has been made, a pop list is required; when none has been made,
    // "attrs" is required instead.
    push.adopt(resolveObjectKey(build, section, "pushAttrs", attrList, names.get()));
    if (push) {
      // The push list is bound before the pop list is resolved, because resolveObjectKey empties
      // `names` and refills it for the next key.
      bindProcessorFields(build, push.get(), names.get());
      pop.adopt(resolveObjectKey(build, section, "popAttrs", attrList, names.get()));
      if (!pop) return false;
    } else {
      pop.adopt(resolveObjectKey(build, section, "attrs", attrList, names.get()));
      if (!pop) return false;
      // Both pointers now share one list, so the one bindProcessorFields call below covers push
      // and pop.
      push = pop;
    }
    bindProcessorFields(build, pop.get(), names.get());
    igSmartPointer<igObject> children;
    children.adopt(resolveObjectKey(build, section, "childNodes", igNodeList::getClassMeta(), names.get()));
    // Child nodes are optional: a null list does not fail the pass and is stored as it is.
    if (children) bindProcessorFields(build, children.get(), names.get());
    auto asAttrList = [attrList](igObject* list) {
      return list && list->isOfType(attrList) ? static_cast<Attrs::igAttrList*>(list) : nullptr;
    };
    _data->setPushList(pass, asAttrList(push.get()));
    _data->setPopList(pass, asAttrList(pop.get()));
    _data->setChildList(pass, static_cast<igNodeList*>(children.get()));
  }
  return true;
}

// --- Objects ----------------------------------------------------------------------------

igObject* igIniShaderFactory::parseType(Build& build, const char* sectionName, bool isProcessor) {
  // Builds the object of one section, or takes it from the object cache, and returns it with one
  // reference for the caller, who adopts it. Null stands for every failure: no such section, an
  // unusable type, a section that leads back to itself, or a field that could not be set.
  const int section = sectionName ? _implementation->getSectionHandle(sectionName, false) : -1;
  if (section < 0) return nullptr;
  const char* typeName = textOf(_implementation, section, "type");
  igMetaObject* type = typeName ? igMetaObject::findMetaObject(typeName) : nullptr;
  // Class descriptions are the program's own, never made by a description.
  if (!type || type->isOfType(igMetaObject::getClassMeta()) || type->isOfType(igMetaField::getClassMeta()) ||
      type->isOfType(igMetaEnum::getClassMeta()))
    return nullptr;
  // A section named again while it is built refers to itself.
  for (const std::string& open : build.building)
    if (strcasecmp(open.c_str(), sectionName) == 0) return nullptr;
  // Objects are shared by default and processors are not, since a processor's fields are bound to
  // the objects of one particular shader. An explicit "const" key overrides either default.
  bool isConst = !isProcessor;
  _implementation->getBoolValue(section, "const", isConst, isConst, false);
  igObjectStringMap* cache = nullptr;
  if (isConst) {
    const char* scope = textOf(_implementation, section, "scope");
    cache = getObjectCache(scope ? scope : _implementationName.getString());
    igObject* cached = cache ? cache->find(sectionName) : nullptr;
    // The class is compared as well as the name, so an entry is reused only if it is of exactly
    // the type the section names now. The added reference is the caller's; the cache keeps its
    // own.
    if (cached && cached->getMeta() == type) {
      cached->addRef();
      return cached;
    }
  }
  igSmartPointer<igObject> made;
  made.adopt(igMetaObject::createInstance(type, _mp));
  if (!made) return nullptr;
  // Open sections form a stack. If A has a field made from B, and B one made from A, the stack is
  // [A, B] when A is asked for again: that request gives null, so B is incomplete, and then A is
  // too.
  build.building.emplace_back(sectionName);
  bool complete = true;
  igSmartPointer<igStringRefList> fields = newNameList();
  if (listOf(_implementation, section, "fields", fields.get())) {
    for (int i = 0; complete && i < fields->getCount(); ++i) {
      const char* name = fields->get(i).getString();
      igMetaField* field = name ? type->getMetaFieldByName(name) : nullptr;
      // A listed name that the class has no field for counts as a failure, just like a value that
      // cannot be set. The loop ends through `complete` instead of returning, so the section is
      // still popped from `building` afterwards.
      complete = field && setFieldFromSection(build, section, name, made.get(), field);
    }
  }
  build.building.pop_back();
  if (!complete) return nullptr;
  // Only complete objects are cached, so a later request for the section can never pick up a
  // half-filled one.
  if (cache) cache->add(sectionName, made.get());
  // `made` gives up its own reference on return; this extra one is what the caller adopts.
  made->addRef();
  return made.get();
}

igObjectStringMap* igIniShaderFactory::getObjectCache(const char* scope) {
  const char* own = _implementationName.getString();
  // A scope that names another file leads to the cache of the factory implementing it, so that
  // factories can share objects. When no such factory is found, the object goes into this
  // factory's cache.
  if (scope && (!own || std::strcmp(scope, own) != 0))
    if (igIniShaderFactory* other = findImplementing(scope)) return other->_cachedObjects;
  return _cachedObjects;
}

// --- Fields -----------------------------------------------------------------------------

bool igIniShaderFactory::setFieldFromSection(Build& build, int section, const char* fieldName, igObject* object,
                                             igMetaField* field) {
  const char* userValue = textOf(_implementation, section, keyOf(fieldName, ".userValue"));
  const char* value = textOf(_implementation, section, keyOf(fieldName, ".value"));
  const char* file = textOf(_implementation, section, keyOf(fieldName, ".file"));
  const char* function = textOf(_implementation, section, keyOf(fieldName, ".function"));
  // Each test counts as 0 or 1. A field listed with both ".value" and ".file" gives 2, and one
  // listed without any of the four keys gives 0; both are refused.
  if ((userValue != nullptr) + (value != nullptr) + (file != nullptr) + (function != nullptr) != 1) return false;
  // Copies: building objects may reach the registry again.
  const std::string text = userValue ? userValue : value ? value : file ? file : function;
  bool done = false;
  if (userValue) {
    igObjectStringMap* users = _data ? _data->_objectMappings : nullptr;
    igObject* found = users ? users->find(text.c_str()) : nullptr;
    if (!found) return false;
    // For a user value "tint" this looks up "tint_dataPump". The pump is optional: when it is
    // absent or of another class, the value is bound once with no pump.
    igObject* pump = users->find(keyOf(text.c_str(), kPumpSuffix).c_str());
    auto* pumpInterface = pump && pump->isOfType(Utils::igDataPumpInterface::getClassMeta())
                              ? static_cast<Utils::igDataPumpInterface*>(pump)
                              : nullptr;
    done = bindValueToField(object, field, found, pumpInterface);
  } else if (value) {
    if (field->isOfType(igStringMetaField::getClassMeta())) {
      static_cast<igStringRef*>(field->getFieldAddress(object))->adopt(igInternShared(text.c_str()));
      done = true;
    } else if (field->isOfType(igObjectRefMetaField::getClassMeta())) {
      igMetaObject* fieldClass = static_cast<igObjectRefMetaField*>(field)->_metaObject;
      if (!fieldClass) return false;
      // An object field's text is the name of one section, while a list field's text is a
      // comma-separated list that is read again as items.
      if (!isListClass(fieldClass)) {
        igSmartPointer<igObject> made;
        made.adopt(parseType(build, text.c_str(), false));
        if (!made || !made->isOfType(fieldClass)) return false;
        igObject* stored = made.get();
        field->setValue(object, &stored);
        done = true;
      } else {
        igSmartPointer<igStringRefList> items = newNameList();
        if (!listOf(_implementation, section, keyOf(fieldName, ".value"), items.get())) return false;
        auto** slot = static_cast<igObject**>(field->getFieldAddress(object));
        // A list the object already holds is refilled in place; a new one is made and stored in
        // the field only when the slot is null.
        igSmartPointer<igObject> list(*slot);
        if (!list) {
          list.adopt(igMetaObject::createInstance(fieldClass, _mp));
          if (!list) return false;
          igObject* stored = list.get();
          field->setValue(object, &stored);
        }
        if (!list->isOfType(fieldClass)) return false;
        const int count = items->getCount();
        if (list->isOfType(igObjectList::getClassMeta())) {
          auto* objects = static_cast<igObjectList*>(list.get());
          // The list's own growth: a list already held keeps its block.
          objects->setCount(count);
          if (objects->getCount() != count) return false;
          for (int i = 0; i < count; ++i) {
            igSmartPointer<igObject> element;
            element.adopt(parseType(build, items->get(i).getString(), false));
            // One unusable element fails the whole field here, whereas resolveObjectKey leaves
            // such elements out of a pass's list.
            if (!element || !element->isOfType(objects->getElementMeta())) return false;
            objects->set(i, element.get());
          }
          done = true;
        } else {
          auto* data = static_cast<igDataList*>(list.get());
          igMemoryRefMetaField* elements = elementFieldOf(list->getMeta());
          igMetaField* type = elements ? elements->_memType : nullptr;
          const int size = data->getElementSize();
          // Elements are parsed straight into the list's memory, which only works for plain types
          // of known size. setCount answers 0 when the room was made.
          if (!type || size <= 0 || !isPlainField(type) || data->setCount(count, size) != 0) return false;
          done = true;
          for (int i = 0; done && i < count; ++i) {
            const char* item = items->get(i).getString();
            // Elements lie side by side: with a size of 4, item 2 is written at byte 8. The first
            // item that does not parse ends the loop and fails the field.
            done = item && parsePlain(type, static_cast<char*>(data->getData()) + i * size, item);
          }
        }
      }
    } else if (isPlainField(field)) {
      done = parsePlain(field, field->getFieldAddress(object), text.c_str());
    }
  } else if (file) {
    // Only string fields can take the text of a file; the content is interned, so the loaded
    // string object can be let go at the end of the block.
    if (!field->isOfType(igStringMetaField::getClassMeta())) return false;
    igSmartPointer<igStringObj> content;
    content.adopt(loadTextFile(text.c_str()));
    if (!content) return false;
    static_cast<igStringRef*>(field->getFieldAddress(object))->adopt(igInternShared(content->getText()));
    done = true;
  } else {
    igSmartPointer<igObject> made;
    made.adopt(parseType(build, text.c_str(), false));
    if (!made || !made->isOfType(igShaderFunction::getClassMeta())) return false;
    igObject* produced = static_cast<igShaderFunction*>(made.get())->evaluate();
    // A function that produces nothing is no failure: the field keeps the value it had. `made` is
    // held until the product has been bound.
    done = !produced || bindValueToField(object, field, produced, nullptr);
  }
  // Called after the new value is in place, and skipped when the field could not be set.
  if (done) field->callInvarianceFunction(object);
  return done;
}

bool igIniShaderFactory::bindValueToField(igObject* object, igMetaField* field, igObject* value,
                                          Utils::igDataPumpInterface* pump) {
  // Object fields take the object itself and accept null. Plain fields take a copy of the value
  // object's `_value`, so a null value or a class without that field is refused.
  if (field->isOfType(igObjectRefMetaField::getClassMeta())) {
    igMetaObject* fieldClass = static_cast<igObjectRefMetaField*>(field)->_metaObject;
    if (value && (!fieldClass || !value->isOfType(fieldClass))) return false;
    field->setValue(object, &value);
  } else if (isPlainField(field)) {
    igMetaField* source = value ? value->getMeta()->getMetaFieldByName("_value") : nullptr;
    if (!source) return false;
    void* from = source->getFieldAddress(value);
    void* to = field->getFieldAddress(object);
    if (source->getMeta() == field->getMeta()) {
      field->copyValueFrom(object, source, value);
    } else if (source->isOfType(igIntMetaField::getClassMeta()) &&
               (field->isOfType(igEnumMetaField::getClassMeta()) ||
                field->isOfType(igUnsignedIntMetaField::getClassMeta()))) {
      // An int may fill an enum or unsigned field bit for bit, so -1 becomes 4294967295 in an
      // unsigned one. Other mixed pairs, such as a float for an int field, are refused and not
      // converted.
      std::memcpy(to, from, sizeof(int));
    } else {
      return false;
    }
  } else {
    return false;
  }
  if (!pump) return true;
  igMetaField* output = pump->getOutputField();
  // The pump's output must be of the destination field's kind. By now the first value has been
  // written, but a false answer makes parseType give up the whole object.
  if (!output || !output->isOfType(field->getMeta())) return false;
  igSmartPointer<Utils::igDataPump> driver;
  driver.adopt(Utils::igDataPump::instantiateFromPool(getMemoryPool()));
  if (!driver || !driver->setDestination(object, field->getFieldName())) return false;
  driver->setInterface(pump);
  // The pump list is made when the first pump is bound, so a shader without driven fields gets
  // none from here.
  if (!_data->_dataPumps) _data->_dataPumps = Utils::igDataPumpInfo::instantiateFromPool(getMemoryPool());
  if (!_data->_dataPumps) return false;
  _data->_dataPumps->addDataPump(driver.get());
  return true;
}

igObject* igIniShaderFactory::resolveObjectKey(Build& build, int section, const char* key, igMetaObject* expected,
                                               igStringRefList* names) {
  // Emptied on entry because the pass loop hands in the same list for each key. Afterwards
  // names[i] is the name of element i, which is what bindProcessorFields relies on.
  if (names) names->setCount(0);
  igSmartPointer<igObject> result;
  if (const char* user = textOf(_implementation, section, keyOf(key, ".userValue"))) {
    igObject* found = _data && _data->_objectMappings ? _data->_objectMappings->find(user) : nullptr;
    if (!found || !found->isOfType(expected)) return nullptr;
    // The user's object belongs to the mappings, so `assign` takes a further reference; `adopt` is
    // for references that are already ours, as with parseType.
    result.assign(found);
    appendName(names, user);
  }
  std::string valueKey = key;
  // The plain key, such as "pushAttrs", is preferred; "pushAttrs.value" is read only when the
  // plain one is absent.
  if (!hasKey(_implementation, section, valueKey)) valueKey = keyOf(key, ".value");
  if (const char* value = textOf(_implementation, section, valueKey)) {
    // A second source for the same key is refused, so ".userValue" together with a value gives
    // null; the ".function" branch makes the same check.
    if (result) return nullptr;
    if (!isListClass(expected)) {
      const std::string name = value;
      result.adopt(parseType(build, name.c_str(), false));
      if (!result || !result->isOfType(expected)) return nullptr;
      appendName(names, name.c_str());
    } else {
      igSmartPointer<igStringRefList> items = newNameList();
      if (!listOf(_implementation, section, valueKey, items.get())) return nullptr;
      result.adopt(igMetaObject::createInstance(expected, _mp));
      if (!result) return nullptr;
      if (result->isOfType(igObjectList::getClassMeta())) {
        auto* objects = static_cast<igObjectList*>(result.get());
        for (int i = 0; i < items->getCount(); ++i) {
          igSmartPointer<igObject> element;
          element.adopt(parseType(build, items->get(i).getString(), false));
          // Items that make nothing ("type" null) are left out; their names
          // too, so that names and elements stay paired.
          if (!element || !element->isOfType(objects->getElementMeta())) continue;
          objects->append(element.get());
          appendName(names, items->get(i).getString());
        }
      } else {
        auto* data = static_cast<igDataList*>(result.get());
        igMemoryRefMetaField* elements = elementFieldOf(expected);
        igMetaField* type = elements ? elements->_memType : nullptr;
        const int size = data->getElementSize();
        const int count = items->getCount();
        if (!type || size <= 0 || !isPlainField(type) || data->setCount(count, size) != 0) return nullptr;
        for (int i = 0; i < count; ++i) {
          const char* item = items->get(i).getString();
          if (!item || !parsePlain(type, static_cast<char*>(data->getData()) + i * size, item)) return nullptr;
          appendName(names, item);
        }
      }
    }
  }
  // A pass key stands for an object or a list, never for text, so a ".file" key makes the result
  // null even if another source has already given one.
  if (hasKey(_implementation, section, keyOf(key, ".file"))) return nullptr;
  if (const char* function = textOf(_implementation, section, keyOf(key, ".function"))) {
    if (result) return nullptr;
    const std::string name = function;
    igSmartPointer<igObject> made;
    made.adopt(parseType(build, name.c_str(), false));
    if (!made || !made->isOfType(igShaderFunction::getClassMeta())) return nullptr;
    igObject* produced = static_cast<igShaderFunction*>(made.get())->evaluate();
    if (produced && !produced->isOfType(expected)) return nullptr;
    result.assign(produced);
    appendName(names, name.c_str());
  }
  // Keeps the object alive past the smart pointer's release and hands one reference to the caller.
  // The result may be null, both for an absent key and for a function that produced nothing.
  igObject::addRefIfSet(result.get());
  return result.get();
}

void igIniShaderFactory::bindProcessorFields(Build& build, igObject* list, igStringRefList* names) {
  if (!build.processor || !list || !names || !list->isOfType(igObjectList::getClassMeta())) return;
  auto* elements = static_cast<igObjectList*>(list);
  // The shorter of the two ends the loop: a list that came whole from a user value or a function
  // has a single name, so only its first element is considered.
  for (int i = 0; i < elements->getCount() && i < names->getCount(); ++i) {
    igObject* element = elements->get(i);
    const char* name = names->get(i).getString();
    if (!element || !name) continue;
    // All pairs are tried, since several processor fields may name the same object. A field of
    // another kind or class is passed over without failing the build.
    for (const auto& [value, fieldName] : build.processorValues) {
      if (value != name) continue;
      igMetaField* field = build.processor->getMeta()->getMetaFieldByName(fieldName.c_str());
      if (!field || !field->isOfType(igObjectRefMetaField::getClassMeta())) continue;
      igMetaObject* fieldClass = static_cast<igObjectRefMetaField*>(field)->_metaObject;
      if (fieldClass && element->isOfType(fieldClass)) field->setValue(build.processor.get(), &element);
    }
  }
}

// --- Configuration and user values ------------------------------------------------------

void igIniShaderFactory::applyConfigurationFile(const char* name, Gfx::igCapabilityManager* context) {
  igSmartPointer<igDriverDatabase> settings;
  settings.adopt(loadSettingsFile(name));
  // Unreadable settings do not fail the build; the "configuration" section is then used as the
  // file gives it.
  if (!settings) return;
  if (context) context->fillDriverProperties(settings.get());
  // Driver properties and user values must both be in the database before the first token is
  // evaluated, because the settings choose by them.
  addUserSettings(settings.get());
  const int configuration = _implementation->getSectionHandle(kConfigurationSection, true);
  igSmartPointer<TokenList> tokens;
  tokens.adopt(settings->tokenize(settings->_rawDatabase ? settings->_rawDatabase->getText() : ""));
  // Evaluation writes the chosen values into the "configuration" section, where buildShader then
  // reads "implementation". Without tokens the section stays as it was.
  for (int i = 0; tokens && i < tokens->getCount(); ++i)
    settings->evaluate(tokens->getToken(i), _implementation, configuration);
}

// Makes the shader's int, float and bool user values available to the settings as text: 3 becomes
// "3", 0.5 becomes "0.500000" and a bool "true" or "false". Objects of other classes are passed
// over.
void igIniShaderFactory::addUserSettings(igDriverDatabase* database) {
  igObjectStringMap* users = _data ? _data->_objectMappings : nullptr;
  for (int i = 0; users && i < users->getCount(); ++i) {
    igObject* value = users->getObjectAt(i);
    const char* name = users->getNameAt(i);
    if (!value || !name) continue;
    // Large enough for any float under "%f": a sign, 39 digits, the point and 6 decimals make 47
    // characters, plus the terminator.
    char text[64];
    if (value->isOfType(Utils::igIntObject::getClassMeta())) {
      std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<Utils::igIntObject*>(value)->_value));
      database->setSubProperty(igDriverDatabase::USER_INT, name, text);
    } else if (value->isOfType(Utils::igFloatObject::getClassMeta())) {
      std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<Utils::igFloatObject*>(value)->_value));
      database->setSubProperty(igDriverDatabase::USER_FLOAT, name, text);
    } else if (value->isOfType(Utils::igBoolObject::getClassMeta())) {
      database->setSubProperty(igDriverDatabase::USER_BOOL, name,
                               static_cast<Utils::igBoolObject*>(value)->_value ? "true" : "false");
    }
  }
}

void igIniShaderFactory::registerChildList(igSimpleShader* shader) {
  igObjectStringMap* users = _data ? _data->_objectMappings : nullptr;
  if (!users) return;
  // Any entry already under this name is removed first, so that the name leads to the child list
  // of the shader being built now.
  users->remove(kChildListName);
  users->add(kChildListName, shader->_childList);
}

}  // namespace Gap::Sg
