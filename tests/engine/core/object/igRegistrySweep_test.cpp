// Checks over every registered engine class at once: its fields lie inside
// the object and on their alignment, do not overlap, and cover the object
// after the header (apart from alignment padding); field names are unique
// along the parent chain; reference targets are registered classes; enum
// fields have an enum and default to one of its values; a deep copy of a new
// object leaves the pools' heaps sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tools/fuzz/enginePools.h"

namespace Gap::Core::testing {

namespace {

// Classes with members that are deliberately not reflected, and why. The
// coverage check accepts unreflected bytes inside such a class's instances,
// also in its subclasses (not past the class's own size).
const struct {
  const char* name;
  const char* reason;
} kUnreflectedMembers[] = {
    {"igAsynchronousDeviceArchive", "_startMark: progress of the current work item, working state"},
    {"igDirectory", "_readEnd: where the bytes of the file being read end, working state"},
    {"igFloatHistogram", "_minValue, _maxValue, _binWidth: the run-time range; files carry it in the Igb twins"},
    {"igIGBFile", "the reader's and the writer's own bookkeeping"},
    {"igIndexArray", "_largestIndex: worked out from the indices whenever they change, so a draw checks one number"},
    {"igIntHashTable", "_reserved: only a reset touches it"},
    {"igIntHistogram", "_minValue, _maxValue, _binWidth: the run-time range; files carry it in the Igb twins"},
    {"igMemoryPoolContext", "_slots: the pools of the context's handles, kept by the context itself"},
    {"igPageMemoryPool", "_pageMaps: the pool's own page bookkeeping"},
};

// The end of the bytes that may hold unreflected members: the size of the
// nearest class up the chain that is allowed them; 0 when none is.
int unreflectedEnd(igMetaObject* meta) {
  for (igMetaObject* up = meta; up; up = up->_parent)
    for (const auto& allowed : kUnreflectedMembers)
      if (std::strcmp(allowed.name, up->getName()) == 0) return up->_sizeofSize;
  return 0;
}

int roundUp(int value, int alignment) {
  return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}

std::string where(igMetaObject* meta, igMetaField* field) {
  return std::string(meta->getName()) + "." + (field->getFieldName() ? field->getFieldName() : "?");
}

// The fields that lie in the object itself, after igObject's header fields
// (which share the header word), by offset.
std::vector<igMetaField*> placedFields(igMetaObject* meta) {
  std::vector<igMetaField*> fields;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
    if (!meta->getMetaField(i)->_isRunTime) fields.push_back(meta->getMetaField(i));
  std::stable_sort(fields.begin(), fields.end(),
                   [](igMetaField* a, igMetaField* b) { return a->_offset < b->_offset; });
  return fields;
}

std::string checkPlacement(igMetaObject* meta) {
  std::string findings;
  const int header = static_cast<int>(sizeof(igObject));
  const std::vector<igMetaField*> fields = placedFields(meta);
  const int allowedEnd = unreflectedEnd(meta);
  int end = header;  // where the previous field ends
  int largestAlignment = 4;
  igMetaField* previous = nullptr;
  for (igMetaField* field : fields) {
    const int alignment = field->getAlignment();
    largestAlignment = std::max(largestAlignment, alignment);
    if (field->_offset < header || field->_offset + field->_size > meta->_sizeofSize)
      findings += where(meta, field) + ": bytes " + std::to_string(field->_offset) + ".." +
                  std::to_string(field->_offset + field->_size) + " lie outside the object's " +
                  std::to_string(header) + ".." + std::to_string(meta->_sizeofSize) + "\n";
    if (alignment > 1 && field->_offset % alignment != 0)
      findings += where(meta, field) + ": at " + std::to_string(field->_offset) + ", not on its alignment " +
                  std::to_string(alignment) + "\n";
    if (field->_offset < end && previous)
      findings += where(meta, field) + ": at " + std::to_string(field->_offset) + ", overlaps " +
                  where(meta, previous) + " (ends at " + std::to_string(end) + ")\n";
    else if (field->_offset > roundUp(end, alignment) && field->_offset > allowedEnd)
      findings += std::string(meta->getName()) + ": bytes " + std::to_string(end) + ".." +
                  std::to_string(field->_offset) + " are not reflected\n";
    if (field->_offset + field->_size > end) {
      end = field->_offset + field->_size;
      previous = field;
    }
  }
  if (meta->_sizeofSize > roundUp(end, largestAlignment) && meta->_sizeofSize > allowedEnd)
    findings += std::string(meta->getName()) + ": bytes " + std::to_string(end) + ".." +
                std::to_string(meta->_sizeofSize) + " are not reflected\n";
  return findings;
}

// Fields that repeat a name of the parent chain, and why.
const struct {
  const char* className;
  const char* fieldName;
  const char* reason;
} kRepeatedNames[] = {
    {"igRuntimeProfiler", "_capacity",
     "its count of profile entries, beside the tracker's count of events; not stored"},
};

// Whether the class that declares the field may repeat its name.
bool mayRepeat(igMetaObject* declaring, const char* name) {
  for (const auto& allowed : kRepeatedNames)
    if (declaring && std::strcmp(allowed.className, declaring->getName()) == 0 &&
        std::strcmp(allowed.fieldName, name) == 0)
      return true;
  return false;
}

std::string checkNames(igMetaObject* meta) {
  std::string findings;
  std::set<std::string> names;
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    const char* name = field->getFieldName();
    if (!name || !*name)
      findings += std::string(meta->getName()) + ": field " + std::to_string(i) + " has no name\n";
    else if (!names.insert(name).second && !mayRepeat(field->_parentMetaObject, name))
      findings += where(meta, field) + ": the name is taken along the parent chain\n";
  }
  return findings;
}

std::string checkTargets(igMetaObject* meta, const std::set<igMetaObject*>& registered) {
  std::string findings;
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!field->isOfType(igObjectRefMetaField::getClassMeta())) continue;
    igMetaObject* target = static_cast<igObjectRefMetaField*>(field)->_metaObject;
    if (target && (!registered.count(target) || !target->isComplete()))
      findings += where(meta, field) + ": refers to " + target->getName() + ", which is not registered\n";
  }
  return findings;
}

// Enum fields whose default is no value of their enum, and why.
const struct {
  const char* className;
  const char* fieldName;
  const char* reason;
} kDefaultsOutsideTheirEnum[] = {
    {"igClut", "_fmt", "a texture-format value held under the enumeration without enumerators; -1: no format yet"},
    {"igBlendEquationExt", "_equation", "a blending-equation value held under the enumeration without enumerators"},
    {"igColorScalerStateAttr", "_state", "a switch held under the enumeration without enumerators; 1: on"},
    {"igBlendFunctionAttr", "_eq", "a blend equation held under the enumeration without enumerators"},
    {"igShader", "_childMode",
     "the passes' child choice held under the enumeration without enumerators; 0: child per pass"},
    {"igTransformSequence", "_playMode", "a play mode held under the enumeration without enumerators"},
    {"igCompressedAnimationSequenceQS", "_playMode", "a play mode held under the enumeration without enumerators"},
};

bool mayDefaultOutside(igMetaObject* declaring, const char* name) {
  for (const auto& allowed : kDefaultsOutsideTheirEnum)
    if (declaring && name && std::strcmp(allowed.className, declaring->getName()) == 0 &&
        std::strcmp(allowed.fieldName, name) == 0)
      return true;
  return false;
}

std::string checkEnums(igMetaObject* meta) {
  std::string findings;
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!field->isOfType(igEnumMetaField::getClassMeta())) continue;
    if (mayDefaultOutside(field->_parentMetaObject, field->getFieldName())) continue;
    igMetaEnum* metaEnum = static_cast<igEnumMetaField*>(field)->getMetaEnum();
    if (!metaEnum) {
      findings += where(meta, field) + ": an enum field without an enum\n";
      continue;
    }
    int value = 0;
    if (field->_default) std::memcpy(&value, field->_default, sizeof value);
    if (metaEnum->indexOfValue(value) < 0)
      findings += where(meta, field) + ": default " + std::to_string(value) + " is not a value of " +
                  metaEnum->_name.getString() + "\n";
  }
  return findings;
}

TEST(RegistrySweep, EveryClassIsLaidOutAndNamedConsistently) {
  igRunWithEveryClass([] {
    const std::vector<igMetaObject*> classes = igRegisteredClasses();
    const std::set<igMetaObject*> registered(classes.begin(), classes.end());
    std::string findings;
    for (igMetaObject* meta : classes) {
      if (meta == igObject::getClassMeta()) continue;  // the header: two fields over one word
      findings += checkPlacement(meta) + checkNames(meta) + checkTargets(meta, registered) + checkEnums(meta);
    }
    return findings;
  });
}

// A new object of every class that can be created is deep-copied, and both
// are released: the pools' heaps must stay sound (a copy that shares a block
// with its source frees it twice; a copy that walks into the class
// descriptions recurses without end).
TEST(RegistrySweep, ADeepCopyOfANewObjectOfEveryClassLeavesTheHeapsSound) {
  igRunWithEveryClass([] {
    std::string findings;
    for (igMetaObject* meta : igRegisteredClasses()) {
      igObject* object = igMetaObject::createInstance(meta);
      if (!object) continue;
      igObject::releaseIfSet(object->createCopy(1));
      object->release();
      for (igMemoryPool* pool : fuzzpools::pools())
        if (pool->checkHeap())
          findings += std::string(meta->getName()) + ": the heap of pool " + pool->getName() + " is damaged\n";
      // The first damage hides what later classes do.
      if (!findings.empty()) break;
    }
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
