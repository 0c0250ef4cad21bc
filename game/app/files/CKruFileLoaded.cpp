// What the loader does with a file once it is read: engine memory files, IGB
// loads from memory, images and the list of loaded names.
#include <strings.h>

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igPngLoader.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"

namespace File {

namespace {

using namespace Gap::Core;

// While it lives, every igFile the engine makes is an igMemoryFile.
class MemoryFileProxy {
 public:
  // The proxy is shared by the whole engine, so the former one is kept and put back by the
  // destructor. Nested instances have to end in the reverse order of their making.
  MemoryFileProxy() : _kept(igFile::_Meta->_abstractProxy) { igFile::_Meta->_abstractProxy = &igProxyTo<igMemoryFile>; }
  ~MemoryFileProxy() { igFile::_Meta->_abstractProxy = _kept; }
  MemoryFileProxy(const MemoryFileProxy&) = delete;
  MemoryFileProxy& operator=(const MemoryFileProxy&) = delete;

 private:
  igAbstractProxy _kept;
};

// PNG names are read by the engine's PNG reader, registered or not; other
// names by the reader registered for their extension.
bool LoadImageByExtension(Gap::Gfx::igImage* image, const char* name) {
  const char* dot = Gap::Gfx::igImage::findExtension(name);
  if (dot == nullptr || strcasecmp(dot, ".png") != 0) return image->load(name);
  image->setName(name);
  auto* reader = Gap::Gfx::igPngLoader::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (reader == nullptr) return false;
  const bool loaded = reader->load(name, image);
  reader->release();
  return loaded;
}

}  // namespace

void CKruFile::DecodeImage(igSmartPointer<Gap::Gfx::igImage>& out, const void* bytes, size_t size, const char* name) {
  ui::CreateImageInSelectedPool(out);
  char fileName[kMemoryFileNameSize];
  // The name is built last, once it is known not to be null; MakeMemoryFileName measures it
  // unchecked.
  if (!out.get() || !bytes || size == 0 || !name || !MakeMemoryFileName(fileName, name)) {
    out.assign(nullptr);
    return;
  }
  MemoryFileProxy proxy;
  // The memory file only reads the bytes.
  igMemoryFile::registerMemoryFile(fileName, const_cast<void*>(bytes), static_cast<unsigned int>(size));
  const bool loaded = LoadImageByExtension(out.get(), fileName);
  // The registration ends before the caller may free the bytes, whether or not the decoding
  // worked.
  igMemoryFile::unregisterMemoryFile(fileName);
  if (!loaded) out.assign(nullptr);
}

int32_t CKruFile::LoadImageFromBuffer(igSmartPointer<Gap::Gfx::igImage>& out, CTovPspFile* loader, const char* name) {
  if (!loader) {
    out.assign(nullptr);
    return 0;
  }
  const int32_t size = loader->GetSize();
  // A negative size becomes 0, which DecodeImage refuses; cast directly it would turn into a huge
  // length. The buffer is freed after decoding, since the image is read from it.
  DecodeImage(out, loader->GetData(), size > 0 ? static_cast<size_t>(size) : 0, name);
  loader->FreeBuffer();
  return 0;
}

void CKruFile::CreateImageFromLoaded(igSmartPointer<Gap::Gfx::igImage>& out) {
  if (IsDone() && IsLoadOk())
    LoadImageFromBuffer(out, this, "Texture.png");
  else
    out.assign(nullptr);
}

void CKruFile::FreeBuffer() {
  if (_buffer) {
    // The name is looked up by the buffer's address, so it does not depend on what _loadedName
    // holds by now. It is unregistered before the memory goes, so that the engine keeps no entry
    // for a freed buffer.
    const igStringRef registered = igMemoryFile::getMemoryFileName(_buffer);
    if (registered.getString()) igMemoryFile::unregisterMemoryFile(registered.getString());
  }
  CTovPspFile::FreeBuffer();
}

bool CKruFile::MakeMemoryFileName(char (&out)[kMemoryFileNameSize], const char* name) {
  igResource* resource = igResource::getInstance();
  const char* directory = resource ? resource->_relativeFilePath.getString() : nullptr;
  const size_t directoryLength = directory ? std::strlen(directory) : 0;
  const size_t nameLength = std::strlen(name);
  // A directory of 200 and a name of 56 characters pass with 256: 200, 1 for '/', 56 and 1 for the
  // zero fill the 258 bytes exactly.
  if (directoryLength + nameLength >= 257) return false;
  char* at = out;
  if (directoryLength > 0) {
    std::memcpy(at, directory, directoryLength);
    at += directoryLength;
    *at++ = '/';
  }
  std::memcpy(at, name, nameLength + 1);
  return true;
}

void CKruFile::TrimTemporaryPool() {
  if (igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary)) pool->trim(false);
}

void CKruFile::LoadIgbFromMemory(const char* name) {
  igResource* resource = igResource::getInstance();
  if (!resource) return;
  MemoryFileProxy proxy;
  igDirectory* directory = resource->load(name);
  auto* file = directory && directory->isOfType(igIGBFile::_Meta) ? static_cast<igIGBFile*>(directory) : nullptr;
  // A failed, damaged or empty load is unloaded again by name, so that FinishIgbLoad does not take
  // it for a loaded directory.
  if (!directory || (file && file->_hasCriticalFailure) || directory->getEntryCount() == 0) {
    resource->unloadDirectory(name);
    TrimTemporaryPool();
  }
}

bool CKruFile::HandLoadedToEngine() {
  char name[kMemoryFileNameSize];
  if (!MakeMemoryFileName(name, _loadedName)) return false;
  igMemoryFile::registerMemoryFile(name, _buffer, static_cast<unsigned int>(_size));
  // Registration has to come first, as the load reads the bytes through that entry. The file is
  // registered under the name with its directory, while the resource manager is asked for the
  // plain content name.
  if (_requestKind == kIgb) LoadIgbFromMemory(_loadedName);
  return true;
}

int32_t CKruFile::RequestRegistered(int32_t id, int32_t kind) {
  if (id < 0) return -1;
  const int32_t result = IsAltArchive() ? RequestAlt(id) : RequestData(id);
  _igbStep = 1;
  _requestKind = kind;
  return result;
}

int32_t CKruFile::RequestIgb(int32_t id) { return RequestRegistered(id, kIgb); }
int32_t CKruFile::RequestMemoryFile(int32_t id) { return RequestRegistered(id, kMemoryFile); }

int32_t CKruFile::ProcessLoaded() {
  // _igbStep is 1 after a request, 2 once its name is listed and 0 when finished. The answer 1
  // comes a single time per request; later calls answer 0 again, so a caller has to stop polling
  // at the first 1.
  if (_igbStep == 1) {
    // Cleared in full, as AddNameEntry copies a fixed 63 bytes whatever the name's length.
    std::memset(_loadedName, 0, sizeof _loadedName);
    if (_fileInfo.path) std::strncpy(_loadedName, _fileInfo.path, sizeof _loadedName - 1);
    AddNameEntry();
    _igbStep = 2;
  }
  if (_igbStep == 2 && IsDone()) {
    if (IsLoadOk() && !HandLoadedToEngine()) _loadOk = 0;
    _requestKind = kPlain;
    _igbStep = 0;
    return 1;
  }
  criFs_ExecuteMain();
  Update();
  return 0;
}

void CKruFile::AddNameEntry() {
  // The sixth request finds a count of 5 and takes slot 4 again; the count stays at 5.
  const int32_t slot = _entryCount < kNameEntries ? _entryCount : kNameEntries - 1;
  NameEntry& entry = _entries[slot];
  entry = {_id, {}};
  // The loaded name is zero-filled past its end.
  std::memcpy(entry.name, _loadedName, sizeof entry.name - 1);
  if (_entryCount == 0) _firstEntryId = _id;
  if (_entryCount < kNameEntries) ++_entryCount;
}

void CKruFile::FinishIgbLoad() {
  igResource* resource = igResource::getInstance();
  if (!resource || !IsDone() || !IsLoadOk() || _loadedName[0] == '\0') return;
  if (igDirectory* loaded = resource->getDirectory(_loadedName)) {
    loaded->release();
    return;
  }
  bool listed = false;
  for (int32_t i = 0; i < _entryCount; ++i) listed = listed || _entries[i].id == _id;
  if (!listed) AddNameEntry();
  // This reads the registered buffer, so it has to come before FreeBuffer, which removes the
  // registration.
  LoadIgbFromMemory(_loadedName);
}

void CKruFile::ReleaseLoaded(int32_t id) {
  for (int32_t i = 0; i < _entryCount; ++i) {
    if (_entries[i].id != id) continue;
    if (igResource* resource = igResource::getInstance()) resource->unloadDirectory(_entries[i].name);
    TrimTemporaryPool();
    // Just this entry's directory is unloaded above. Clearing the list forgets the others, so the
    // first listed id has to be released last if the others are to be unloaded through here too.
    if (id == _firstEntryId) {
      for (NameEntry& entry : _entries) entry = {-1, {}};
      _entryCount = 0;
    }
    return;
  }
}

int32_t CKruFile::GetExtraFileName(int32_t id, char* buffer, int32_t length) const {
  if (id < 0 || !buffer || length < 1 || !_archives) return 0;
  CriFsBinderFileInfo info{};
  // The low 16 bits select the content: 65,541 asks for content 5.
  if (criFsBinder_GetFileInfoById(_archives[3].binder, id & 0xFFFF, &info) != CRIERR_OK || !info.path) return 0;
  const size_t nameLength = std::strlen(info.path);
  // No zero is copied, so a name of 12 characters fits a length of 12.
  if (nameLength < 1 || nameLength > static_cast<size_t>(length)) return 0;
  std::memcpy(buffer, info.path, nameLength);
  return 1;
}

}  // namespace File
