/*
 * Turns registered classes and their field descriptors into text by walking the reflection data.
 * An entry joins a class line with one line per own or replaced field, and each field line embeds
 * the field's shape. The shape treats the descriptor itself as an object: its settings are read
 * through the fields of its own class and compared with the kind's type instance. Parts appear in
 * a fixed order and ordinary values are left out, so texts can be compared line by line.
 */
#include "engine/core/object/igMetaCatalogue.h"

#include <cstdio>
#include <cstring>

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStructMetaField.h"

namespace Gap::Core {

namespace {

// A null text becomes the word null, because building a std::string from a null pointer is
// undefined; an empty text stays empty.
std::string textOf(const igStringRef& text) { return text.getString() ? text.getString() : "null"; }

bool allZero(const void* block, int size) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < size; ++i)
    if (bytes[i]) return false;
  return true;
}

// Bytes appear in memory order, two digits each, so an int of 1 in little-endian memory gives
// 0x01000000. Reading them as unsigned keeps a byte such as 0xff from being sign-extended to eight
// digits.
std::string hexBytes(const void* block, int size) {
  std::string text = "0x";
  const auto* bytes = static_cast<const unsigned char*>(block);
  char digits[4];
  for (int i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    text += digits;
  }
  return text;
}

bool isKind(igMetaField* field, igMetaObject* kind) { return field->isOfType(kind) != 0; }

// Descriptor settings the line shows otherwise (name, offset, default) or
// that only record where the registration put the descriptor.
bool isPlacement(const char* name) {
  // The names are compared with their underscore, so callers must test a name before shortening
  // it. The default is here because defaultText prints it.
  static const char* const kNames[] = {"_offset",        "_fieldName",        "_typeIndex",
                                       "_internalIndex", "_parentMetaObject", "_default"};
  for (const char* placement : kNames)
    if (std::strcmp(name, placement) == 0) return true;
  return false;
}

// A class by name; a descriptor by kind (and size when it is not the kind's
// shared instance); any other object by its class.
std::string objectName(igObject* object) {
  if (!object) return "null";
  // This test comes before the general one so that a class prints its own name instead of the name
  // of the class that describes it.
  if (object->isOfType(igMetaObject::getClassMeta())) return static_cast<igMetaObject*>(object)->getName();
  std::string name = object->getClassName();
  if (object->isOfType(igMetaField::getClassMeta())) {
    auto* field = static_cast<igMetaField*>(object);
    // The size tells apart descriptors of one kind: an 8-byte one that is not the shared instance
    // adds ":8" to the kind's name. A kind without a type instance also gets the size.
    if (field->getTypeInstance() != field) name += ":" + std::to_string(field->_size);
  }
  return name;
}

void* pointerAt(const void* address) {
  void* pointer;
  std::memcpy(&pointer, address, sizeof pointer);
  return pointer;
}

// The value of one of the descriptor's own reflected settings.
std::string settingText(igMetaField* setting, igMetaField* field) {
  // The descriptor plays the part of the object here: the setting's offset is applied to the
  // descriptor's own address.
  void* address = setting->getFieldAddress(field);
  if (isKind(setting, igObjectRefMetaField::getClassMeta()))
    return objectName(static_cast<igObject*>(pointerAt(address)));
  if (isKind(setting, igStringMetaField::getClassMeta())) return textOf(setting->toString(address, nullptr));
  // What gets this far is only reported as set or null, since a printed address would change from
  // run to run.
  if (isKind(setting, igRefMetaField::getClassMeta())) return pointerAt(address) ? "set" : "null";
  return textOf(setting->toString(address, nullptr));
}

bool settingDiffers(igMetaField* setting, igMetaField* field, igMetaField* typeInstance) {
  void* address = setting->getFieldAddress(field);
  // With no type instance to compare with, zero is the yardstick, so a setting that is normally
  // nonzero, such as _persistent, is printed as well.
  if (!typeInstance) return !allZero(address, setting->_size);
  // Strings are compared by their text, because equal texts need not be held as equal bytes in the
  // two descriptors.
  if (isKind(setting, igStringMetaField::getClassMeta()))
    return settingText(setting, field) != settingText(setting, typeInstance);
  // Pointers are compared by identity here: two blocks with the same contents at different
  // addresses count as different.
  return std::memcmp(address, setting->getFieldAddress(typeInstance), setting->_size) != 0;
}

std::string defaultText(igMetaField* field) {
  // The empty result tells the caller to leave the default out altogether.
  if (!field->_default || allZero(field->_default, field->_size)) return "";
  if (isKind(field, igStringMetaField::getClassMeta())) return textOf(field->toString(field->_default, nullptr));
  if (isKind(field, igObjectRefMetaField::getClassMeta()))
    return objectName(static_cast<igObject*>(pointerAt(field->_default)));
  if (isKind(field, igRefMetaField::getClassMeta())) return "set";
  igMetaField* typeInstance = field->getTypeInstance();
  // toString reads a single value, so it is used only when the field is as large as its kind's
  // instance. With a 4-byte kind, a 4-byte default prints as a value, while a 12-byte one falls
  // through to 24 hex digits.
  const bool oneValue = typeInstance && typeInstance->_size == field->_size;
  if (oneValue && !isKind(field, igCompoundMetaField::getClassMeta()) &&
      !isKind(field, igStructMetaField::getClassMeta()))
    return textOf(field->toString(field->_default, nullptr));
  return hexBytes(field->_default, field->_size);
}

std::string proxyName(igMetaObject* proxy) { return proxy ? proxy->getName() : "null"; }

}  // namespace

std::string igMetaCatalogueFieldShape(igMetaField* field) {
  std::string shape = field->getMeta()->getName();
  const std::string value = defaultText(field);
  if (!value.empty()) shape += " default=" + value;
  if (isKind(field, igEnumMetaField::getClassMeta())) {
    igMetaEnum* metaEnum = static_cast<igEnumMetaField*>(field)->getMetaEnum();
    shape += " enum=" + (metaEnum ? textOf(metaEnum->_name) : std::string("null"));
  }
  igMetaObject* kind = field->getMeta();
  igMetaField* typeInstance = field->getTypeInstance();
  for (int i = igMetaObject::getObjectFieldCount(); i < kind->getMetaFieldCount(); ++i) {
    igMetaField* setting = kind->getMetaField(i);
    const char* name = setting->getFieldName();
    // The null test must come first, as isPlacement hands the name to strcmp.
    if (!name || isPlacement(name) || !settingDiffers(setting, field, typeInstance)) continue;
    shape += std::string(" ") + (name[0] == '_' ? name + 1 : name) + "=" + settingText(setting, field);
  }
  return shape;
}

std::string igMetaCatalogueClassLine(igMetaObject* meta, const char* library) {
  std::string line = std::string("class ") + meta->getName();
  // A root class has no parent to name and prints a dash.
  line += std::string(" parent=") + (meta->_parent ? meta->_parent->getName() : "-");
  line += " size=" + std::to_string(meta->_sizeofSize) + " align=" + std::to_string(meta->_requiredAlignment);
  if (meta->_runTimeSize) line += " runTimeSize=" + std::to_string(meta->_runTimeSize);
  if (meta->_abstractState) line += " abstract";
  // Where the mark is set; the classes below the class inherit it.
  if (meta->_runTimeOnly) line += " runTimeOnly";
  if (!meta->_persistent) line += " persistent=false";
  if (meta->_volatile) line += " volatile";
  // Version 1.0 is the silent case; 1.1 and 2.0 are both printed.
  if (meta->_majorVersion != 1 || meta->_minorVersion != 0)
    line += " version=" + std::to_string(meta->_majorVersion) + "." + std::to_string(meta->_minorVersion);
  if (meta->getPoolName()) line += std::string(" pool=") + meta->getPoolName();
  if (meta->_abstractProxy) line += " abstractProxy=" + proxyName(meta->_abstractProxy(meta, nullptr));
  if (meta->_writeProxy) line += " writeProxy=" + proxyName(meta->_writeProxy());
  if (library) line += std::string(" library=") + library;
  return line;
}

std::string igMetaCatalogueFieldLines(igMetaObject* meta) {
  std::string lines;
  igMetaObject* parent = meta->_parent;
  const int inherited = parent ? parent->getMetaFieldCount() : 0;
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    // Inherited fields keep their index in the parent. With 3 parent fields out of 5, indexes 0 to
    // 2 are printed only when the descriptor at that index is another object than the parent's,
    // while 3 and 4 are always printed.
    const bool replaced = i < inherited;
    if (replaced && parent->getMetaField(i) == field) continue;
    lines += "  field " + std::to_string(i) + " " + (field->getFieldName() ? field->getFieldName() : "null") + " @" +
             std::to_string(field->_offset) + " " + igMetaCatalogueFieldShape(field) +
             (replaced ? " replacesInherited" : "") + "\n";
  }
  return lines;
}

std::string igMetaCatalogueEntry(igMetaObject* meta, const char* library) {
  // Each field line ends with its own line break, so entries can be written one after another
  // without a separator.
  return igMetaCatalogueClassLine(meta, library) + "\n" + igMetaCatalogueFieldLines(meta);
}

}  // namespace Gap::Core
