// The files of one save as the save-data utility keeps them: the data file
// "SECURE.BIN", tagged with the caller's 16-byte key, and the metadata file
// "PARAM.KRU" with the save's texts. Both are read from untrusted bytes:
// anything but a whole, well-formed file is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::utility {

inline constexpr char kSavedataSecureFile[] = "SECURE.BIN";
inline constexpr char kSavedataMetadataFile[] = "PARAM.KRU";
inline constexpr char kSavedataIconFile[] = "ICON0.PNG";
inline constexpr char kSavedataAnimatedIconFile[] = "ICON1.PMF";
inline constexpr char kSavedataPictureFile[] = "PIC1.PNG";
inline constexpr char kSavedataSoundFile[] = "SND0.AT3";
// Bytes before the data in the data file: a mark, the data size, the tag.
inline constexpr size_t kSecureHeaderBytes = 16;
// Larger data files are refused unread.
inline constexpr size_t kSecureDataLimit = 16u << 20;

using SavedataKey = uint8_t[16];

std::vector<uint8_t> EncodeSecureFile(const SavedataKey& key, const void* data, size_t size);
// The data inside `file` (a pointer into it and its size), or false when
// the file is short, long, not a data file or tagged with another key.
bool DecodeSecureFile(const SavedataKey& key, const uint8_t* file, size_t fileSize, const uint8_t** data,
                      size_t* dataSize);

struct SavedataMetadata {
  uint32_t dataSize = 0;
  uint8_t parentalLevel = 0;
  // Each ends within its field.
  char title[128] = {};
  char savedataTitle[128] = {};
  char detail[1024] = {};
};
inline constexpr size_t kMetadataBytes = 8 + 4 + 4 + 128 + 128 + 1024;

std::vector<uint8_t> EncodeMetadata(const SavedataMetadata& metadata);
// False unless `bytes` is one whole metadata file; texts are cut to end
// within their fields.
bool DecodeMetadata(const uint8_t* bytes, size_t size, SavedataMetadata& out);

}  // namespace platform::utility
