/*
 * Ties the class tables of the separate libraries together for tests that look at the whole
 * registry. igEveryLibrary joins the core table with those supplied by the other libraries, and
 * the search and the fresh-Core run both walk that joined list. Both work by calling the getters,
 * one to compare the result and the other to bring the classes into a new Core. The live registry
 * is read separately, from the current Core's list, so a test can set what is registered against
 * what the tables name. Tests that need the full set do their checks inside the body given to
 * igRunWithEveryClass.
 */
#include "tests/engine/core/object/igEveryClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igAssetLoaderList.h"
#include "engine/core/io/igAssetManager.h"
#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetPagerFifo.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igController.h"
#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igControllerManager.h"
#include "engine/core/io/igDefaultInterfaceManager.h"
#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igElfFile.h"
#include "engine/core/io/igEventProducer.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/io/igExternalDirEntry.h"
#include "engine/core/io/igExternalIndexedEntry.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileRequestEvent.h"
#include "engine/core/io/igFileRequestEventList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igFolder.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igIGBMetaInfoList.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igInterfaceManager.h"
#include "engine/core/io/igMedia.h"
#include "engine/core/io/igMediaFile.h"
#include "engine/core/io/igMediaList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igMemoryFileEntry.h"
#include "engine/core/io/igMemoryFileEntryList.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igObjectStringMapInfo.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igPSPController.h"
#include "engine/core/io/igPSPControllerManager.h"
#include "engine/core/io/igPSPFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/io/igPSPModuleLoader.h"
#include "engine/core/io/igPSPPowerManager.h"
#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igPSPThread.h"
#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/io/igPSPWindow.h"
#include "engine/core/io/igProgramFile.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/io/igResource.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/io/igTrackerScheduler.h"
#include "engine/core/io/igWindow.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFastStackMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemoryDescriptorList.h"
#include "engine/core/memory/igMemoryDictionary.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igMemoryPoolInfoList.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfoList.h"
#include "engine/core/memory/igPageMemoryPool.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igBitMaskList.h"
#include "engine/core/object/igBoolListList.h"
#include "engine/core/object/igCloneInfo.h"
#include "engine/core/object/igCloneMetaData.h"
#include "engine/core/object/igCloneMetaDataList.h"
#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igContext.h"
#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igContextExtInfo.h"
#include "engine/core/object/igContextExtInfoList.h"
#include "engine/core/object/igContextExtList.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igDependencyList.h"
#include "engine/core/object/igDependencyOrderedList.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFloatListList.h"
#include "engine/core/object/igHandlePool.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaFieldInfo.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igMetaObjectListList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectListList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igPointerListList.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igUnsignedCharListList.h"
#include "engine/core/object/igUnsignedIntListList.h"
#include "engine/core/object/igUnsignedShortListList.h"
#include "engine/core/services/Assignment.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/PropertyToken.h"
#include "engine/core/services/SettingsToken.h"
#include "engine/core/services/Token.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igAlarm.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igDriverVersion.h"
#include "engine/core/services/igErrorHandler.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igIntHashBucket.h"
#include "engine/core/services/igIntHashBucketList.h"
#include "engine/core/services/igIntHashTable.h"
#include "engine/core/services/igIntIntHashTable.h"
#include "engine/core/services/igIntObjectHashTable.h"
#include "engine/core/services/igIntUnsignedIntHashTable.h"
#include "engine/core/services/igLibrary.h"
#include "engine/core/services/igLibraryList.h"
#include "engine/core/services/igLibraryLoader.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igLongTimer.h"
#include "engine/core/services/igNonRefCountedThreadList.h"
#include "engine/core/services/igPluginHelper.h"
#include "engine/core/services/igPluginRepository.h"
#include "engine/core/services/igPluginRepositoryList.h"
#include "engine/core/services/igQueue.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igRegistrySection.h"
#include "engine/core/services/igRegistrySectionList.h"
#include "engine/core/services/igRegistryValue.h"
#include "engine/core/services/igRegistryValueList.h"
#include "engine/core/services/igRegularExpression.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igRuntimeProfiler.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igSoftwareAlarm.h"
#include "engine/core/services/igStackTrace.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "engine/core/services/igStringAssetHashTable.h"
#include "engine/core/services/igStringHashBucket.h"
#include "engine/core/services/igStringHashBucketList.h"
#include "engine/core/services/igStringHashTable.h"
#include "engine/core/services/igStringHashTableList.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringIntListHashTable.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringObjectHashTable.h"
#include "engine/core/services/igStringPool.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igStringUnsignedIntHashTable.h"
#include "engine/core/services/igStringUnsignedIntListHashTable.h"
#include "engine/core/services/igSymbolTable.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadList.h"
#include "engine/core/services/igThreadManager.h"
#include "engine/core/services/igTimer.h"
#include "engine/core/services/igXml.h"
#include "engine/core/services/igXmlAttribute.h"
#include "engine/core/services/igXmlAttributeSet.h"
#include "engine/core/services/igXmlInOrderNodeIterator.h"
#include "engine/core/services/igXmlNode.h"
#include "engine/core/services/igXmlNodeIterator.h"
#include "engine/core/services/igXmlNodeList.h"
#include "engine/core/services/igXmlSequenceIterator.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core::testing {

namespace {

// Every class the Core library defines, by name.
const igMetaGetter kCoreClasses[] = {
    &Assignment::getClassMeta,
    &AssignmentList::getClassMeta,
    &PropertyToken::getClassMeta,
    &SettingsToken::getClassMeta,
    &Token::getClassMeta,
    &TokenList::getClassMeta,
    &__internalNonRefCountedObjectList::getClassMeta,
    &__internalObjectList::getClassMeta,
    &igAlarm::getClassMeta,
    &igAliasMemoryPool::getClassMeta,
    &igArchive::getClassMeta,
    &igArenaMemoryPool::getClassMeta,
    &igAsset::getClassMeta,
    &igAssetList::getClassMeta,
    &igAssetLoader::getClassMeta,
    &igAssetLoaderList::getClassMeta,
    &igAssetManager::getClassMeta,
    &igAssetPager::getClassMeta,
    &igAssetPagerFifo::getClassMeta,
    &igAssetPool::getClassMeta,
    &igAssetRequest::getClassMeta,
    &igAssetRequestList::getClassMeta,
    &igAssetRequestPool::getClassMeta,
    &igAsynchronousDeviceArchive::getClassMeta,
    &igBitMask::getClassMeta,
    &igBitMaskList::getClassMeta,
    &igBlockMemoryPool::getClassMeta,
    &igBoolArrayMetaField::getClassMeta,
    &igBoolList::getClassMeta,
    &igBoolListList::getClassMeta,
    &igBoolMetaField::getClassMeta,
    &igCallStackTable::getClassMeta,
    &igCallStackTracer::getClassMeta,
    &igCharArrayMetaField::getClassMeta,
    &igCharList::getClassMeta,
    &igCharListNoClean::getClassMeta,
    &igCharMetaField::getClassMeta,
    &igCloneInfo::getClassMeta,
    &igCloneMetaData::getClassMeta,
    &igCloneMetaDataList::getClassMeta,
    &igCompoundMetaField::getClassMeta,
    &igContext::getClassMeta,
    &igContextExt::getClassMeta,
    &igContextExtInfo::getClassMeta,
    &igContextExtInfoList::getClassMeta,
    &igContextExtList::getClassMeta,
    &igContextList::getClassMeta,
    &igController::getClassMeta,
    &igControllerList::getClassMeta,
    &igControllerManager::getClassMeta,
    &igDataList::getClassMeta,
    &igDefaultInterfaceManager::getClassMeta,
    &igDependencyList::getClassMeta,
    &igDependencyMetaField::getClassMeta,
    &igDependencyOrderedList::getClassMeta,
    &igDeviceArchive::getClassMeta,
    &igDirEntry::getClassMeta,
    &igDirectory::getClassMeta,
    &igDirectoryList::getClassMeta,
    &igDoubleArrayMetaField::getClassMeta,
    &igDoubleList::getClassMeta,
    &igDoubleMetaField::getClassMeta,
    &igDriverDatabase::getClassMeta,
    &igDriverVersion::getClassMeta,
    &igErrorHandler::getClassMeta,
    &igElfFile::getClassMeta,
    &igEnumArrayMetaField::getClassMeta,
    &igEnumMetaField::getClassMeta,
    &igEventProducer::getClassMeta,
    &igEventProducerList::getClassMeta,
    &igEventTracker::getClassMeta,
    &igExternalDirEntry::getClassMeta,
    &igExternalIndexedEntry::getClassMeta,
    &igExternalInfoEntry::getClassMeta,
    &igFastStackMemoryPool::getClassMeta,
    &igFile::getClassMeta,
    &igFileContext::getClassMeta,
    &igFileDescriptor::getClassMeta,
    &igFileDescriptorList::getClassMeta,
    &igFileRequestEvent::getClassMeta,
    &igFileRequestEventList::getClassMeta,
    &igFileScheduler::getClassMeta,
    &igFixedSizeMemoryPool::getClassMeta,
    &igFloatArrayMetaField::getClassMeta,
    &igFloatList::getClassMeta,
    &igFloatListList::getClassMeta,
    &igFloatMetaField::getClassMeta,
    &igFolder::getClassMeta,
    &igHandlePool::getClassMeta,
    &igIGBFile::getClassMeta,
    &igIGBMetaInfoList::getClassMeta,
    &igIGBMetaInfoStructMetaField::getClassMeta,
    &igInfo::getClassMeta,
    &igInfoList::getClassMeta,
    &igIntArrayMetaField::getClassMeta,
    &igIntHashBucket::getClassMeta,
    &igIntHashBucketList::getClassMeta,
    &igIntHashTable::getClassMeta,
    &igIntIntHashTable::getClassMeta,
    &igIntList::getClassMeta,
    &igIntListList::getClassMeta,
    &igIntListNoClean::getClassMeta,
    &igIntMetaField::getClassMeta,
    &igIntObjectHashTable::getClassMeta,
    &igIntUnsignedIntHashTable::getClassMeta,
    &igInterfaceManager::getClassMeta,
    &igLibrary::getClassMeta,
    &igLibraryList::getClassMeta,
    &igLibraryLoader::getClassMeta,
    &igLocationTable::getClassMeta,
    &igLongArrayMetaField::getClassMeta,
    &igLongList::getClassMeta,
    &igLongMetaField::getClassMeta,
    &igLongTimer::getClassMeta,
    &igMemoryDescriptorList::getClassMeta,
    &igMemoryDescriptorMetaField::getClassMeta,
    &igMedia::getClassMeta,
    &igMediaFile::getClassMeta,
    &igMediaList::getClassMeta,
    &igMemoryDictionary::getClassMeta,
    &igMemoryDirEntry::getClassMeta,
    &igMemoryFile::getClassMeta,
    &igMemoryFileEntry::getClassMeta,
    &igMemoryFileEntryList::getClassMeta,
    &igMemoryPool::getClassMeta,
    &igMemoryPoolContext::getClassMeta,
    &igMemoryPoolContextInfo::getClassMeta,
    &igMemoryPoolInfo::getClassMeta,
    &igMemoryPoolInfoList::getClassMeta,
    &igMemoryPoolStatisticsInfo::getClassMeta,
    &igMemoryPoolStatisticsInfoList::getClassMeta,
    &igMemoryRefArrayMetaField::getClassMeta,
    &igMemoryRefMetaField::getClassMeta,
    &igMetaEnum::getClassMeta,
    &igMetaField::getClassMeta,
    &igMetaFieldInfo::getClassMeta,
    &igMetaFieldList::getClassMeta,
    &igMetaObject::getClassMeta,
    &igMetaObjectList::getClassMeta,
    &igMetaObjectListList::getClassMeta,
    &igNamedObject::getClassMeta,
    &igNamedObjectInfo::getClassMeta,
    &igNamedObjectList::getClassMeta,
    &igNonRefCountedObjectList::getClassMeta,
    &igNonRefCountedThreadList::getClassMeta,
    &igObject::getClassMeta,
    &igObjectDirEntry::getClassMeta,
    &igObjectList::getClassMeta,
    &igObjectListList::getClassMeta,
    &igObjectPool::getClassMeta,
    &igObjectRefArrayMetaField::getClassMeta,
    &igObjectRefMetaField::getClassMeta,
    &igObjectStringMap::getClassMeta,
    &igObjectStringMapInfo::getClassMeta,
    &igPSPAsynchronousDeviceArchive::getClassMeta,
    &igPSPController::getClassMeta,
    &igPSPControllerManager::getClassMeta,
    &igPSPFile::getClassMeta,
    &igPSPFolder::getClassMeta,
    &igPSPLongTimer::getClassMeta,
    &igPSPModuleLoader::getClassMeta,
    &igPSPPowerManager::getClassMeta,
    &igPSPSemaphore::getClassMeta,
    &igPSPSynchronousDeviceArchive::getClassMeta,
    &igPSPThread::getClassMeta,
    &igPSPThreadManager::getClassMeta,
    &igPSPWindow::getClassMeta,
    &igPageMemoryPool::getClassMeta,
    &igPluginHelper::getClassMeta,
    &igPluginRepository::getClassMeta,
    &igPluginRepositoryList::getClassMeta,
    &igPointerList::getClassMeta,
    &igPointerListList::getClassMeta,
    &igProgramFile::getClassMeta,
    &igQueue::getClassMeta,
    &igRawRefArrayMetaField::getClassMeta,
    &igRawRefMetaField::getClassMeta,
    &igRefCountedFileHandle::getClassMeta,
    &igRefMetaField::getClassMeta,
    &igRegistry::getClassMeta,
    &igRegistrySection::getClassMeta,
    &igRegistrySectionList::getClassMeta,
    &igRegistryValue::getClassMeta,
    &igRegistryValueList::getClassMeta,
    &igRegularExpression::getClassMeta,
    &igResource::getClassMeta,
    &igRuntimeProfiler::getClassMeta,
    &igSemaphore::getClassMeta,
    &igShortArrayMetaField::getClassMeta,
    &igShortList::getClassMeta,
    &igShortListList::getClassMeta,
    &igShortMetaField::getClassMeta,
    &igSoftwareAlarm::getClassMeta,
    &igStackMemoryPool::getClassMeta,
    &igStackTrace::getClassMeta,
    &igStandardQueue::getClassMeta,
    &igStatisticContext::getClassMeta,
    &igStatisticDataList::getClassMeta,
    &igStatisticDataListList::getClassMeta,
    &igStatisticDataMetaField::getClassMeta,
    &igStringArrayMetaField::getClassMeta,
    &igStringAssetHashTable::getClassMeta,
    &igStringHashBucket::getClassMeta,
    &igStringHashBucketList::getClassMeta,
    &igStringHashTable::getClassMeta,
    &igStringHashTableList::getClassMeta,
    &igStringIntHashTable::getClassMeta,
    &igStringIntListHashTable::getClassMeta,
    &igStringMetaField::getClassMeta,
    &igStringObj::getClassMeta,
    &igStringObjList::getClassMeta,
    &igStringObjectHashTable::getClassMeta,
    &igStringPool::getClassMeta,
    &igStringRefList::getClassMeta,
    &igStringRefListList::getClassMeta,
    &igStringTable::getClassMeta,
    &igStringUnsignedIntHashTable::getClassMeta,
    &igStringUnsignedIntListHashTable::getClassMeta,
    &igStructMetaField::getClassMeta,
    &igSymbolTable::getClassMeta,
    &igSynchronousDeviceArchive::getClassMeta,
    &igThread::getClassMeta,
    &igThreadList::getClassMeta,
    &igThreadManager::getClassMeta,
    &igTimer::getClassMeta,
    &igTrackerScheduler::getClassMeta,
    &igUnsignedCharArrayMetaField::getClassMeta,
    &igUnsignedCharList::getClassMeta,
    &igUnsignedCharListList::getClassMeta,
    &igUnsignedCharMetaField::getClassMeta,
    &igUnsignedIntArrayMetaField::getClassMeta,
    &igUnsignedIntList::getClassMeta,
    &igUnsignedIntListList::getClassMeta,
    &igUnsignedIntListNoClean::getClassMeta,
    &igUnsignedIntMetaField::getClassMeta,
    &igUnsignedLongArrayMetaField::getClassMeta,
    &igUnsignedLongList::getClassMeta,
    &igUnsignedLongMetaField::getClassMeta,
    &igUnsignedShortArrayMetaField::getClassMeta,
    &igUnsignedShortList::getClassMeta,
    &igUnsignedShortListList::getClassMeta,
    &igUnsignedShortMetaField::getClassMeta,
    &igVirtualCFuncMetaField::getClassMeta,
    &igWindow::getClassMeta,
    &igWorkItem::getClassMeta,
    &igWorkList::getClassMeta,
    &igXml::getClassMeta,
    &igXmlAttribute::getClassMeta,
    &igXmlAttributeSet::getClassMeta,
    &igXmlInOrderNodeIterator::getClassMeta,
    &igXmlNode::getClassMeta,
    &igXmlNodeIterator::getClassMeta,
    &igXmlNodeList::getClassMeta,
    &igXmlSequenceIterator::getClassMeta,
};

}  // namespace

// The single place where libraries are joined. A library added here is picked up by both
// igLibraryOf and igRunWithEveryClass with no change to either. The order counts: igLibraryOf
// returns the first match, and igRunWithEveryClass calls the getters library by library, with core
// ahead of the rest.
const std::vector<igLibraryClasses>& igEveryLibrary() {
  // Built on the first call, not at program start, so it does not depend on the order in which the
  // source files' static objects are set up. The language makes this first initialisation happen
  // once even if threads race for it. The entries are small records that point to each library's
  // own table; the getters are not copied and none is called here, so the list is not tied to any
  // one Core.
  static const std::vector<igLibraryClasses> libraries = {
      {"core", kCoreClasses, static_cast<int>(std::size(kCoreClasses))},
      igGfxLibraryClasses(),
      igMathLibraryClasses(),
      igUtilsLibraryClasses(),
      igAttrsLibraryClasses(),
      igSgLibraryClasses(),
  };
  // The vector is const and lasts until the program ends, so callers may keep this reference, or a
  // reference to one of its entries, without copying.
  return libraries;
}

// Takes a snapshot of the classes known to the current Core, in the order of its list. Classes
// registered afterwards do not appear in it, so a caller can loop over the result and call getters
// meanwhile without disturbing the loop. The pointers are plain and add no reference count: they
// belong to the Core that was current at the call and must not be used after it is gone. Inside an
// igRunWithEveryClass body, that means finishing with them before the body returns.
std::vector<igMetaObject*> igRegisteredClasses() {
  std::vector<igMetaObject*> classes;
  // The Core state must already exist, since its member is read straight away. The list itself may
  // be null, which the loop below allows for.
  __internalObjectList* list = igCoreState::getInstance()->_metaObjects;
  // The null test is part of the loop condition, so a missing list gives an empty vector, just as
  // a list with no entries does. The cast is unchecked and relies on this list holding nothing but
  // igMetaObject instances.
  for (int i = 0; list && i < list->getCount(); ++i) classes.push_back(static_cast<igMetaObject*>(list->get(i)));
  return classes;
}

// Finds the owning library by comparing addresses, not names, so two classes that share a name are
// still told apart. Each comparison calls a getter, the same call that igRunWithEveryClass uses to
// bring a class in, so a search can do more than read. The cost is one call per table entry up to
// the match: a class in the core table stops there, while one in no table goes through every
// library. The returned text belongs to the library's entry and is not for the caller to free.
const char* igLibraryOf(igMetaObject* meta) {
  // Walks by reference over the static list, so the name returned from inside the loop outlives
  // the call. The inner loop stops at the library's own count, because the table is a bare pointer
  // with no end marker.
  for (const igLibraryClasses& library : igEveryLibrary())
    for (int i = 0; i < library.count; ++i)
      if (library.classes[i]() == meta) return library.name;
  // Null means that no table names the class, for example one that a test defined for itself.
  // Callers have to check for it before using the result as text.
  return nullptr;
}

// Runs the body in a fresh Core in which the getter of each listed class has already been called,
// so the outcome does not depend on what earlier tests happened to register. The function returns
// nothing: the body's string goes to igRunInFreshCore, so findings have to be put into that string
// and not into a return value here.
void igRunWithEveryClass(const std::function<std::string()>& body) {
  // The body is captured by reference, not copied, so it has to stay alive until igRunInFreshCore
  // has finished with this lambda. A temporary passed by the caller lives until the
  // igRunWithEveryClass call ends, which is long enough when the lambda is run within the call.
  igRunInFreshCore([&body] {
    // The returned meta objects are dropped on purpose: the calls are made for their effect on the
    // new Core. They have to happen inside the lambda, because calls made before igRunInFreshCore
    // would act on the Core that was current outside it.
    for (const igLibraryClasses& library : igEveryLibrary())
      for (int i = 0; i < library.count; ++i) library.classes[i]();
    // Comes after the loops, so a body that calls igRegisteredClasses sees the classes they
    // brought in. Its string is handed on unchanged.
    return body();
  });
}

}  // namespace Gap::Core::testing
