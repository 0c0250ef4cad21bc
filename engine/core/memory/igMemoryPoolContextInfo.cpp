/*
 * Keeps an ordered list of pool definitions, fills it from a registry section, and looks
 * definitions up by name or handle name. A read goes from the section name to its index, then
 * entry by entry: each entry is matched against the list by its key, the matching or new record
 * reads its own section, and new records join the end. Each definition read with a handle name of
 * its own displaces the others holding the same one. Without a list the accessors act as if it
 * were empty, while reading fails with 1.
 */
#include "engine/core/memory/igMemoryPoolContextInfo.h"

#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igMemoryPoolInfoList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_FIELDS(igMemoryPoolContextInfo) = {
    IG_FIELD(igObjectRefMetaField, _memoryPoolInfos).constructed(),
};

IG_DEFINE_META(igMemoryPoolContextInfo, igInfo, .fields = &igMemoryPoolContextInfo::_fields,
               .libraryGuard = &igCoreLibraryGuard)

int igMemoryPoolContextInfo::getCount() const { return _memoryPoolInfos ? _memoryPoolInfos->getCount() : 0; }

igMemoryPoolInfo* igMemoryPoolContextInfo::getInfo(int index) const {
  // A missing list counts as zero entries, so this range test also guards the dereference below.
  if (index < 0 || index >= getCount()) return nullptr;
  return static_cast<igMemoryPoolInfo*>(_memoryPoolInfos->get(index));
}

void igMemoryPoolContextInfo::appendInfo(igMemoryPoolInfo* info) {
  if (_memoryPoolInfos) _memoryPoolInfos->append(info);
}

void igMemoryPoolContextInfo::removeInfo(igMemoryPoolInfo* info) {
  if (_memoryPoolInfos) _memoryPoolInfos->remove(info);
}

void igMemoryPoolContextInfo::clear() {
  if (_memoryPoolInfos) _memoryPoolInfos->clear();
}

igMemoryPoolInfo* igMemoryPoolContextInfo::findInfoByName(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < getCount(); ++i) {
    igMemoryPoolInfo* info = getInfo(i);
    if (info && std::strcmp(igTextOf(info->_name), name) == 0) return info;
  }
  return nullptr;
}

igMemoryPoolInfo* igMemoryPoolContextInfo::findInfoByHandleName(const char* name) const {
  if (igIsEmptyText(name)) return nullptr;
  const char* wanted = igMemoryPoolInfo::stripHandleName(name);
  for (int i = 0; i < getCount(); ++i) {
    igMemoryPoolInfo* info = getInfo(i);
    // Both sides are reduced first, so a query of "kIGMemoryPoolHandleFoo" finds a definition
    // whose handle name is plain "Foo", and the other way round.
    if (info && std::strcmp(igMemoryPoolInfo::stripHandleName(igTextOf(info->_handleName)), wanted) == 0) return info;
  }
  return nullptr;
}

int igMemoryPoolContextInfo::readFromRegistry(igRegistry* registry, const char* sectionName) {
  if (!registry) return 1;
  const int section = registry->getSectionHandle(igIsEmptyText(sectionName) ? "MEMORYPOOLS" : sectionName, false);
  return section < 0 ? 1 : readFromSection(registry, section);
}

int igMemoryPoolContextInfo::readFromSection(igRegistry* registry, int section) {
  if (!registry || section < 0 || !_memoryPoolInfos) return 1;
  const int count = static_cast<int>(registry->getValueCount(section));
  for (int n = 0; n < count; ++n) {
    igSmartPointer<igStringObj> keyObject;
    // A failed fetch ends the loop, but the call still returns 0 and keeps what was read so far.
    if (!registry->getValueByIndex(section, n, keyObject)) break;
    const char* key = keyObject->getText();
    igStringRef value;
    registry->getStringRefValue(section, key, value, "", false);
    if (igIsEmptyText(value.getString())) continue;

    igSmartPointer<igMemoryPoolInfo> info(findInfoByName(key));
    const bool isNew = !info;
    if (isNew) {
      // The new record comes with a reference that the smart pointer takes over, so it is freed on
      // leaving the iteration unless the list has retained it.
      info.adopt(igMemoryPoolInfo::instantiateFromPool(getMemoryPool()));
      if (!info) return 1;
    } else {
      // Reading leaves fields alone when their keys are absent, so old placement values must go
      // first or they would survive into the new definition.
      info->clearPlacement();
    }
    if (info->readFromRegistry(registry, value.getString()) == 0) {
      // A "Name" key in the definition's own section wins; the entry's key is only the fallback.
      if (igIsEmptyText(info->getName())) info->setName(key);
      const char* handleName = info->getHandleName();
      if (!igIsEmptyText(handleName)) {
        // A later definition of a slot replaces the earlier ones.
        for (int i = getCount() - 1; i >= 0; --i) {
          igMemoryPoolInfo* other = getInfo(i);
          // The walk runs from the end because a removal shifts the later entries down, and those
          // have been visited already. A record being read afresh is itself in the list, so the
          // identity test keeps it from removing itself.
          if (other != info.get() && std::strcmp(igMemoryPoolInfo::stripHandleName(igTextOf(other->_handleName)),
                                                 igMemoryPoolInfo::stripHandleName(handleName)) == 0)
            removeInfo(other);
        }
      } else if (igGetMemoryPoolHandleFromName(key) >= 0) {
        info->_handleName.adopt(igInternShared(key));
      }
    }
    // Appending comes last, so a new record takes its place behind the definitions that remain.
    if (isNew) appendInfo(info.get());
  }
  return 0;
}

void igMemoryPoolContextInfo::print() {
  igStdOutPrintf("igMemoryPoolContextInfo:  %s\n", igTextOf(_name));
  igStdOutFlush();
  for (int i = 0; i < getCount(); ++i) {
    igMemoryPoolInfo* info = getInfo(i);
    if (!info) continue;
    igStdOutPrintf("\n");
    igStdOutFlush();
    info->print();
  }
}

}  // namespace Gap::Core
