/*
 * Captures what the IGB writer produces and takes it apart again without using the reader, so that
 * the tests can check a file's layout directly. igWriteIGBBytes points the directory at a sink
 * that fills a string, and igParseIGB walks that string with a Cursor, section by section, into an
 * igParsedIGB. Sections have no markers, so each must be consumed exactly for the next to start in
 * the right place. One layout is expected whatever the version word says, with a string table and
 * with the field types before the classes. The first problem found is kept in `error`.
 */
#include "tests/engine/core/io/igIGBWriteTestSupport.h"

#include <algorithm>
#include <cstring>

#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igFieldTable.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Core::testing {

namespace {

// Reads forward through the file's bytes, refusing to pass their end.
struct Cursor {
  // Held by reference, so the string must outlive the cursor.
  const std::string& bytes;
  bool swapped;
  std::size_t at = 0;
  std::string* error;

  // word() and take() do not report running out of bytes, so callers ask here first. An earlier
  // error is kept, because later ones are often just its consequences.
  bool need(std::size_t n, const char* what) {
    if (at + n <= bytes.size()) return true;
    if (error->empty()) *error = std::string("the file ends inside the ") + what;
    return false;
  }
  int32_t word() {
    const int32_t value = igIGBFile::loadWord(bytes.data() + at, swapped);
    at += 4;
    return value;
  }
  std::string take(std::size_t n) {
    std::string part = bytes.substr(at, n);
    at += n;
    return part;
  }
};

// {total, 1, count, sizes, names}
std::vector<std::string> nameList(Cursor& in, const char* what) {
  std::vector<std::string> names;
  if (!in.need(12, what)) return names;
  const std::size_t start = in.at;
  const int32_t total = in.word();
  in.word();
  const int32_t count = in.word();
  // A negative count is refused before the conversion to size_t, which would turn it into a huge
  // number.
  if (count < 0 || !in.need(4 * static_cast<std::size_t>(count), what)) return names;
  std::vector<int32_t> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back(in.word());
  for (int32_t size : sizes) {
    if (size < 0 || !in.need(static_cast<std::size_t>(size), what)) return names;
    // Passing through c_str() drops the terminator that the stored size includes, along with
    // anything after the first zero.
    names.push_back(in.take(static_cast<std::size_t>(size)).c_str());
  }
  // The total covers the three leading words too, hence the comparison from `start` and not from
  // the current place.
  if (in.at - start != static_cast<std::size_t>(total) && in.error->empty())
    *in.error = std::string("the size word of the ") + what + " disagrees with its contents";
  return names;
}

}  // namespace

IG_FIELDS(igIGBTestNode) = {
    IG_FIELD(igObjectRefMetaField, _next),
    IG_FIELD(igStringMetaField, _label),
    IG_FIELD(igIntMetaField, _value),
    IG_FIELD(igShortMetaField, _half),
    IG_FIELD(igMemoryRefMetaField, _numbers).element<igIntMetaField>().destructed(),
    IG_FIELD(igMemoryRefMetaField, _bytes).element<igCharMetaField>().destructed(),
};

IG_DEFINE_META(igIGBTestNode, igNamedObject, .fields = &igIGBTestNode::_fields)

void igStartIGBWriteModel() {
  igStartReferenceModel();
  static bool registered = false;
  if (registered) return;
  registered = true;
  igIGBFile::registerClass();
  igIGBSinkFile::registerClass();
  igIGBTestNode::registerClass();
}

std::vector<igParsedIGB::Record> igParsedIGB::records(const std::string& section) const {
  std::vector<Record> out;
  std::size_t at = 0;
  while (at + 8 <= section.size()) {
    Record record{word(section, static_cast<int>(at)), word(section, static_cast<int>(at) + 4), {}};
    // A size below 8 cannot hold the record's own two words, and a size of 0 would keep the loop
    // in place for ever. The walk stops at the first such record, or one that runs past the
    // section, and returns those before it.
    if (record.size < 8 || at + static_cast<std::size_t>(record.size) > section.size()) break;
    record.bytes = section.substr(at, static_cast<std::size_t>(record.size));
    out.push_back(record);
    at += static_cast<std::size_t>(record.size);
  }
  return out;
}

int igParsedIGB::classIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < metaObjects.size(); ++i)
    if (metaObjects[i].name == name) return static_cast<int>(i);
  return -1;
}

igParsedIGB igParseIGB(const std::string& bytes) {
  igParsedIGB file;
  Cursor in{bytes, false, 0, &file.error};
  if (!in.need(igIGBFile::kHeaderBytes, "header")) return file;
  // The magic word is read unswapped, and any mismatch is taken to mean the other byte order.
  // Bytes that are no IGB file at all are caught below, when the header is loaded in that order
  // and the word still differs.
  file.swapped = igIGBFile::loadWord(bytes.data() + 4 * igIGBFile::kMagicCookieWord, false) != igIGBFile::kMagicCookie;
  in.swapped = file.swapped;
  for (uint32_t& word : file.header) word = static_cast<uint32_t>(in.word());
  if (file.header[igIGBFile::kMagicCookieWord] != igIGBFile::kMagicCookie) {
    file.error = "no magic word";
    return file;
  }
  auto count = [&](int w) { return static_cast<int32_t>(file.header[w]); };

  // String table.
  if (!in.need(8, "string table")) return file;
  const std::size_t stringsStart = in.at;
  const int32_t stringsTotal = in.word();
  const int32_t stringCount = in.word();
  for (int i = 0; i < stringCount && in.need(4, "string table"); ++i) {
    const int32_t length = in.word();
    // Null and empty strings both end up as "" in `strings`, and this flag tells them apart: a
    // null has length 0, an empty one length 1. One item goes into each vector per string, so that
    // their indices agree.
    file.nullStrings.push_back(length <= 0);
    if (length > 0 && in.need(static_cast<std::size_t>(length), "string table"))
      file.strings.push_back(in.take(static_cast<std::size_t>(length)).c_str());
    else
      file.strings.emplace_back();
  }
  if (in.at - stringsStart != static_cast<std::size_t>(stringsTotal) && file.error.empty())
    file.error = "the string table's size word disagrees with its strings";

  // Meta-field section.
  const int32_t typeCount = count(igIGBFile::kMetaFieldCountWord);
  if (!in.need(static_cast<std::size_t>(count(igIGBFile::kMetaFieldBufferSizeWord)), "meta-field section")) return file;
  std::vector<int32_t> typeNameSizes;
  for (int k = 0; k < typeCount; ++k) {
    // The size words of all the types come before the first name, so they are collected here and
    // used in a second pass.
    typeNameSizes.push_back(in.word());
    in.word();
    in.word();
  }
  for (int32_t size : typeNameSizes) file.metaFieldNames.push_back(in.take(static_cast<std::size_t>(size)).c_str());

  // The names are not kept. The call is needed to move past the section and to check its size
  // word.
  nameList(in, "alignment section");

  // Meta-object section.
  const int32_t classCount = count(igIGBFile::kMetaObjectCountWord);
  const std::size_t classesStart = in.at;
  if (!in.need(static_cast<std::size_t>(count(igIGBFile::kMetaObjectBufferSizeWord)), "meta-object section"))
    return file;
  file.metaObjects.resize(static_cast<std::size_t>(classCount));
  // The fixed words of all the classes come first, then each class's name followed by its
  // descriptors. words[0] is the name's size with padding, and words[3] the number of descriptors.
  for (auto& meta : file.metaObjects)
    for (int32_t& word : meta.words) word = in.word();
  for (auto& meta : file.metaObjects) {
    meta.name = in.take(static_cast<std::size_t>(meta.words[0])).c_str();
    for (int d = 0; d < igIGBFile::kFieldDescriptorShorts * meta.words[3]; ++d) {
      meta.descriptors.push_back(igIGBFile::loadShort(bytes.data() + in.at, file.swapped));
      in.at += 2;
    }
  }
  if (in.at - classesStart != file.header[igIGBFile::kMetaObjectBufferSizeWord] && file.error.empty())
    file.error = "the meta-object section's size disagrees with its records";

  if (file.flag(igIGBFile::kHasExternal)) file.externalNames = nameList(in, "external-directory section");
  if (file.flag(igIGBFile::kHasMemoryPoolNames) && in.need(8, "memory-pool-name section")) {
    const std::size_t start = in.at;
    const int32_t total = in.word();
    const int32_t pools = in.word();
    if (!in.need(static_cast<std::size_t>(total - 8), "memory-pool-name section")) return file;
    for (int i = 0; i < pools; ++i) {
      // These names have no stored sizes, so each one ends at its zero byte, and the place moves
      // on by its length plus one.
      file.poolNames.push_back(bytes.c_str() + in.at);
      in.at += file.poolNames.back().size() + 1;
    }
    if (in.at - start != static_cast<std::size_t>(total) && file.error.empty())
      file.error = "the memory-pool-name section's size disagrees with its names";
  }
  const auto entryBytes = static_cast<std::size_t>(count(igIGBFile::kEntryBufferSizeWord));
  if (!in.need(entryBytes, "entry section")) return file;
  file.entrySection = in.take(entryBytes);
  if (file.flag(igIGBFile::kSharedEntries) && in.need(8, "entry-index section")) {
    const int32_t total = in.word();
    const int32_t slots = in.word();
    // Each slot is a short after two leading words, so three slots need a total of 14.
    if (total != 8 + 2 * slots && file.error.empty()) file.error = "the entry index's size disagrees with its slots";
    if (!in.need(2 * static_cast<std::size_t>(slots), "entry-index section")) return file;
    for (int i = 0; i < slots; ++i) {
      file.entryIndex.push_back(igIGBFile::loadShort(bytes.data() + in.at, file.swapped));
      in.at += 2;
    }
  }
  if (file.flag(igIGBFile::kHasInfo) && in.need(4, "info-list place")) file.infoListPlace = in.word();
  const auto objectBytes = static_cast<std::size_t>(count(igIGBFile::kObjectBufferSizeWord));
  if (!in.need(objectBytes, "object section")) return file;
  file.objectSection = in.take(objectBytes);
  const auto memoryBytes = static_cast<std::size_t>(count(igIGBFile::kMemoryRefBufferSizeWord));
  if (!in.need(memoryBytes, "memory section")) return file;
  file.memorySection = in.take(memoryBytes);
  // The memory section is the last one, so bytes beyond it mean that some size was wrong or
  // something extra was written.
  if (in.at != bytes.size() && file.error.empty()) file.error = "bytes are left after the memory section";
  return file;
}

// Returns whatever reached the sink, even if writeFile failed, so a test should look at `result`
// as well. `limit` is handed to the sink before writing starts.
std::string igWriteIGBBytes(igIGBFile* file, int* result, int limit) {
  std::string bytes;
  auto* sink = igIGBSinkFile::instantiateFromPool(nullptr);
  sink->_bytes = &bytes;
  sink->_limit = limit;
  sink->_writeCalls = 0;
  // Drops the directory's previous file, if any, before its pointer is overwritten. The sink's
  // reference then belongs to the directory and is released through it below.
  igObject::releaseIfSet(file->_file);
  file->_file = sink;
  const int written = file->writeFile(nullptr);
  // The sink points at a local string, so the link is cut before this function returns, in case
  // the sink outlives the release.
  sink->_bytes = nullptr;
  igObject::releaseIfSet(file->_file);
  file->_file = nullptr;
  if (result) *result = written;
  return bytes;
}

}  // namespace Gap::Core::testing
