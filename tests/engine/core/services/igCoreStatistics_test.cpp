// What the Core start-up wires up for others: the Core statistics group
// publishes the IGB reader's counters, and plain reference fields get the
// raw reference's type. The start-up runs once per process, so every case
// runs in a fresh process of its own and fails with its findings on the
// error output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core::testing {
namespace {

igStatisticData* coreRow(int number) {
  igStatisticContext* context = igCoreState::getInstance()->_statisticContext;
  if (!context || !context->_groupStatisticList) return nullptr;
  auto* rows = static_cast<igStatisticDataList*>(context->_groupStatisticList->get(IG_STATISTIC_GROUP_CORE));
  for (int i = 0; rows && i < rows->getCount(); ++i)
    if (rows->getElements()[i]._enum == number) return &rows->getElements()[i];
  return nullptr;
}

// Two blocks of the plain reference type (null references), under `typeName`.
igIGBBuilder referenceBlockFile(const char* typeName) {
  igIGBBuilder file;
  int type = file.typeIndexOf(typeName);
  if (type < 0) {
    file.typeNames.push_back(typeName);
    type = static_cast<int>(file.typeNames.size()) - 1;
  }
  file.addMemoryEntry(8, type);
  for (int i = 0; i < 2; ++i) file.memory += std::string(4, '\xFF');
  return file;
}

TEST(CoreStatisticsDeathTest, RowsSevenToTwentyOneReadTheReaderCounters) {
  igRunInFreshCore([] {
    std::string findings;
    for (int number = igIGBFile::kFirstReadStatistic; number <= 21; ++number) {
      igStatisticData* row = coreRow(number);
      if (!row) {
        findings += "no row " + std::to_string(number) + "\n";
        continue;
      }
      if (row->_value != &igIGBFile::readStatistic(number))
        findings += "row " + std::to_string(number) + " is not the reader's counter\n";
      if (row->_bPerFrame || row->_bMsecs != (number == 8) || row->_bAdditive)
        findings += "row " + std::to_string(number) + " has the wrong flags\n";
    }
    igStatisticData* reads = coreRow(7);
    igStatisticData* entries = coreRow(12);
    if (!reads || !entries) return findings;
    // A read through the published counters, with the Core timer running.
    CHECK_THAT(igGetCoreTimer() != nullptr);
    const int64_t readsBefore = *reads->_value;
    const int64_t entriesBefore = *entries->_value;
    const int64_t timeCallsBefore = igStatisticContext::_getTimeCount;
    int result = 0;
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igReadIGBBytes(referenceBlockFile("igRawRefMetaField").bytes(), &result));
    CHECK_THAT(result == 1);
    CHECK_THAT(*reads->_value == readsBefore + 1);
    CHECK_THAT(*entries->_value == entriesBefore + 1);
    // The read's start and end were taken with the statistics clock (the
    // object step may take its own).
    CHECK_THAT(igStatisticContext::_getTimeCount >= timeCallsBefore + 2);
    CHECK_THAT(*coreRow(8)->_value >= 0);
    return findings;
  });
}

TEST(CoreStatisticsDeathTest, PlainReferencesHaveTheRawReferenceType) {
  igRunInFreshCore([] {
    std::string findings;
    igRefMetaField* raw = igRawRefMetaField::getClassTypeInstance();
    CHECK_THAT(raw != nullptr);
    CHECK_THAT(igRefMetaField::getClassTypeInstance() == raw);
    // One instance, listed once, at its own place: no index moved.
    __internalObjectList* types = igMetaField::getTypeInstanceList();
    int listed = 0;
    for (int i = 0; types && i < types->getCount(); ++i) {
      auto* type = static_cast<igMetaField*>(types->get(i));
      if (type == raw) ++listed;
      if (type && type->_internalIndex != i) findings += "type " + std::to_string(i) + " is out of place\n";
      if (type && type->getMeta() == igRefMetaField::getClassMeta()) findings += "a plain reference instance\n";
    }
    CHECK_THAT(listed == 1);
    // A block of plain references reads with that type.
    int result = 0;
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igReadIGBBytes(referenceBlockFile("igRawRefMetaField").bytes(), &result));
    CHECK_THAT(result == 1);
    if (result == 1) {
      auto* entry = static_cast<igMemoryDirEntry*>(directory->getEntry(0));
      CHECK_THAT(entry->_memType == igRefMetaField::getClassTypeInstance());
      auto* block = static_cast<void**>(directory->getRef(0));
      CHECK_THAT(block && block[0] == nullptr && block[1] == nullptr);
    }
    // A file that also names the abstract class as a type, for nothing it
    // holds, reads as well.
    igIGBBuilder named = referenceBlockFile("igRawRefMetaField");
    named.typeNames.push_back("igRefMetaField");
    directory.adopt(igReadIGBBytes(named.bytes(), &result));
    CHECK_THAT(result == 1);
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
