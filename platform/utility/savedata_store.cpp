/*
 * Builds the bytes of a save's data file and metadata file in memory and takes them apart again,
 * without touching the disk. Each encoder and its decoder share fixed offsets, so a change to one
 * must be made in the other. Numbers are stored low byte first whatever the host's order. The
 * decoders check length and mark before reading fields, and set their outputs only once every
 * check has passed.
 */
#include "platform/utility/savedata_store.h"

#include <cstring>

namespace platform::utility {
namespace {

constexpr uint8_t kSecureMark[4] = {'K', 'S', 'D', '1'};
constexpr uint8_t kMetadataMark[8] = {'K', 'R', 'U', 'P', 'A', 'R', 'A', 'M'};

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

// FNV-1a over the key, the data and the key again: a save read with another
// key, or changed after it was written, fails its check.
uint64_t Tag(const SavedataKey& key, const uint8_t* data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](const uint8_t* bytes, size_t count) {
    // The product wraps at 64 bits, as FNV expects.
    for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  };
  // `key` is a reference to an array, so sizeof gives its 16 bytes and not a pointer's size.
  mix(key, sizeof key);
  mix(data, size);
  mix(key, sizeof key);
  return hash;
}

// Copies a text field, cutting it to end within the field.
template <size_t N>
void CopyText(char (&to)[N], const uint8_t* from) {
  std::memcpy(to, from, N);
  // A field of 128 bytes with no zero comes back as 127 characters.
  to[N - 1] = '\0';
}

}  // namespace

std::vector<uint8_t> EncodeSecureFile(const SavedataKey& key, const void* data, size_t size) {
  // The mark is at 0, the size at 4, the tag at 8 with its low word first, the data from 16: 100
  // bytes of data make a file of 116. DecodeSecureFile refuses data above kSecureDataLimit, so
  // `size` must stay within it.
  std::vector<uint8_t> file(kSecureHeaderBytes + size);
  std::memcpy(file.data(), kSecureMark, sizeof kSecureMark);
  PutWord(&file[4], static_cast<uint32_t>(size));
  if (size != 0) std::memcpy(&file[kSecureHeaderBytes], data, size);
  const uint64_t tag = Tag(key, &file[kSecureHeaderBytes], size);
  PutWord(&file[8], static_cast<uint32_t>(tag));
  PutWord(&file[12], static_cast<uint32_t>(tag >> 32));
  return file;
}

// Nothing is copied: *data is valid only as long as `file` is.
bool DecodeSecureFile(const SavedataKey& key, const uint8_t* file, size_t fileSize, const uint8_t** data,
                      size_t* dataSize) {
  if (fileSize < kSecureHeaderBytes || std::memcmp(file, kSecureMark, sizeof kSecureMark) != 0) return false;
  const size_t size = GetWord(&file[4]);
  // The length check above keeps this subtraction from wrapping. The sizes must match exactly, so
  // a file of 116 bytes has to state 100.
  if (size != fileSize - kSecureHeaderBytes || size > kSecureDataLimit) return false;
  const uint64_t tag = Tag(key, file + kSecureHeaderBytes, size);
  if (GetWord(&file[8]) != static_cast<uint32_t>(tag) || GetWord(&file[12]) != static_cast<uint32_t>(tag >> 32))
    return false;
  *data = file + kSecureHeaderBytes;
  *dataSize = size;
  return true;
}

std::vector<uint8_t> EncodeMetadata(const SavedataMetadata& metadata) {
  // Starts as zeros, so bytes 13 to 15, which no field uses, are written as 0.
  std::vector<uint8_t> bytes(kMetadataBytes);
  std::memcpy(bytes.data(), kMetadataMark, sizeof kMetadataMark);
  PutWord(&bytes[8], metadata.dataSize);
  bytes[12] = metadata.parentalLevel;
  // Texts start at 16, 144 and 272; the last ends at 1296, which is kMetadataBytes.
  uint8_t* text = &bytes[16];
  std::memcpy(text, metadata.title, sizeof metadata.title);
  std::memcpy(text + 128, metadata.savedataTitle, sizeof metadata.savedataTitle);
  std::memcpy(text + 256, metadata.detail, sizeof metadata.detail);
  return bytes;
}

bool DecodeMetadata(const uint8_t* bytes, size_t size, SavedataMetadata& out) {
  if (size != kMetadataBytes || std::memcmp(bytes, kMetadataMark, sizeof kMetadataMark) != 0) return false;
  out.dataSize = GetWord(&bytes[8]);
  out.parentalLevel = bytes[12];
  const uint8_t* text = &bytes[16];
  CopyText(out.title, text);
  CopyText(out.savedataTitle, text + 128);
  CopyText(out.detail, text + 256);
  return true;
}

}  // namespace platform::utility
