/*
 * Registers the Core library's classes by walking one constant table of function pointers from
 * first to last and calling each entry. The table is private to this file, so the single public
 * function at the end is the way in. Each class supplies its own registerClass; the code here
 * decides just which classes take part and in what sequence. Registration order is therefore table
 * order, and moving a line moves the moment at which that class is registered. A compile-time
 * check ties the table's length to a count declared elsewhere, so the two have to change together.
 */
#include <iterator>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igArchiveHeader.h"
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
#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igElfFile.h"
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
#include "engine/core/io/igPSPFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/io/igPSPModuleLoader.h"
#include "engine/core/io/igPSPPowerManager.h"
#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igPSPThread.h"
#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igProgramFile.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/io/igResource.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/io/igTableOfContentsEntry.h"
#include "engine/core/io/igTrackerScheduler.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFastStackMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemoryDescriptorList.h"
#include "engine/core/memory/igMemoryDictionary.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igMemoryPoolInfoList.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfoList.h"
#include "engine/core/memory/igStackMemoryPool.h"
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
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaFieldInfo.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igMetaObjectListList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectListList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igPointerListList.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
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
#include "engine/core/services/igCoreLibrary.h"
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

namespace Gap::Core {

namespace {

// The Core's classes in the order its library registers them.
const igClassFunction kCoreClassRegistrations[] = {
    &igSoftwareAlarm::registerClass,
    &igStandardQueue::registerClass,
    &igElfFile::registerClass,
    &igProgramFile::registerClass,
    &igBlockMemoryPool::registerClass,
    &igMemoryDescriptorList::registerClass,
    &igMemoryDescriptorMetaField::registerClass,
    &igFixedSizeMemoryPool::registerClass,
    &igFastStackMemoryPool::registerClass,
    &igStackMemoryPool::registerClass,
    &igPSPAsynchronousDeviceArchive::registerClass,
    &igPSPFile::registerClass,
    &igPSPFolder::registerClass,
    &igPSPLongTimer::registerClass,
    &igPSPModuleLoader::registerClass,
    &igPSPPowerManager::registerClass,
    &igPSPSemaphore::registerClass,
    &igPSPSynchronousDeviceArchive::registerClass,
    &igPSPThread::registerClass,
    &igPSPThreadManager::registerClass,
    &igAlarm::registerClass,
    &igAsynchronousDeviceArchive::registerClass,
    &igSynchronousDeviceArchive::registerClass,
    &igDeviceArchive::registerClass,
    &igArchive::registerClass,
    &igAssetPool::registerClass,
    &igAssetList::registerClass,
    &igAsset::registerClass,
    &igAssetLoaderList::registerClass,
    &igAssetLoader::registerClass,
    &igAssetManager::registerClass,
    &igStringAssetHashTable::registerClass,
    &igAssetPager::registerClass,
    &igAssetPagerFifo::registerClass,
    &igAssetRequestPool::registerClass,
    &igAssetRequestList::registerClass,
    &igAssetRequest::registerClass,
    &igBitMaskList::registerClass,
    &igBitMask::registerClass,
    &igCallStackTable::registerClass,
    &igCallStackTracer::registerClass,
    &igCloneInfo::registerClass,
    &igCloneMetaDataList::registerClass,
    &igCloneMetaData::registerClass,
    &igContextList::registerClass,
    &igContext::registerClass,
    &igContextExtList::registerClass,
    &igContextExtInfoList::registerClass,
    &igContextExtInfo::registerClass,
    &igContextExt::registerClass,
    &igStringRefListList::registerClass,
    &igObjectListList::registerClass,
    &igUnsignedIntListList::registerClass,
    &igIntListList::registerClass,
    &igMetaFieldList::registerClass,
    &igMetaObjectListList::registerClass,
    &igMetaObjectList::registerClass,
    &igPointerListList::registerClass,
    &igPointerList::registerClass,
    &igDoubleList::registerClass,
    &igFloatListList::registerClass,
    &igFloatList::registerClass,
    &igUnsignedCharListList::registerClass,
    &igUnsignedCharList::registerClass,
    &igShortListList::registerClass,
    &igShortList::registerClass,
    &igUnsignedShortListList::registerClass,
    &igUnsignedShortList::registerClass,
    &igUnsignedIntListNoClean::registerClass,
    &igUnsignedIntList::registerClass,
    &igLongList::registerClass,
    &igUnsignedLongList::registerClass,
    &igIntListNoClean::registerClass,
    &igIntList::registerClass,
    &igCharListNoClean::registerClass,
    &igCharList::registerClass,
    &igBoolListList::registerClass,
    &igBoolList::registerClass,
    &igDataList::registerClass,
    &igDependencyOrderedList::registerClass,
    &igDependencyList::registerClass,
    &igDependencyMetaField::registerClass,
    &igDirEntry::registerClass,
    &igDirectoryList::registerClass,
    &igDirectory::registerClass,
    &igDriverDatabase::registerClass,
    &igDriverVersion::registerClass,
    &igErrorHandler::registerClass,
    &igEventTracker::registerClass,
    &igExternalDirEntry::registerClass,
    &igExternalIndexedEntry::registerClass,
    &igExternalInfoEntry::registerClass,
    &igFile::registerClass,
    &igFileContext::registerClass,
    &igFileDescriptorList::registerClass,
    &igFileDescriptor::registerClass,
    &igFileScheduler::registerClass,
    &igFolder::registerClass,
    &igHandlePool::registerClass,
    &igIGBFile::registerClass,
    &igIGBMetaInfoList::registerClass,
    &igIGBMetaInfoStructMetaField::registerClass,
    &igInfoList::registerClass,
    &igInfo::registerClass,
    &igIntObjectHashTable::registerClass,
    &igIntUnsignedIntHashTable::registerClass,
    &igIntIntHashTable::registerClass,
    &igIntHashTable::registerClass,
    &igIntHashBucketList::registerClass,
    &igIntHashBucket::registerClass,
    &igLibraryList::registerClass,
    &igLibrary::registerClass,
    &igLibraryLoader::registerClass,
    &igLocationTable::registerClass,
    &igLongTimer::registerClass,
    &igMediaList::registerClass,
    &igMedia::registerClass,
    &igMediaFile::registerClass,
    &igMemoryDictionary::registerClass,
    &igMemoryDirEntry::registerClass,
    &igMemoryFile::registerClass,
    &igMemoryFileEntryList::registerClass,
    &igMemoryFileEntry::registerClass,
    &igMemoryPoolContext::registerClass,
    &igMemoryPoolContextInfo::registerClass,
    &igMemoryPoolInfoList::registerClass,
    &igMemoryPoolInfo::registerClass,
    &igMemoryPoolStatisticsInfoList::registerClass,
    &igMemoryPoolStatisticsInfo::registerClass,
    &igMetaEnum::registerClass,
    &igVirtualCFuncMetaField::registerClass,
    &igUnsignedShortArrayMetaField::registerClass,
    &igUnsignedLongArrayMetaField::registerClass,
    &igUnsignedIntArrayMetaField::registerClass,
    &igUnsignedCharMetaField::registerClass,
    &igUnsignedCharArrayMetaField::registerClass,
    &igStructMetaField::registerClass,
    &igStringArrayMetaField::registerClass,
    &igShortArrayMetaField::registerClass,
    &igRawRefArrayMetaField::registerClass,
    &igObjectRefArrayMetaField::registerClass,
    &igMetaFieldInfo::registerClass,
    &igMemoryRefArrayMetaField::registerClass,
    &igLongMetaField::registerClass,
    &igLongArrayMetaField::registerClass,
    &igIntArrayMetaField::registerClass,
    &igFloatMetaField::registerClass,
    &igFloatArrayMetaField::registerClass,
    &igEnumArrayMetaField::registerClass,
    &igDoubleMetaField::registerClass,
    &igDoubleArrayMetaField::registerClass,
    &igCompoundMetaField::registerClass,
    &igCharArrayMetaField::registerClass,
    &igBoolArrayMetaField::registerClass,
    &igNamedObjectList::registerClass,
    &igNamedObject::registerClass,
    &igNamedObjectInfo::registerClass,
    &igNonRefCountedObjectList::registerClass,
    &igObjectDirEntry::registerClass,
    &igObjectList::registerClass,
    &igObjectStringMap::registerClass,
    &igObjectStringMapInfo::registerClass,
    &igArchiveHeader::registerClass,
    &igTableOfContentsEntry::registerClass,
    &igPackedArchive::registerClass,
    &igPluginHelper::registerClass,
    &igPluginRepositoryList::registerClass,
    &igPluginRepository::registerClass,
    &igQueue::registerClass,
    &igRegistry::registerClass,
    &igRegistryValueList::registerClass,
    &igRegistrySectionList::registerClass,
    &igRegistrySection::registerClass,
    &igRegistryValue::registerClass,
    &igRegularExpression::registerClass,
    &igResource::registerClass,
    &igRuntimeProfiler::registerClass,
    &igSemaphore::registerClass,
    &igStackTrace::registerClass,
    &igStatisticDataListList::registerClass,
    &igStatisticDataList::registerClass,
    &igStatisticDataMetaField::registerClass,
    &igStatisticContext::registerClass,
    &igStringObjList::registerClass,
    &igStringObj::registerClass,
    &igStringUnsignedIntListHashTable::registerClass,
    &igStringIntListHashTable::registerClass,
    &igStringObjectHashTable::registerClass,
    &igStringPool::registerClass,
    &igStringRefList::registerClass,
    &igStringUnsignedIntHashTable::registerClass,
    &igStringIntHashTable::registerClass,
    &igStringHashTableList::registerClass,
    &igStringHashTable::registerClass,
    &igStringHashBucketList::registerClass,
    &igStringHashBucket::registerClass,
    &igStringTable::registerClass,
    &igSymbolTable::registerClass,
    &igObjectPool::registerClass,
    &igNonRefCountedThreadList::registerClass,
    &igThreadList::registerClass,
    &igThread::registerClass,
    &igThreadManager::registerClass,
    &igTimer::registerClass,
    &igTrackerScheduler::registerClass,
    &igFileRequestEventList::registerClass,
    &igFileRequestEvent::registerClass,
    &igXml::registerClass,
    &igXmlSequenceIterator::registerClass,
    &igXmlInOrderNodeIterator::registerClass,
    &igXmlNodeIterator::registerClass,
    &igXmlNodeList::registerClass,
    &igXmlNode::registerClass,
    &igXmlAttributeSet::registerClass,
    &igXmlAttribute::registerClass,
    &igRefCountedFileHandle::registerClass,
    &igWorkList::registerClass,
    &igWorkItem::registerClass,
    &PropertyToken::registerClass,
    &SettingsToken::registerClass,
    &TokenList::registerClass,
    &AssignmentList::registerClass,
    &Assignment::registerClass,
    &Token::registerClass,
};

// Adding or removing a table line without changing kCoreClassCount to match stops the build here.
// The number in the message is plain text and has to be edited by hand along with the constant.
// The check compares lengths and nothing else: a class listed twice in place of another still
// passes, and so does any reordering, so those need care when the table is edited.
static_assert(std::size(kCoreClassRegistrations) == kCoreClassCount, "the Core library has 224 classes");

}  // namespace

// Takes no arguments and reports nothing back. It keeps no record of having run, so a second call
// goes through the whole table again and calls every registerClass once more; whatever should
// happen on a repeat is up to those functions and to the caller.
void igRegisterCoreClasses() {
  // The entries are called without an object, so each registerClass has to be a static member that
  // fits igClassFunction; a class with a different signature would fail to compile in the table.
  // The loop runs strictly from igSoftwareAlarm at the top to Token at the bottom, each call
  // finishing before the next begins. No result is looked at, so a class cannot end the walk by
  // returning. The entries are addresses of functions, which are never null, so the loop needs no
  // null test.
  for (igClassFunction registerClass : kCoreClassRegistrations) registerClass();
}

}  // namespace Gap::Core
