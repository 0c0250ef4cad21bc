/*
 * Builds formatted output and input on the C library's vsnprintf and sscanf. Printing formats once
 * into a local buffer and a second time only when the text did not fit; scanning gives sscanf one
 * piece of the format at a time and adds up what each piece consumed.
 */
#include "engine/core/io/igFileText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"

namespace Gap::Core {

namespace {

// Texts up to this length are formatted on the stack.
constexpr int kLocalTextSize = 4096;

}  // namespace

int igFilePrintV(igFile* file, const char* format, va_list args) {
  if (!file || !format) return -1;
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  char local[kLocalTextSize];
  const int length = std::vsnprintf(local, sizeof local, format, args);
  int result = -1;
  // The length excludes the ending zero: 4095 still fits the 4096 bytes, while 4096 was cut short
  // and needs a block of 4097.
  if (length >= 0 && length < static_cast<int>(sizeof local)) {
    result = file->puts(local);
  } else if (length >= 0) {
    const unsigned int bytes = static_cast<unsigned int>(length) + 1;
    if (char* text = static_cast<char*>(igMallocFromPool(bytes, file->getMemoryPool()))) {
      std::vsnprintf(text, bytes, format, again);
      result = file->puts(text);
      igFree(text);
    }
  }
  va_end(again);
  return result;
}

int igFileScanV(const char* text, int& offset, const char* format, va_list args) {
  int assigned = 0;
  bool ended = false;
  std::string piece;
  const char* p = format;
  while (*p && !ended) {
    // One piece: ordinary text up to and including one conversion.
    piece.clear();
    bool conversion = false;
    bool suppressed = false;
    while (*p && !conversion) {
      if (p[0] == '%' && p[1] == '%') {
        piece.append(p, 2);
        p += 2;
      } else if (*p == '%') {
        piece += *p++;
        suppressed = *p == '*';
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) {
          const char c = *p++;
          piece += c;
          if (std::strchr("duoxinefgsScC]p", c)) break;
        }
        conversion = true;
      } else {
        piece += *p++;
      }
    }
    // %n reports the bytes read so far and is not counted in sscanf's result. For "12 34" and
    // "%d%d" the pieces consume 2 and 3 bytes, so offset ends 5 further on. If matching stops
    // before the %n, consumed stays 0 and offset does not move.
    piece += "%n";
    int consumed = 0;
    const char* at = text + offset;
    int result;
    // A suppressed conversion takes no argument of the caller's.
    if (conversion && !suppressed) {
      void* target = va_arg(args, void*);
      result = std::sscanf(at, piece.c_str(), target, &consumed);
    } else {
      result = std::sscanf(at, piece.c_str(), &consumed);
    }
    offset += consumed;
    // Trailing text without a conversion only moves offset; it neither counts nor ends the scan.
    if (conversion) {
      if (result == EOF)
        ended = true;
      else
        assigned += result;
    }
  }
  return assigned;
}

}  // namespace Gap::Core
