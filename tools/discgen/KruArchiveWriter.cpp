/*
 * Collects contents in a map ordered by id and serialises them little-endian as header, index
 * entries, zero-terminated names, then aligned data. add() enforces the size limit that lets
 * bytes() store every offset and size in 32 bits. write() builds the whole image in memory before
 * opening the host file.
 */
#include "tools/discgen/KruArchiveWriter.h"

#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "platform/kit/kru_archive.h"

namespace discgen {

namespace {

using namespace platform::kit;

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Rounds up to the alignment; with 32, 33 becomes 64 and 64 stays 64.
uint64_t aligned(uint64_t value) { return (value + kKruDataAlignment - 1) / kKruDataAlignment * kKruDataAlignment; }

}  // namespace

bool KruArchiveWriter::add(uint16_t id, const std::string& name, std::string bytes) {
  if (_contents.count(id) || name.empty() || name.size() > kKruMaxNameLength || name.find('\0') != std::string::npos)
    return false;
  // Index growth, alignment padding and the content itself.
  const uint64_t grows = kKruEntrySize + name.size() + 1 + kKruDataAlignment + bytes.size();
  // An upper bound: full padding is charged and shared bytes are counted each time, so the real
  // image is never larger.
  if (_total + grows + kKruHeaderSize > UINT32_MAX) return false;
  _total += grows;
  _contents[id] = {name, std::move(bytes)};
  return true;
}

std::string KruArchiveWriter::bytes() const {
  std::string names;
  for (const auto& [id, content] : _contents) names += content.name + '\0';
  const uint64_t indexSize = kKruHeaderSize + _contents.size() * kKruEntrySize + names.size();

  std::string out(reinterpret_cast<const char*>(kKruMagic), sizeof kKruMagic);
  put16(out, kKruVersion);
  put16(out, 0);
  put32(out, _contents.size());
  put32(out, names.size());
  // Contents of the same bytes share one copy: the disc reuses files under
  // many ids (the hub's nine motion sets, songs sharing a look).
  std::map<std::string_view, uint64_t> placed;
  std::vector<const std::string*> data;
  uint64_t nameOffset = 0;
  uint64_t dataOffset = aligned(indexSize);
  for (const auto& [id, content] : _contents) {
    // A repeated content gets the first copy's offset; the views stay valid because _contents is
    // not modified here.
    const auto [at, added] = placed.emplace(content.bytes, dataOffset);
    put16(out, id);
    put16(out, 0);
    put32(out, nameOffset);
    put32(out, at->second);
    put32(out, content.bytes.size());
    nameOffset += content.name.size() + 1;
    if (!added) continue;
    data.push_back(&content.bytes);
    dataOffset = aligned(dataOffset + content.bytes.size());
  }
  out += names;
  for (const std::string* bytes : data) {
    // Must repeat the rounding used for dataOffset above, or the offsets already written in the
    // index would miss their data.
    out.resize(aligned(out.size()), '\0');
    out += *bytes;
  }
  return out;
}

bool KruArchiveWriter::write(const std::string& hostPath) const {
  const std::string image = bytes();
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) return false;
  const bool whole = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  // fclose comes first so the file is closed even after a short write, and its flush can still
  // fail.
  return std::fclose(file) == 0 && whole;
}

}  // namespace discgen
