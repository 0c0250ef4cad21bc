// Writes the kit's archive container (platform/kit/kru_archive.h): contents
// by 16-bit id, each with a file name and its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace discgen {

class KruArchiveWriter {
 public:
  // Adds a content; false, changing nothing, when the id is taken or the
  // name is empty, longer than the container takes or holds a zero byte, or
  // when the archive would pass 4 GiB.
  bool add(uint16_t id, const std::string& name, std::string bytes);

  size_t count() const { return _contents.size(); }
  // The container: ids ascending, each content's bytes on a multiple of 32;
  // contents of the same bytes share one copy.
  std::string bytes() const;
  // Writes bytes() to a host file; false when it cannot be written whole.
  bool write(const std::string& hostPath) const;

 private:
  struct Content {
    std::string name;
    std::string bytes;
  };
  std::map<uint16_t, Content> _contents;
  uint64_t _total = 0;
};

}  // namespace discgen
