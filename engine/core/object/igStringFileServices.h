// What the string fields ask of the directory of the file being read, beyond
// adding strings (igFieldFileServices): whether its records hold strings
// inline, its string table, and where the bytes being read end, so that no
// length or index from a file is trusted. The file layer installs its
// functions once; until it does, no directory has strings.
#pragma once

namespace Gap::Core {

class igDirectory;
class igStringRef;

struct igStringFileServices {
  // 1 when the directory's records store strings inline (int32 length, then
  // the bytes) instead of as string-table indices.
  int (*getStringRefCompatibilityMode)(igDirectory* directory);
  int (*getStringCount)(igDirectory* directory);
  // Called only with 0 <= index < getStringCount; retained for the caller.
  igStringRef (*getString)(igDirectory* directory, int index);
  // The end of the bytes that may be read (the record being read, or at
  // least the file's data); null when unknown.
  const void* (*getReadEnd)(igDirectory* directory);

  // Installs the file layer's functions (copied); null removes them.
  static void install(const igStringFileServices* services);

  // The installed functions, guarded: a null directory or no installed
  // services has no strings and no bytes to read.
  static bool isInlineMode(igDirectory* directory);
  // Fills `out` and answers true when the index lies inside the table.
  static bool stringAt(igDirectory* directory, int index, igStringRef* out);
  static int stringCount(igDirectory* directory);
  // Bytes from `position` to the read end; -1 when the end is unknown.
  static long bytesLeft(igDirectory* directory, const void* position);
};

}  // namespace Gap::Core
