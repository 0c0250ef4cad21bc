// The key text of a texture, by which another scene file refers to it:
// "<name> <bColor> <magFilter> <minFilter> <wrapS> <wrapT> <mipmapMode>
// <source> <paging>". Names may hold blanks and be of any length, so a key
// is read from its end: eight integers, and the name is what precedes them.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/attrs/igTextureAttr.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

constexpr int kTextureKeyNumbers = 8;
constexpr const char kTextureKeyFormat[] = "%s %d %d %d %d %d %d %d %d";

// The eight numbers of a texture, in key order.
void textureKeyNumbers(const igTextureAttr* texture, int (&numbers)[kTextureKeyNumbers]) {
  numbers[0] = static_cast<int>(texture->_bColor);
  numbers[1] = texture->_magFilter;
  numbers[2] = texture->_minFilter;
  numbers[3] = texture->_wrapS;
  numbers[4] = texture->_wrapT;
  numbers[5] = texture->_mipmapMode;
  numbers[6] = texture->_source;
  numbers[7] = texture->_paging ? 1 : 0;
}

// A signed decimal int spelled exactly by [begin, end).
bool parseKeyNumber(const char* begin, const char* end, int& value) {
  const char* digits = begin;
  if (digits < end && (*digits == '-' || *digits == '+')) ++digits;
  if (digits == end) return false;
  for (const char* c = digits; c < end; ++c)
    if (*c < '0' || *c > '9') return false;
  char text[16];
  if (end - begin >= static_cast<long>(sizeof text)) return false;
  std::memcpy(text, begin, static_cast<size_t>(end - begin));
  text[end - begin] = '\0';
  errno = 0;
  const long long parsed = std::strtoll(text, nullptr, 10);
  if (errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

char* igTextureAttr::createKey(igDirectory*, igMemoryPool* pool) {
  if (!pool) pool = igGetMemoryPool(kIGMemoryPoolHandleDefault);
  if (!pool) return nullptr;
  igObject::addRefIfSet(_image);  // held while its name is read
  int numbers[kTextureKeyNumbers];
  textureKeyNumbers(this, numbers);
  const char* name = getKeyName();
  const int length = std::snprintf(nullptr, 0, kTextureKeyFormat, name, numbers[0], numbers[1], numbers[2], numbers[3],
                                   numbers[4], numbers[5], numbers[6], numbers[7]);
  char* key = length >= 0 ? static_cast<char*>(pool->malloc(static_cast<unsigned int>(length) + 1)) : nullptr;
  if (key)
    std::snprintf(key, static_cast<size_t>(length) + 1, kTextureKeyFormat, name, numbers[0], numbers[1], numbers[2],
                  numbers[3], numbers[4], numbers[5], numbers[6], numbers[7]);
  igObject::releaseIfSet(_image);
  return key;
}

bool igTextureAttr::matchesKey(const char* key) {
  if (!key) return false;
  int expected[kTextureKeyNumbers];
  textureKeyNumbers(this, expected);
  // From the end: each number follows a blank.
  const char* end = key + std::strlen(key);
  for (int i = kTextureKeyNumbers - 1; i >= 0; --i) {
    const char* blank = end;
    while (blank > key && blank[-1] != ' ') --blank;
    if (blank == key) return false;
    int value = 0;
    if (!parseKeyNumber(blank, end, value) || value != expected[i]) return false;
    end = blank - 1;
  }
  const char* name = getKeyName();
  const size_t nameLength = static_cast<size_t>(end - key);
  return std::strlen(name) == nameLength && std::strncmp(name, key, nameLength) == 0;
}

}  // namespace Gap::Attrs
