// A pool context's definitions, in reading order: what the section
// "MEMORYPOOLS" (or the section a context is told to read) defines.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igMemoryPoolInfo;
class igMemoryPoolInfoList;
class igRegistry;

class igMemoryPoolContextInfo : public igInfo {
  IG_DECLARE_META(igMemoryPoolContextInfo)

 public:
  // --- Virtual operations after igInfo's ----------------------------------

  // Reads the entries of the named section (empty: "MEMORYPOOLS"); 1 when
  // there is no registry or no such section.
  virtual int readFromRegistry(igRegistry* registry, const char* sectionName);
  // Each entry names a definition (key) and the section of its keys
  // (value); an entry with an empty value is skipped. A definition of that
  // name already present is read afresh in place; another one is appended.
  virtual int readFromSection(igRegistry* registry, int section);
  virtual void print();

  int getCount() const;
  igMemoryPoolInfo* getInfo(int index) const;
  // The list retains the definition.
  void appendInfo(igMemoryPoolInfo* info);
  void removeInfo(igMemoryPoolInfo* info);
  void clear();
  // The first definition whose name equals the text (case-sensitive).
  igMemoryPoolInfo* findInfoByName(const char* name) const;
  // The first definition whose handle name equals the query, both taken
  // without a leading "kIGMemoryPool" and "Handle"; null for no query.
  igMemoryPoolInfo* findInfoByHandleName(const char* name) const;

  // Reflected field, after igInfo's: created with the record.
  igMemoryPoolInfoList* _memoryPoolInfos;
};

static_assert(sizeof(igMemoryPoolContextInfo) == 24, "igInfo and the list");

}  // namespace Gap::Core
