// The Core library's registration: its guard registers the three classes
// every Core class may need first, its register-all registers the 224
// classes of the library's list, and the error handler lives from its
// class's registration until the Core's callbacks release it.
#include "engine/core/services/igCoreLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igErrorHandler.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core::testing {

namespace {

// The library's classes, in the order of its list.
const char* const kCoreClassNames[] = {
    "igSoftwareAlarm",
    "igStandardQueue",
    "igElfFile",
    "igProgramFile",
    "igBlockMemoryPool",
    "igMemoryDescriptorList",
    "igMemoryDescriptorMetaField",
    "igFixedSizeMemoryPool",
    "igFastStackMemoryPool",
    "igStackMemoryPool",
    "igPSPAsynchronousDeviceArchive",
    "igPSPFile",
    "igPSPFolder",
    "igPSPLongTimer",
    "igPSPModuleLoader",
    "igPSPPowerManager",
    "igPSPSemaphore",
    "igPSPSynchronousDeviceArchive",
    "igPSPThread",
    "igPSPThreadManager",
    "igAlarm",
    "igAsynchronousDeviceArchive",
    "igSynchronousDeviceArchive",
    "igDeviceArchive",
    "igArchive",
    "igAssetPool",
    "igAssetList",
    "igAsset",
    "igAssetLoaderList",
    "igAssetLoader",
    "igAssetManager",
    "igStringAssetHashTable",
    "igAssetPager",
    "igAssetPagerFifo",
    "igAssetRequestPool",
    "igAssetRequestList",
    "igAssetRequest",
    "igBitMaskList",
    "igBitMask",
    "igCallStackTable",
    "igCallStackTracer",
    "igCloneInfo",
    "igCloneMetaDataList",
    "igCloneMetaData",
    "igContextList",
    "igContext",
    "igContextExtList",
    "igContextExtInfoList",
    "igContextExtInfo",
    "igContextExt",
    "igStringRefListList",
    "igObjectListList",
    "igUnsignedIntListList",
    "igIntListList",
    "igMetaFieldList",
    "igMetaObjectListList",
    "igMetaObjectList",
    "igPointerListList",
    "igPointerList",
    "igDoubleList",
    "igFloatListList",
    "igFloatList",
    "igUnsignedCharListList",
    "igUnsignedCharList",
    "igShortListList",
    "igShortList",
    "igUnsignedShortListList",
    "igUnsignedShortList",
    "igUnsignedIntListNoClean",
    "igUnsignedIntList",
    "igLongList",
    "igUnsignedLongList",
    "igIntListNoClean",
    "igIntList",
    "igCharListNoClean",
    "igCharList",
    "igBoolListList",
    "igBoolList",
    "igDataList",
    "igDependencyOrderedList",
    "igDependencyList",
    "igDependencyMetaField",
    "igDirEntry",
    "igDirectoryList",
    "igDirectory",
    "igDriverDatabase",
    "igDriverVersion",
    "igErrorHandler",
    "igEventTracker",
    "igExternalDirEntry",
    "igExternalIndexedEntry",
    "igExternalInfoEntry",
    "igFile",
    "igFileContext",
    "igFileDescriptorList",
    "igFileDescriptor",
    "igFileScheduler",
    "igFolder",
    "igHandlePool",
    "igIGBFile",
    "igIGBMetaInfoList",
    "igIGBMetaInfoStructMetaField",
    "igInfoList",
    "igInfo",
    "igIntObjectHashTable",
    "igIntUnsignedIntHashTable",
    "igIntIntHashTable",
    "igIntHashTable",
    "igIntHashBucketList",
    "igIntHashBucket",
    "igLibraryList",
    "igLibrary",
    "igLibraryLoader",
    "igLocationTable",
    "igLongTimer",
    "igMediaList",
    "igMedia",
    "igMediaFile",
    "igMemoryDictionary",
    "igMemoryDirEntry",
    "igMemoryFile",
    "igMemoryFileEntryList",
    "igMemoryFileEntry",
    "igMemoryPoolContext",
    "igMemoryPoolContextInfo",
    "igMemoryPoolInfoList",
    "igMemoryPoolInfo",
    "igMemoryPoolStatisticsInfoList",
    "igMemoryPoolStatisticsInfo",
    "igMetaEnum",
    "igVirtualCFuncMetaField",
    "igUnsignedShortArrayMetaField",
    "igUnsignedLongArrayMetaField",
    "igUnsignedIntArrayMetaField",
    "igUnsignedCharMetaField",
    "igUnsignedCharArrayMetaField",
    "igStructMetaField",
    "igStringArrayMetaField",
    "igShortArrayMetaField",
    "igRawRefArrayMetaField",
    "igObjectRefArrayMetaField",
    "igMetaFieldInfo",
    "igMemoryRefArrayMetaField",
    "igLongMetaField",
    "igLongArrayMetaField",
    "igIntArrayMetaField",
    "igFloatMetaField",
    "igFloatArrayMetaField",
    "igEnumArrayMetaField",
    "igDoubleMetaField",
    "igDoubleArrayMetaField",
    "igCompoundMetaField",
    "igCharArrayMetaField",
    "igBoolArrayMetaField",
    "igNamedObjectList",
    "igNamedObject",
    "igNamedObjectInfo",
    "igNonRefCountedObjectList",
    "igObjectDirEntry",
    "igObjectList",
    "igObjectStringMap",
    "igObjectStringMapInfo",
    "igArchiveHeader",
    "igTableOfContentsEntry",
    "igPackedArchive",
    "igPluginHelper",
    "igPluginRepositoryList",
    "igPluginRepository",
    "igQueue",
    "igRegistry",
    "igRegistryValueList",
    "igRegistrySectionList",
    "igRegistrySection",
    "igRegistryValue",
    "igRegularExpression",
    "igResource",
    "igRuntimeProfiler",
    "igSemaphore",
    "igStackTrace",
    "igStatisticDataListList",
    "igStatisticDataList",
    "igStatisticDataMetaField",
    "igStatisticContext",
    "igStringObjList",
    "igStringObj",
    "igStringUnsignedIntListHashTable",
    "igStringIntListHashTable",
    "igStringObjectHashTable",
    "igStringPool",
    "igStringRefList",
    "igStringUnsignedIntHashTable",
    "igStringIntHashTable",
    "igStringHashTableList",
    "igStringHashTable",
    "igStringHashBucketList",
    "igStringHashBucket",
    "igStringTable",
    "igSymbolTable",
    "igObjectPool",
    "igNonRefCountedThreadList",
    "igThreadList",
    "igThread",
    "igThreadManager",
    "igTimer",
    "igTrackerScheduler",
    "igFileRequestEventList",
    "igFileRequestEvent",
    "igXml",
    "igXmlSequenceIterator",
    "igXmlInOrderNodeIterator",
    "igXmlNodeIterator",
    "igXmlNodeList",
    "igXmlNode",
    "igXmlAttributeSet",
    "igXmlAttribute",
    "igRefCountedFileHandle",
    "igWorkList",
    "igWorkItem",
    "PropertyToken",
    "SettingsToken",
    "TokenList",
    "AssignmentList",
    "Assignment",
    "Token",
};

// Returns one line of text for each listed class that is not ready, and an empty string when all
// are. `when` opens each line, so the output tells at which stage the class was absent.
std::string missingClasses(const char* when) {
  std::string findings;
  for (const char* name : kCoreClassNames) {
    // Being found is not enough: a meta object can be in the registry before it is complete. Both
    // cases give the same message.
    igMetaObject* meta = igMetaObject::findMetaObject(name);
    if (!meta || !meta->isComplete()) findings += std::string(when) + ": " + name + " is not registered\n";
  }
  return findings;
}

}  // namespace

// The size check alone would pass if one name were repeated in place of another. The set drops
// repeats, so with 224 entries and one name given twice it would hold 223 and the second check
// would fail. Only constants are read, so this test needs no started Core.
TEST(CoreLibraryTest, TheListNamesEachClassOnce) {
  EXPECT_EQ(std::size(kCoreClassNames), static_cast<std::size_t>(kCoreClassCount));
  std::set<std::string> names(std::begin(kCoreClassNames), std::end(kCoreClassNames));
  EXPECT_EQ(names.size(), std::size(kCoreClassNames));
}

// After start-up the guard's three classes are found; the register-all
// completes every class of the list, and a second run adds nothing.
TEST(CoreLibraryTest, RegisteringTheLibraryRegistersEveryCoreClass) {
  // The body runs in a Core of its own because registration changes state for the whole process,
  // and classes registered by another test would hide a missing one. It gathers its findings as
  // text and returns them, so one run can report several problems; an empty string means success.
  igRunInFreshCore([] {
    std::string findings;
    // This has to come before igRegisterCoreLibrary(). The three classes are also in the library's
    // list, so afterwards they would be found even if start-up had not registered them.
    for (const char* name : {"igContextExt", "igErrorHandler", "igNamedObjectInfo"})
      if (!igMetaObject::findMetaObject(name)) findings += std::string(name) + " is not found after start-up\n";
    igRegisterCoreLibrary();
    findings += missingClasses("after the library's registration");
    // The count is taken after the first full registration. The second run calls the class
    // registration directly, so a class appended to the list of meta objects again would raise the
    // count.
    const int count = igCoreState::getInstance()->_metaObjects->getCount();
    igRegisterCoreClasses();
    if (igCoreState::getInstance()->_metaObjects->getCount() != count) findings += "a second run registered more\n";
    return findings;
  });
}

// The instance is made when the class registers, is the same on every
// request, and is gone for good once the Core's callbacks release it.
TEST(CoreLibraryTest, TheErrorHandlerLivesUntilItIsReleased) {
  // The order matters: the checks on the living instance come first, because release() ends it for
  // the rest of this Core's life. The first pointer is kept to compare it with the one from the
  // second request.
  igRunInFreshCore([] {
    std::string findings;
    igErrorHandler* handler = igErrorHandler::getInstance();
    if (!handler) findings += "no instance after start-up\n";
    if (igErrorHandler::getInstance() != handler) findings += "a second instance\n";
    // A missing instance is already noted above; the null test lets the remaining checks run
    // instead of ending in a crash.
    if (handler && handler->getMeta() != igErrorHandler::getClassMeta()) findings += "the instance's class\n";
    // Counting through the meta object also catches a handler that was made but is not the one
    // getInstance() returns.
    if (igErrorHandler::getClassMeta()->getInstanceCount(false) != 1) findings += "not one live instance\n";
    igErrorHandler::release();
    // After release, getInstance() must return null and must not make a new handler on request.
    if (igErrorHandler::getInstance()) findings += "an instance after release\n";
    // A null from getInstance() shows only that the pointer was cleared. The instance count shows
    // that the object itself is gone and that no other reference kept it alive.
    if (igErrorHandler::getClassMeta()->getInstanceCount(false) != 0) findings += "the instance lives on\n";
    return findings;
  });
}

// Asks for the shared enumeration twice and compares the pointers, then checks that enum fields
// fall back on that same object instead of one of their own.
TEST(CoreLibraryTest, TheEmptyEnumerationIsMadeOnce) {
  igRunInFreshCore([] {
    std::string findings;
    igMetaEnum* empty = igGetEmptyMetaEnum();
    // Returns at once because the checks below use the pointer. The text is wrapped in std::string
    // since both returns of the lambda must have the same type for its result type to be deduced.
    if (!empty) return std::string("no enumeration\n");
    if (igGetEmptyMetaEnum() != empty) findings += "a second enumeration\n";
    if (empty->getCount() != 0) findings += "entries\n";
    // An enum field without an enumeration of its own answers it.
    if (igEnumMetaField::getClassTypeInstance()->getMetaEnum() != empty) findings += "not the fields' fallback\n";
    // The name must be an empty text, not a null one, so the pointer is tested before a string is
    // built from it; building one from null is undefined.
    if (!empty->_name.getString() || std::string(empty->_name.getString()) != "") findings += "a name\n";
    return findings;
  });
}

}  // namespace Gap::Core::testing
