// Reading an IGB file into the igIGBFile directory: the header, the
// descriptive sections and the overall order of the read. Entries, objects
// and memory blocks are in igIGBFileReadEntries.cpp, the class matching in
// igIGBMatch.cpp.
//
// The file comes from outside: each size and count is checked against the
// bytes the file still holds (when it can tell its size) and against the
// section it belongs to, every direct read must deliver all its bytes, and
// a read that fails leaves the directory empty rather than half built.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igFileAlignment.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The least size asked of the chunk for the string table, whose byte total is not used as the
// request because its strings are taken one at a time. A longer string still grows the chunk
// through needInChunk.
constexpr int kStringTableChunk = 4096;
constexpr int kDefaultReadChunk = 1048576;
constexpr int kDefaultPageSize = 4096;
// An alignment the program does not know.
constexpr int kUnknownAlignment = 16;

// A text of the file as a pooled string: the bytes up to the first zero, or
// all `size` of them.
igStringRef internBytes(const char* bytes, int size) {
  // The search stops at `size`, so a text without a closing zero is taken whole instead of being
  // read past its end. With the bytes "ab", 0, "c" and a size of 4 the result is "ab".
  const void* zero = std::memchr(bytes, 0, size);
  const std::string text(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
  igStringRef result;
  result.adopt(igInternShared(text.c_str()));
  return result;
}

// Reads the size words of a name list (alignments, external directories)
// and checks that the names they announce lie in the `size` bytes of
// `names`; false when they do not.
bool checkNameList(char* sizes, int count, int size, bool swap) {
  // Summed in 64 bits, since many lengths that each fit an int could together wrap around and pass
  // the test. Lengths 5 and 7 fit 12 bytes of names; 5 and 8 make 13 and are refused.
  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const int length = igIGBFile::loadWord(sizes + 4 * i, swap);
    if (length < 0) return false;
    // The length goes back in the machine's own byte order, which is why the callers load these
    // words afterwards without a swap. Swapping them a second time would undo the check made here.
    igIGBFile::storeWord(sizes + 4 * i, length, false);
    total += length;
  }
  return total <= size;
}

// Clearing the lowest set bit of a power of two leaves nothing: 4096 & 4095 is 0, while 6 & 5 is
// 4. Zero and negative values are ruled out first.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// The file name up to its last slash or backslash ("" without one), in the
// pool; null without memory.
char* copyBasePath(const char* fileName, igMemoryPool* pool) {
  const char* text = fileName ? fileName : "";
  // Ends as the index of the last separator, so the separator itself is left out:
  // "data/models/a.igb" gives 11 and the path "data/models". A separator at index 0 gives the same
  // empty path as none at all.
  std::size_t length = 0;
  for (std::size_t i = 0; text[i]; ++i)
    if (text[i] == '/' || text[i] == '\\') length = i;
  auto* path = static_cast<char*>(igMallocFromPool(static_cast<int>(length + 1), pool));
  if (!path) return nullptr;
  std::memcpy(path, text, length);
  path[length] = 0;
  return path;
}

// The alignment the resource manager records for a memory type name (a
// missing text there is the empty name); 16 for a name it does not know.
int alignmentForName(const char* name) {
  igResource* manager = igResource::getInstance();
  igStringObjList* names = manager ? manager->_alignmentStrings : nullptr;
  igIntList* values = manager ? manager->_alignmentValues : nullptr;
  if (!names || !values) return kUnknownAlignment;
  // Names and values are parallel lists, so the walk ends with the shorter one and a name without
  // a value counts as unknown. The first equal name decides.
  for (int i = 0; i < names->getCount() && i < values->getCount(); ++i) {
    auto* entry = static_cast<igStringObj*>(names->get(i));
    if (std::strcmp(entry ? entry->getText() : "", name) == 0) return static_cast<int32_t*>(values->getData())[i];
  }
  return kUnknownAlignment;
}

}  // namespace

// --- Direct reads -------------------------------------------------------------------------

bool igIGBFile::malformed(const char* format, ...) {
  // A longer message is cut to fit this buffer. The method's result is false in every case, so a
  // caller can report and fail in a single return statement.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  igReportError("igIGBFile::readFile(%s) - %s", _file && _file->getFileName() ? _file->getFileName() : "", text);
  return false;
}

// A negative _fileBytesLeft means the file could not tell its size. Any size from zero up then
// passes here, and a short file is noticed only when readExact gets fewer bytes than it asked for.
// The 64-bit parameter lets callers pass sums of section sizes.
bool igIGBFile::fitsInFile(int64_t size) const { return size >= 0 && (_fileBytesLeft < 0 || size <= _fileBytesLeft); }

bool igIGBFile::readExact(void* buffer, int size) {
  // An empty read succeeds before the file or the buffer is touched, so sections of zero bytes
  // need no special case in the callers.
  if (size == 0) return true;
  if (size < 0 || !fitsInFile(size)) return malformed("the file ends %d bytes early", size);
  const int got = _file->read(buffer, 1, size);
  if (got != size) return malformed("the file ends inside a section (%d of %d bytes)", got < 0 ? 0 : got, size);
  // Lowered only after a full delivery, and only when the size is known; a negative value has to
  // stay as it is, because it switches the size check off.
  if (_fileBytesLeft >= 0) _fileBytesLeft -= size;
  return true;
}

// Skips by reading, so the bytes passed over are also taken off _fileBytesLeft and a file that
// ends among them is noticed. 600 bytes go in pieces of 256, 256 and 88; zero or less skips
// nothing and succeeds.
bool igIGBFile::skipBytes(int size) {
  char scrap[256];
  while (size > 0) {
    const int piece = size < static_cast<int>(sizeof scrap) ? size : static_cast<int>(sizeof scrap);
    if (!readExact(scrap, piece)) return false;
    size -= piece;
  }
  return true;
}

// --- The chunk ----------------------------------------------------------------------------

bool igIGBFile::ensureChunk(int size) {
  // A chunk that is large enough is kept, whatever size is preferred now. When it is replaced
  // instead, pointers into the old chunk are dead, so callers must form them from _chunk again
  // after this call.
  if (_chunk && _chunkSize >= size) return true;
  // A forced size of zero counts as set and wins over the file's preference; the steps below then
  // raise it to what the caller needs, and to 4 at least.
  int chunkSize = _forceChunkSize >= 0               ? _forceChunkSize
                  : _file->_optimalReadChunkSize > 0 ? _file->_optimalReadChunkSize
                                                     : kDefaultReadChunk;
  if (chunkSize < size) chunkSize = size;
  // Keeps the rounding on the next line from overflowing an int.
  if (chunkSize > 0x7FFFFFF0) return false;
  chunkSize = igRoundUp4(chunkSize < 4 ? 4 : chunkSize);
  // The alignment is passed as an unsigned short, and 0x8000 is the largest power of two that fits
  // one. A page size above that, or one that is no power of two, gives way to the default.
  const int page = isPowerOfTwo(_file->_pageSize) && _file->_pageSize <= 0x8000 ? _file->_pageSize : kDefaultPageSize;
  auto* chunk = static_cast<char*>(
      igMallocAlignedFromPool(chunkSize, static_cast<unsigned short>(page), getTemporaryMemoryPool()));
  if (!chunk) return malformed("no chunk of %d bytes", chunkSize);
  // Unread bytes of the section move along.
  if (_chunk && _bytesRemainingInChunk > 0) std::memcpy(chunk, _chunk + _chunkPlace, _bytesRemainingInChunk);
  // The old chunk is freed only after its unread bytes were copied and the new one is known to
  // exist, so a failed allocation leaves the section readable as before.
  igFree(_chunk);
  _chunk = chunk;
  _chunkPlace = 0;
  _chunkSize = chunkSize;
  return true;
}

// Starts the accounting for `size` bytes from the file's present position; a section's own head
// words must already be read and left out of `size`. Bytes still in the chunk are forgotten, so
// the section before must have been finished first.
void igIGBFile::beginSection(int size) {
  _bufferSize = size;
  _bufferPlace = 0;
  _chunkPlace = 0;
  _bytesRemainingInChunk = 0;
}

// Makes the next `size` bytes of the section lie in one piece at _chunk + _chunkPlace, without
// consuming them. Between calls _bufferPlace counts the consumed bytes, and the file stands
// _bytesRemainingInChunk bytes beyond that place. A refill moves the unread bytes to the front, so
// pointers taken earlier must not be used after it.
bool igIGBFile::needInChunk(int size) {
  if (size > _bufferSize - _bufferPlace) return false;
  if (_bytesRemainingInChunk >= size) return true;
  // A record larger than the chunk grows it (keeping the unread bytes).
  if (!ensureChunk(size)) return false;
  // The unread tail goes to the front and the rest of the chunk is filled behind it. With a
  // section of 10000 bytes, a chunk of 4096 and 4090 bytes consumed, the tail is 6, the room 4090
  // and the section's rest 5904, so 4090 bytes are read.
  const int tail = _bytesRemainingInChunk;
  if (tail > 0 && _chunkPlace > 0) std::memmove(_chunk, _chunk + _chunkPlace, tail);
  _chunkPlace = 0;
  const int sectionLeft = _bufferSize - _bufferPlace - tail;
  const int room = _chunkSize - tail;
  // Bounded by the section as well as by the chunk: reading ahead into the next section would take
  // away bytes that its reader fetches straight from the file.
  const int want = room < sectionLeft ? room : sectionLeft;
  if (!readExact(_chunk + tail, want)) return false;
  _bytesRemainingInChunk = tail + want;
  return _bytesRemainingInChunk >= size;
}

// `position` must point into the unread bytes of the present chunk or just past them. The three
// counters change together, so that _bufferPlace + _bytesRemainingInChunk still tells how far into
// the section the file stands.
void igIGBFile::moveReadPosition(char* position) {
  const int moved = static_cast<int>(position - (_chunk + _chunkPlace));
  _chunkPlace += moved;
  _bufferPlace += moved;
  _bytesRemainingInChunk -= moved;
}

// Unread bytes already in the chunk are just dropped; only those still in the file have to be
// skipped. With 100 bytes in the section, 60 consumed and 30 waiting in the chunk, 10 are skipped.
bool igIGBFile::finishSection() {
  // Bytes the records did not account for are passed over, so that the
  // next section starts where the header says.
  const int unread = _bufferSize - _bufferPlace - _bytesRemainingInChunk;
  _bufferPlace = _bufferSize;
  _bytesRemainingInChunk = 0;
  return skipBytes(unread);
}

// Shows the next record without consuming it; the caller moves on by itself. The pointer holds
// until the chunk is next refilled or replaced. `trailingBytes` are bytes behind the record that
// must lie in the section and the chunk too.
bool igIGBFile::takeRecord(int trailingBytes, const char** record, int* size) {
  const int left = _bufferSize - _bufferPlace;
  if (left < kObjectRecordHeaderBytes || !needInChunk(kObjectRecordHeaderBytes))
    return malformed("a record starts %d bytes before the end of its section", left);
  // The record's second word is its whole size, header included, so a smaller value than the
  // header is refused. With 100 bytes left and 20 trailing, the record may have 80 at most. This
  // bound also keeps the sum passed to needInChunk below from overflowing.
  const int recordSize = loadWord(_chunk + _chunkPlace + 4, _endianSwap);
  if (recordSize < kObjectRecordHeaderBytes || recordSize > left - trailingBytes)
    return malformed("a record of %d bytes in the %d bytes left of its section", recordSize, left);
  if (!needInChunk(recordSize + trailingBytes)) return false;
  *record = _chunk + _chunkPlace;
  *size = recordSize;
  return true;
}

// --- Steps of readFile --------------------------------------------------------------------

bool igIGBFile::openForRead(const char* name) {
  // A file that is already set is read from where it stands, and `name` may then be null. Only a
  // file opened here is marked _autoOpened, which makes readFile or failRead close and release it.
  if (!_file) {
    igFile* file = igFile::instantiateFromPool(getTemporaryMemoryPool());
    if (!file) return false;
    file->setFileName(name);
    if (file->open(igFile::kReadBinary) != 0) {
      file->release();
      return false;
    }
    _file = file;
    _autoOpened = 1;
  }
  nameAfterFile(name ? name : _file->getFileName());
  _file->setOpenMode(igFile::kReadBinary);
  const int size = _file->getSize();
  const int position = _file->tell();
  // Counted from the present position, not from the start: a size of 1000 at position 200 leaves
  // 800. A size or position that makes no sense gives -1, meaning unknown.
  _fileBytesLeft = size >= 0 && position >= 0 && position <= size ? size - position : -1;
  return true;
}

bool igIGBFile::readHeader() {
  int32_t words[kHeaderWords];
  if (!readExact(words, kHeaderBytes)) return false;
  setConversionFields();
  bool swap = false;
  // The cookie is tried in both byte orders, and the one that matches settles the order of every
  // later word. If neither matches, this is no file for this reader and nothing is reported.
  if (loadWord(&words[kMagicCookieWord], false) != kMagicCookie) {
    if (loadWord(&words[kMagicCookieWord], true) != kMagicCookie) return false;
    swap = true;
  }
  _endianSwap = swap;
  auto word = [&](int n) { return loadWord(&words[n], swap); };
  // One word carries both the version number, in the bits of kVersionMask, and the flags for the
  // optional sections.
  const uint32_t versionWord = static_cast<uint32_t>(word(kVersionWord));
  const int version = static_cast<int>(versionWord & kVersionMask);
  if (version >= kRefusedVersion) return false;
  _magicVersion = version;
  _hasInfo = (versionWord & kHasInfo) != 0;
  _hasExternal = (versionWord & kHasExternal) != 0;
  _sharedEntries = (versionWord & kSharedEntries) != 0;
  _hasMemoryPoolNames = (versionWord & kHasMemoryPoolNames) != 0;
  // Compares the whole word, so a version 1 file that has any flag set does not count.
  _hasVersion1Cruft = versionWord == 1;
  _version1CruftMultiply = _hasVersion1Cruft ? 1 : 0;
  _entryBufferSize = word(kEntryBufferSizeWord);
  _entryCount = word(kEntryCountWord);
  _metaObjectBufferSize = word(kMetaObjectBufferSizeWord);
  _metaObjectCount = word(kMetaObjectCountWord);
  _objectBufferSize = word(kObjectBufferSizeWord);
  _objectCount = word(kObjectCountWord);
  _memoryRefBufferSize = word(kMemoryRefBufferSizeWord);
  _memoryRefCount = word(kMemoryRefCountWord);
  _metaFieldBufferSize = word(kMetaFieldBufferSizeWord);
  _metaFieldCount = word(kMetaFieldCountWord);
  for (int n = 0; n < kMagicCookieWord; ++n)
    if (word(n) < 0) return malformed("header word %d is %d", n, word(n));
  // Five sizes that each fit an int can exceed one together, hence the 64-bit sum. The sections
  // with a head of their own, such as the string table, are not in it and are checked when they
  // are reached.
  const int64_t sections = static_cast<int64_t>(_entryBufferSize) + _metaObjectBufferSize + _objectBufferSize +
                           _memoryRefBufferSize + _metaFieldBufferSize;
  if (!fitsInFile(sections))
    return malformed("the header's sections need %lld bytes", static_cast<long long>(sections));
  return true;
}

bool igIGBFile::readStringTable() {
  int32_t head[kTwoWordHeader];
  if (!readExact(head, sizeof head)) return false;
  const int total = loadWord(&head[0], _endianSwap);
  const int count = loadWord(&head[1], _endianSwap);
  // `total` includes the 8 bytes of the head just read, and each string takes at least its 4-byte
  // length. A total of 48 therefore allows 10 strings at most.
  if (total < 8 || !fitsInFile(total - 8) || count < 0 || count > (total - 8) / 4)
    return malformed("a string table of %d strings in %d bytes", count, total);
  _stringBufferSize = total;
  if (!_stringTable) return false;
  auto* strings = static_cast<igStringRef*>(_stringTable->getData());
  // The references from an earlier read are given back by hand before the slots are resized and
  // overwritten with zeros; otherwise their counts would be lost.
  for (int i = 0; i < _stringTable->getCount(); ++i) strings[i].release();
  if (_stringTable->setCount(count, igStringRefList::kElementSize) != 0) return false;
  strings = static_cast<igStringRef*>(_stringTable->getData());
  if (count) std::memset(static_cast<void*>(strings), 0, sizeof(igStringRef) * count);
  if (!ensureChunk(kStringTableChunk)) return false;
  beginSection(total - 8);
  for (int i = 0; i < count; ++i) {
    if (!needInChunk(4)) return malformed("string %d lies past the string table", i);
    const int length = loadWord(_chunk + _chunkPlace, _endianSwap);
    consumeChunk(4);
    // An empty string stays the zeroed slot made above. Negative lengths end here too, before they
    // could reach needInChunk.
    if (length <= 0) continue;
    if (!needInChunk(length)) return malformed("string %d of %d bytes lies past the string table", i, length);
    // The table keeps the count the interning gave.
    new (&strings[i]) igStringRef(internBytes(_chunk + _chunkPlace, length));
    consumeChunk(length);
  }
  return finishSection();
}

// Loads the whole section at once: `count` records of fixed size, then the names packed one after
// another. A type the program lacks is no error; its place in the list is not set, while its name
// is kept under the same index.
bool igIGBFile::readMetaFields() {
  const int size = _metaFieldBufferSize;
  const int count = _metaFieldCount;
  // Multiplied in 64 bits, so that a huge count cannot wrap around to a small product. It also
  // ensures that the names begin inside the section.
  if (static_cast<int64_t>(count) * 4 * kMetaFieldRecordWords > size)
    return malformed("%d field types do not fit %d bytes", count, size);
  if (!ensureChunk(size)) return false;
  if (!readExact(_chunk, size)) return false;
  _mfBuf = _chunk;
  igMemoryPool* pool = getTemporaryMemoryPool();
  igObject::releaseIfSet(_metaFieldListInFile);
  igObject::releaseIfSet(_metaFieldNamesInFile);
  _metaFieldListInFile = igMetaFieldList::instantiateFromPool(pool);
  _metaFieldNamesInFile = igStringRefList::instantiateFromPool(pool);
  if (!_metaFieldListInFile || !_metaFieldNamesInFile) return false;
  _metaFieldListInFile->setCount(count);
  if (_metaFieldListInFile->getCount() != count ||
      _metaFieldNamesInFile->setCount(count, igStringRefList::kElementSize) != 0)
    return false;
  auto* names = static_cast<igStringRef*>(_metaFieldNamesInFile->getData());
  if (count) std::memset(static_cast<void*>(names), 0, sizeof(igStringRef) * count);
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  const char* name = _chunk + 4 * kMetaFieldRecordWords * count;
  const char* const end = _chunk + size;
  for (int k = 0; k < count; ++k) {
    const int nameSize = loadWord(_chunk + 4 * kMetaFieldRecordWords * k, _endianSwap);
    if (nameSize <= 0 || nameSize > end - name) return malformed("the name of field type %d lies past its section", k);
    const char* text = name;
    name += nameSize;
    for (int t = 0; types && t < types->getCount(); ++t) {
      igObject* instance = types->get(t);
      igMetaObject* meta = instance ? instance->getMeta() : nullptr;
      // The class name must be shorter than the stored size, so the match needs the closing zero
      // among the stored bytes. "abc" with its zero, size 4, matches class abc; size 3 without it
      // does not, nor does a class abcd whose first three letters agree.
      if (meta && meta->getName() && std::strncmp(meta->getName(), text, nameSize) == 0 &&
          std::strlen(meta->getName()) < static_cast<size_t>(nameSize)) {
        _metaFieldListInFile->set(k, instance);
        break;
      }
    }
    new (&names[k]) igStringRef(internBytes(text, nameSize));
  }
  _mfBuf = nullptr;
  return true;
}

// Turns each alignment name into a number at once, so the names need not outlive the chunk. The
// total includes the 12 bytes of the head, whose middle word is not looked at.
bool igIGBFile::readAlignments() {
  int32_t head[kNameListHeaderWords];
  if (!readExact(head, sizeof head)) return false;
  const int total = loadWord(&head[0], _endianSwap);
  const int count = loadWord(&head[2], _endianSwap);
  if (total < 12 || !fitsInFile(total - 12)) return malformed("an alignment section of %d bytes", total);
  _alignmentBufferSize = total;
  // Without names the rest of the section must still be passed over, or the next section would be
  // read from the wrong place.
  if (count <= 0) {
    _alignmentCount = 0;
    return skipBytes(total - 12);
  }
  if (count > (total - 12) / 4) return malformed("%d alignment names in %d bytes", count, total);
  if (!ensureChunk(total - 12) || !readExact(_chunk, total - 12)) return false;
  const int namesSize = total - 12 - 4 * count;
  if (!checkNameList(_chunk, count, namesSize, _endianSwap))
    return malformed("the alignment names lie past their section");
  _alignmentCount = count;
  igObject::releaseIfSet(_alignmentListInFile);
  _alignmentListInFile = igIntList::instantiateFromPool(getTemporaryMemoryPool());
  if (!_alignmentListInFile || _alignmentListInFile->setCount(count, igIntList::kElementSize) != 0) return false;
  auto* values = static_cast<int32_t*>(_alignmentListInFile->getData());
  const char* name = _chunk + 4 * count;
  for (int i = 0; i < count; ++i) {
    const int length = loadWord(_chunk + 4 * i, false);
    // The bytes of a name need not end with a zero, so the copy stops at the announced length and
    // supplies the terminator that alignmentForName compares against.
    values[i] = alignmentForName(std::string(name, strnlen(name, length)).c_str());
    name += length;
  }
  return true;
}

bool igIGBFile::readMetaObjects() {
  if (!ensureChunk(_metaObjectBufferSize) || !readExact(_chunk, _metaObjectBufferSize)) return false;
  // Borrowed from the chunk for the time of the matching, and cleared whether it succeeds or not,
  // so that no pointer to the chunk is left once other sections reuse it.
  _metaObjectBuffer = _chunk;
  const bool matched = matchMetaObjects();
  _metaObjectBuffer = nullptr;
  return matched;
}

bool igIGBFile::readExternalDirectories() {
  int32_t head[kNameListHeaderWords];
  if (!readExact(head, sizeof head)) return false;
  const int total = loadWord(&head[0], _endianSwap);
  const int count = loadWord(&head[2], _endianSwap);
  if (total < 12 || !fitsInFile(total - 12) || count < 0 || count > (total - 12) / 4)
    return malformed("%d external directories in %d bytes", count, total);
  _externalDirectoryBufferSize = total;
  if (!ensureChunk(total - 12) || !readExact(_chunk, total - 12)) return false;
  const int namesSize = total - 12 - 4 * count;
  if (!checkNameList(_chunk, count, namesSize, _endianSwap))
    return malformed("the external directory names lie past their section");
  if (!_externalDirectoryList) return false;
  if (!_managingResource) _managingResource = igResource::getInstance();
  igResource* manager = _managingResource;
  // The names are copied out of the chunk: a load reads other files through it.
  std::vector<std::string> names;
  const char* name = _chunk + 4 * count;
  for (int i = 0; i < count; ++i) {
    const int length = loadWord(_chunk + 4 * i, false);
    names.emplace_back(name, strnlen(name, length));
    name += length;
  }
  // Names are relative to this file's folder.
  if (manager) {
    // The manager's path is shared state, so it is saved here and put back after the loop. An
    // early return added in between would leave the manager resolving names against this file's
    // folder.
    _previousResourceFilePath = manager->_relativeFilePath;
    manager->_relativeFilePath.adopt(igInternShared(_basePath ? _basePath : ""));
  }
  const int before = _externalDirectoryList->getCount();
  for (const std::string& external : names) {
    // A directory that fails to load is a null in the list.
    igDirectory* directory = manager && !external.empty() ? manager->loadSynchronous(external.c_str()) : nullptr;
    _externalDirectoryList->append(directory);
  }
  if (manager) {
    manager->_relativeFilePath = _previousResourceFilePath;
    _previousResourceFilePath = igStringRef();
  }
  // The list may have held directories before this read, so the growth is tested and not the
  // total. Null entries count, since the file's names keep their places.
  return _externalDirectoryList->getCount() >= before + count;
}

bool igIGBFile::readMemoryPoolNames() {
  int32_t head[kTwoWordHeader];
  if (!readExact(head, sizeof head)) return false;
  const int total = loadWord(&head[0], _endianSwap);
  const int count = loadWord(&head[1], _endianSwap);
  // A name takes at least its closing zero, so there cannot be more names than bytes after the
  // head.
  if (total < 8 || !fitsInFile(total - 8) || count < 0 || count > total - 8)
    return malformed("%d memory pool names in %d bytes", count, total);
  _memoryPoolNameBufferSize = total;
  auto* names = static_cast<char*>(igMallocFromPool(total, getTemporaryMemoryPool()));
  if (!names) return false;
  // Held in the member while it is in use, so that a failing return below leaves it for
  // releaseReadState to free.
  _memoryPoolNameBuffer = names;
  if (!readExact(names, total - 8)) return false;
  igObject::releaseIfSet(_memoryPoolHandles);
  _memoryPoolHandles = igIntList::instantiateFromPool(getTemporaryMemoryPool());
  // The table covers at least the slots of a pool context, even when the file names fewer pools;
  // the surplus slots map to themselves at the end.
  const int slots = count > igMemoryPoolContext::kSlotCount ? count : igMemoryPoolContext::kSlotCount;
  if (!_memoryPoolHandles || _memoryPoolHandles->setCount(slots, igIntList::kElementSize) != 0) return false;
  auto* handles = static_cast<int32_t*>(_memoryPoolHandles->getData());
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  const char* name = names;
  const char* const end = names + (total - 8);
  for (int i = 0; i < count; ++i) {
    // The search is limited to the section, and once `name` reaches `end` it finds nothing, so a
    // count larger than the names present is refused.
    const char* zero = static_cast<const char*>(std::memchr(name, 0, end - name));
    if (!zero) return malformed("memory pool name %d lies past its section", i);
    int handle = context ? context->getHandleByName(name) : -1;
    if (handle < 0 && context) handle = context->getHandleFromName(name);
    // A name that yields no handle falls back to its own index, so every slot holds a number from
    // zero up.
    handles[i] = handle >= 0 ? handle : i;
    name = zero + 1;
  }
  for (int i = count; i < slots; ++i) handles[i] = i;
  igFree(_memoryPoolNameBuffer);
  _memoryPoolNameBuffer = nullptr;
  return true;
}

// --- readFile -----------------------------------------------------------------------------

int igIGBFile::readFile(const char* name) {
  // Runs the sections in the order in which they lie in the file, which depends on the version: a
  // string table from 8, field types and alignments before the classes from 3. Each step starts
  // where the one before left the file, so none can be moved or left out alone. Returns the entry
  // count, or -1.
  const int64_t startTime = countReadBegun();
  if (!_optionsRead) readOptions();
  if (_overrideCacheMetaInfo) _cacheMetaInfo = _cacheMetaInfoOption;
  if (!name && !_file) return -1;
  _validState = false;
  if (!_loadPendingState) setLoadPending(true);
  _concreteState = false;
  _hasCriticalFailure = false;
  _blocksFinishedBefore = 0;
  forgetReaderBlocks();
  _readFilePostProcessedState = false;

  // From here on a failure has to go through failRead, since a file may be open and parts of the
  // directory built.
  if (!openForRead(name)) return failRead();
  if (!readHeader()) return failRead();
  const int version = _magicVersion;
  if (version >= 8 && !readStringTable()) return failRead();
  if (version < 5 && _hasExternal) {
    const char* fileName = _file->getFileName() ? _file->getFileName() : "";
    igReportError(
        "igIGBFile::readFile(%s) - unable to read this oldversion of igb file format with external references.Run "
        "the IGB upgrade tool on %s (or re-export) to fix.",
        fileName, fileName);
    return failRead();
  }
  if (version >= 3 && (!readMetaFields() || !readAlignments())) return failRead();
  if (!readMetaObjects()) return failRead();
  // Made before the external directories are read, because their names are resolved against it.
  igFree(_basePath);
  _basePath = copyBasePath(_file->getFileName(), getTemporaryMemoryPool());
  if (!_basePath) return failRead();
  if (version >= 5 && _hasExternal && !readExternalDirectories()) return failRead();
  _stringRefCompatibilityMode = version < 8;
  if (_hasMemoryPoolNames && !readMemoryPoolNames()) return failRead();
  if (!(_sharedEntries ? readSharedEntries() && readEntryIndex() && instantiateSharedEntries() : readEntries()))
    return failRead();
  if (version >= 5 && !readInfoListPlace()) return failRead();
  if (!readObjects()) return failRead();
  if (readMemoryEntries() != 0) return failRead();
  // Before version 3 the field types come only here, after the memory blocks; likewise the place
  // of the info list moved ahead of the objects with version 5.
  if (version < 3 && !readMetaFields()) return failRead();
  if (version < 5 && !readInfoListPlace()) return failRead();
  if (!readOtherEntries()) return failRead();
  // The objects get their blocks only from a file whose holdings are sound.
  if (!checkBlockKinds() || !checkHolders()) return failRead();
  // Comes after checkHolders, which has refused blocks with two owners, and before handOverBlocks,
  // so the objects are given blocks already in the machine's byte order.
  if (_endianSwap) swapTableBlocks();
  if (!handOverBlocks() || !checkReadObjects()) return failRead();
  initializeEntries();
  if (_autoReadFilePostProcessState && readFilePostProcess() != 0) return failRead();

  // A file the caller supplied stays open and set; only the one openForRead made is closed here.
  if (_autoOpened) {
    _file->close();
    _file->release();
    _file = nullptr;
    _autoOpened = 0;
  }
  releaseReadState();
  _validState = true;
  setLoadPending(false);
  countReadDone(startTime);
  return getEntryCount();
}

// Frees what only the read itself needed, after a success as well as a failure. Every pointer is
// cleared, because the next read tests some of them, such as _chunk, to decide whether to
// allocate.
void igIGBFile::releaseReadState() {
  for (igObject** list :
       {reinterpret_cast<igObject**>(&_metaFieldListInFile), reinterpret_cast<igObject**>(&_metaFieldNamesInFile),
        reinterpret_cast<igObject**>(&_metaObjectListInFile), reinterpret_cast<igObject**>(&_metaFieldPerObjectIndices),
        reinterpret_cast<igObject**>(&_entryPool), reinterpret_cast<igObject**>(&_uniqueEntryList),
        reinterpret_cast<igObject**>(&_memoryPoolHandles), reinterpret_cast<igObject**>(&_alignmentListInFile)}) {
    igObject::releaseIfSet(*list);
    *list = nullptr;
  }
  releaseMetaInfo();
  igFree(_recordFieldLists);
  _recordFieldLists = nullptr;
  _readClassCount = 0;
  _metaObjectBuffer = nullptr;
  _mfBuf = nullptr;
  igFree(_chunk);
  _chunk = nullptr;
  // Together with the null _chunk this makes the next ensureChunk allocate afresh.
  _chunkSize = -1;
  _chunkPlace = 0;
  _bufferPlace = 0;
  _bufferSize = -1;
  _bytesRemainingInChunk = 0;
  igFree(_memoryPoolNameBuffer);
  _memoryPoolNameBuffer = nullptr;
  igFree(_basePath);
  _basePath = nullptr;
  setReadEnd(nullptr);
}

// The partial directory is discarded first, while the read's own lists and buffers are still
// there, and those are freed after it. The result is -1 in every case, so readFile can return this
// call directly.
int igIGBFile::failRead() {
  discardPartialRead();
  releaseReadState();
  setLoadPending(false);
  _validState = false;
  if (_autoOpened && _file) {
    _file->close();
    _file->release();
    _file = nullptr;
    _autoOpened = 0;
  }
  return -1;
}

}  // namespace Gap::Core
