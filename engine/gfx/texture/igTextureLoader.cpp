/*
 * Loads a texture request's file whole into memory and owns the objects that loading needs.
 * beginRequest leaves the buffer, its pool and the open file in the request, and closeRequest
 * later relies on those three fields to undo the work. Each image loader also holds one reader,
 * swapped through holdImageLoader and released on destruction. A class-wide image and list are
 * made once by the class initialiser and released by a callback registered at the same time.
 */
#include "engine/gfx/texture/igTextureLoader.h"

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igImageLoader.h"

namespace Gap::Gfx {

using Core::igAssetRequest;
using Core::igObjectRefMetaField;

IG_DEFINE_META(igTextureLoader, Core::igAssetLoader, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igTextureLoaderImage) = {
    IG_FIELD(igObjectRefMetaField, _imageLoader),
};

IG_DEFINE_META(igTextureLoaderImage, igTextureLoader, .abstract = true, .fields = &igTextureLoaderImage::_fields,
               .initializer = &igTextureLoaderImage::createClassObjects, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igTextureLoaderTxb, igTextureLoader, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

igImage* igTextureLoaderImage::_classImage = nullptr;
igImageList* igTextureLoaderImage::_classImageList = nullptr;

// Null until createClassObjects has run and again after releaseClassObjects.
igImage* igTextureLoaderImage::getClassImage() { return _classImage; }

igImageList* igTextureLoaderImage::getClassImageList() { return _classImageList; }

void igTextureLoaderImage::createClassObjects() {
  // A second run would overwrite the first pair without releasing it and register the release
  // callback twice.
  if (_classImage) return;
  Core::igMemoryPool* pool = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic);
  _classImage = igImage::instantiateFromPool(pool);
  _classImageList = igImageList::instantiateFromPool(pool);
  if (_classImageList && _classImage) _classImageList->append(_classImage);
  Core::igMetaObject::addCoreCallback(&releaseClassObjects);
}

void igTextureLoaderImage::releaseClassObjects() {
  releaseIfSet(_classImageList);
  releaseIfSet(_classImage);
  // Cleared so that a later createClassObjects builds a new pair instead of returning early on a
  // stale pointer.
  _classImageList = nullptr;
  _classImage = nullptr;
}

void igTextureLoaderImage::userConstruct(bool fresh) {
  igTextureLoader::userConstruct(fresh);
  // The abstract reader class has no stand-in: this holds no reader.
  holdImageLoader(static_cast<igImageLoader*>(Core::igMetaObject::createInstance(
      igImageLoader::getClassMeta(), Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic))));
}

// Takes over the caller's count on the loader instead of adding one, which suits callers passing
// an object they have just created. Null is accepted and leaves the class without a reader.
void igTextureLoaderImage::holdImageLoader(igImageLoader* loader) {
  releaseIfSet(_imageLoader);
  _imageLoader = loader;
}

void igTextureLoaderImage::userDestruct() {
  releaseIfSet(_imageLoader);
  _imageLoader = nullptr;
  igTextureLoader::userDestruct();
}

igTextureLoaderImage::State igTextureLoaderImage::beginRequest(igAssetRequest* request) {
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  Core::igFileDescriptor* file =
      context ? context->open(request->_target, request->_filename.getString(), Core::igFileDescriptor::kRead)
              : nullptr;
  if (!file) return igAssetRequest::kError;
  // The whole file is read at once, so it must fit what the pool has free.
  Core::igMemoryPool* pool = getMemoryPool();
  const uint64_t size = file->_fileSize;
  // The comparison is strict: with 4096 bytes available, a file of 4095 bytes is accepted and one
  // of 4096 is refused. A missing pool takes the same failure path.
  void* buffer = pool && size < pool->getAvailable() ? pool->malloc(static_cast<unsigned int>(size)) : nullptr;
  if (!buffer) {
    file->release();
    return igAssetRequest::kError;
  }
  // The read call names no destination, so the buffer has to be attached to the file first.
  context->setBufferWithSize(file, buffer, static_cast<unsigned int>(size));
  context->read(file, size, 0);
  request->_fileReadBuffer = buffer;
  // The request's pool field counts its pool.
  addRefIfSet(pool);
  // The new pool was counted before this release, so a request that already held the same pool
  // never drops its last count in between.
  releaseIfSet(request->_fileReadBufferMemoryPool);
  request->_fileReadBufferMemoryPool = pool;
  request->_fileDescriptor = file;
  return igAssetRequest::kReading;
}

igTextureLoaderImage::State igTextureLoaderImage::closeRequest(State state, igAssetRequest* request) {
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  if (context && request->_fileDescriptor && context->isOpen(request->_fileDescriptor))
    context->close(request->_fileDescriptor);
  const bool ended =
      state == igAssetRequest::kFinished || state == igAssetRequest::kCancelled || state == igAssetRequest::kError;
  // A close in any other state shuts the file but keeps the bytes. The buffer goes back to the
  // pool recorded by beginRequest, and clearing the pointer keeps a repeated close from freeing it
  // twice.
  if (ended && request->_fileReadBuffer) {
    if (request->_fileReadBufferMemoryPool) request->_fileReadBufferMemoryPool->free(request->_fileReadBuffer);
    request->_fileReadBuffer = nullptr;
  }
  return igAssetRequest::kIdle;
}

// Nothing to allocate: beginRequest has already obtained the read buffer.
igTextureLoaderImage::State igTextureLoaderImage::acquireMemory(igAssetRequest*) {
  return igAssetRequest::kPostProcessing;
}

igTextureLoaderImage::State igTextureLoaderImage::postProcess(Core::igAsset*, igAssetRequest*) {
  // kError is one of the states in which closeRequest frees the read buffer.
  return igAssetRequest::kError;
}

}  // namespace Gap::Gfx
